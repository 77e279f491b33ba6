#include "fuzz_support.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <streambuf>

#include <unistd.h>

#include "rtos/vesk_exit.h"

namespace {

// Accepts and drops every character, so that the formatting still runs.
class null_buffer : public std::streambuf {
protected:
    int overflow(int c) override { return c == traits_type::eof() ? 0 : c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

null_buffer sink;

} // namespace

// Replaces the program's exit on an error: the harness ends the input.
void vesk_register_stream(std::ostream*) {}
void vesk_unregister_stream(std::ostream*) {}
void vesk_error_exit()
{
    throw fuzz_error_exit{};
}

const std::string& fuzz_input_file(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/vesk_fuzz_" + std::to_string(getpid()) + ".in";
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

fuzz_quiet_cout::fuzz_quiet_cout() : old_(std::cout.rdbuf(&sink)) {}

fuzz_quiet_cout::~fuzz_quiet_cout()
{
    std::cout.rdbuf(old_);
    std::cout.clear();
}
