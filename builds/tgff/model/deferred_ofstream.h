// An output file that is created only when the run commits to its outputs.
// Until then what is written to it is kept in memory, so a run that ends on
// an error while it is being set up leaves the file as it was.
#pragma once

#include <fstream>
#include <streambuf>
#include <string>

// The error of an output file that cannot be created; ends the run.
[[noreturn]] void cannot_create_output(const std::string& name, const char* constant);

class deferred_ofstream : public std::ofstream {
public:
    // constant: the configuration constant that names the file, for the error
    deferred_ofstream(const std::string& path, const char* constant);

    // Creates (truncates) the file and writes what was kept; from then on
    // every write goes to the file. A file that cannot be created ends the
    // run. A second call does nothing.
    void commit();

private:
    // The stream's buffer for its whole life (a stream that wraps it, such
    // as a write counter, keeps working across the commit): it keeps the
    // text until the commit, then hands every write to the file's buffer.
    class deferred_buf : public std::streambuf {
    public:
        explicit deferred_buf(std::filebuf* file) : file_(file) {}
        void commit();

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;
        int sync() override;

    private:
        std::filebuf* file_;
        std::string pending_;
        bool committed_ = false;
    };

    deferred_buf buf_;
    std::string path_;
    const char* constant_;
    bool committed_ = false;
};
