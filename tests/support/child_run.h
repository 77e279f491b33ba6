// Runs a piece of test code in a forked child process and collects what it
// wrote to standard output and how it ended. A SystemC model can be
// elaborated only once per process, and error paths end the program, so
// model-level tests run their body this way.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct ChildResult {
    int exit_code;        // exit status, or -1 when the child died on a signal
    int signal;           // signal number, 0 when it exited
    std::string out;      // everything written to standard output
};

// Runs body in a child. When body returns, the child flushes its streams and
// exits with status 0.
ChildResult run_child(const std::function<void()>& body);

// Runs a program with arguments in dir, collecting standard output. The
// kernel's banner is switched off; env, when given, runs in the child just
// before the program starts, to change the environment.
ChildResult run_program(const std::string& dir, const std::string& program,
                        const std::vector<std::string>& args,
                        const std::function<void()>& env = nullptr);

// Text between "<<name>>" and "<<end>>" in a child's output.
std::string section(const std::string& out, const std::string& name);

// A fresh temporary directory, removed by the destructor.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& text) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

private:
    std::string path_;
};
