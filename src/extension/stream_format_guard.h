// Keeps a shared stream's formatting intact around the writing of one line.
#pragma once

#include <ios>
#include <ostream>

// Saves a stream's format state (flags, fill, width, precision) and puts it
// back when the guard goes out of scope.
class stream_format_guard {
public:
    explicit stream_format_guard(std::ostream& os)
        : os_(os), flags_(os.flags()), fill_(os.fill()), width_(os.width()),
          precision_(os.precision())
    {
    }
    // Saves, then writes with these flags, fill ' ' and width 0 meanwhile.
    stream_format_guard(std::ostream& os, std::ios_base::fmtflags flags) : stream_format_guard(os)
    {
        os_.flags(flags);
        os_.fill(' ');
        os_.width(0);
    }
    ~stream_format_guard()
    {
        os_.flags(flags_);
        os_.fill(fill_);
        os_.width(width_);
        os_.precision(precision_);
    }
    stream_format_guard(const stream_format_guard&) = delete;
    stream_format_guard& operator=(const stream_format_guard&) = delete;

private:
    std::ostream& os_;
    std::ios_base::fmtflags flags_;
    char fill_;
    std::streamsize width_;
    std::streamsize precision_;
};
