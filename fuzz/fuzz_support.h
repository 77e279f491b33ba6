// Shared pieces of the reader fuzz harnesses: the input is written to a file
// of this process, standard output is discarded, and a reader's fatal-error
// exit ends the input normally instead of the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Thrown by the harnesses' own vesk_error_exit().
struct fuzz_error_exit {};

// Writes the input to a file of this process and returns its path.
const std::string& fuzz_input_file(const uint8_t* data, size_t size);

// Discards everything written to std::cout while it lives.
class fuzz_quiet_cout {
public:
    fuzz_quiet_cout();
    ~fuzz_quiet_cout();

private:
    std::streambuf* old_;
};
