#include "program/program_runner.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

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

} // namespace

ChildResult run_vesk(const std::string& dir, const std::vector<std::string>& args)
{
    const std::string program = VESK_BINARY;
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
        if (chdir(dir.c_str()) != 0)
            _exit(127);
        std::vector<std::string> store(args);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (auto& a : store)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // The program switches the kernel's banner off itself.
        unsetenv("SC_COPYRIGHT_MESSAGE");
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(fds[1]);
    ChildResult r{ -1, 0, drain(fds[0]) };
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        r.exit_code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        r.signal = WTERMSIG(status);
    return r;
}

std::string banner()
{
    const std::string rule(76, '=');
    return "\n" + rule + "\n" + std::string(27, ' ') + "VESK SoC Modelling Framework\n" + rule + "\n";
}

std::string mask_run_times(const std::string& out)
{
    static const std::regex line("(\t(user|sys |real) time : )([^\n]*)");
    static const std::regex number("[0-9]+(\\.[0-9]+)?");
    std::string masked;
    auto it = std::sregex_iterator(out.begin(), out.end(), line);
    size_t pos = 0;
    for (; it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        if (!std::regex_match(m[3].str(), number))
            return "";
        masked += out.substr(pos, static_cast<size_t>(m.position(0)) - pos);
        masked += m[1].str() + "T";
        pos = static_cast<size_t>(m.position(0) + m.length(0));
    }
    masked += out.substr(pos);
    return masked;
}

namespace {

void copy_files(const std::string& from, const std::string& dir,
                std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        std::ifstream in(from + "/" + name, std::ios::binary);
        if (!in)
            throw std::runtime_error(std::string("missing platform file ") + from + "/" + name);
        std::ofstream out(dir + "/" + name, std::ios::binary);
        out << in.rdbuf();
    }
}

} // namespace

void copy_platform(const std::string& dir)
{
    copy_files(std::string(VESK_SOURCE_DIR) + "/tests/program/platform", dir,
               { "mp3.tg", "gsm.tg", "GPP0.rsc", "ASIC0.rsc", "comm.cmm", "arch.prt", "ocp.params" });
}

void copy_examples(const std::string& dir)
{
    copy_files(std::string(VESK_SOURCE_DIR) + "/examples", dir,
               { "mp3.tg", "gsm.tg", "GPP0.rsc", "ASIC0.rsc", "comm.cmm", "bus.prt", "mesh.prt",
                 "ocp.params" });
}
