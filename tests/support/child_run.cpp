/*
 * Forks children whose standard output goes into a pipe, then hands the parent the captured text
 * and the way the child ended. Both runners start with fork_with_pipe, do the child's work where
 * the pid is 0, and finish in collect on the parent's side. The remaining code cuts marked
 * sections out of such output and manages a temporary directory.
 */
#include "support/child_run.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string drain(int fd)
{
    std::string out;
    char buf[4096];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0)
            break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

ChildResult collect(pid_t pid, int fd)
{
    // Draining comes before waitpid: a child that fills the pipe blocks until someone reads, so
    // waiting first could deadlock.
    ChildResult r{ -1, 0, drain(fd) };
    close(fd);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        r.exit_code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        r.signal = WTERMSIG(status);
    return r;
}

// Forks with the child's standard output on a pipe. Returns 0 in the child;
// in the parent the child's pid, with fd the pipe's reading end.
pid_t fork_with_pipe(int& fd)
{
    // Text still buffered here would be copied by the fork and could show up in the child's
    // captured output.
    std::cout.flush();
    std::fflush(nullptr);
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], 1);
        close(fds[1]);
        return 0;
    }
    // While the parent holds a writing end, drain would never see end of file.
    close(fds[1]);
    fd = fds[0];
    return pid;
}

} // namespace

ChildResult run_child(const std::function<void()>& body)
{
    int fd = -1;
    pid_t pid = fork_with_pipe(fd);
    if (pid == 0) {
        body();
        std::cout.flush();
        std::fflush(nullptr);
        // Skips the exit handlers and static destructors inherited from the parent, hence the
        // explicit flushes before it.
        _exit(0);
    }
    return collect(pid, fd);
}

ChildResult run_program(const std::string& dir, const std::string& program,
                        const std::vector<std::string>& args, const std::function<void()>& env)
{
    int fd = -1;
    pid_t pid = fork_with_pipe(fd);
    if (pid == 0) {
        // A relative program path is resolved against dir, since execv runs after this.
        if (chdir(dir.c_str()) != 0)
            _exit(127);
        std::vector<std::string> store(args);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (auto& a : store)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        setenv("SC_COPYRIGHT_MESSAGE", "DISABLE", 1);
        if (env)
            env();
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return collect(pid, fd);
}

std::string section(const std::string& out, const std::string& name)
{
    const std::string open = "<<" + name + ">>";
    size_t b = out.find(open);
    if (b == std::string::npos)
        return "<missing " + name + ">";
    b += open.size();
    // Searching from b passes over earlier end markers: "<<a>>1<<end>><<b>>2<<end>>" with name b
    // gives "2". Without an end marker the rest is returned.
    size_t e = out.find("<<end>>", b);
    return out.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

TempDir::TempDir()
{
    // A writable array, because mkdtemp replaces the X characters in place.
    char tmpl[] = "/tmp/vesk_test_XXXXXX";
    char* p = mkdtemp(tmpl);
    if (!p)
        throw std::runtime_error("mkdtemp failed");
    path_ = p;
}

TempDir::~TempDir()
{
    // FTW_DEPTH visits contents before their directory, so remove finds it empty; FTW_PHYS deletes
    // symbolic links without following them.
    nftw(path_.c_str(),
         [](const char* f, const struct stat*, int, struct FTW*) { return remove(f); },
         16, FTW_DEPTH | FTW_PHYS);
}

void TempDir::write(const std::string& name, const std::string& text) const
{
    std::ofstream f(file(name), std::ios::binary);
    f << text;
}

std::string TempDir::read(const std::string& name) const
{
    std::ifstream f(file(name), std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

bool TempDir::exists(const std::string& name) const
{
    struct stat st;
    return stat(file(name).c_str(), &st) == 0;
}
