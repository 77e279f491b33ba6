/*
 * Keeps a stream's text in memory until the commit, then opens the file and passes the kept text
 * and later writes to the stream's own file buffer. The deferring buffer stays installed
 * throughout, so users of the stream notice no change.
 */
#include "deferred_ofstream.h"

#include <iostream>

#include "rtos/vesk_exit.h"

void cannot_create_output(const std::string& name, const char* constant)
{
    std::cout << "\n*** Error in configuration file: Cannot create the output file \"" << name
              << "\" named by " << constant << ".\n";
    vesk_error_exit();
}

deferred_ofstream::deferred_ofstream(const std::string& path, const char* constant)
    : buf_(std::ofstream::rdbuf()), path_(path), constant_(constant)
{
    // Only the ostream's buffer pointer is replaced; open() still works on the ofstream's own
    // filebuf.
    std::ostream::rdbuf(&buf_);
}

void deferred_ofstream::commit()
{
    if (committed_)
        return;
    committed_ = true;
    open(path_, std::ios::out | std::ios::trunc);
    if (!is_open())
        cannot_create_output(path_, constant_);
    buf_.commit();
}

void deferred_ofstream::deferred_buf::commit()
{
    committed_ = true;
    file_->sputn(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    // Swapping with an empty string releases the memory, which clear() need not do.
    std::string().swap(pending_);
}

deferred_ofstream::deferred_buf::int_type deferred_ofstream::deferred_buf::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    if (committed_)
        return file_->sputc(traits_type::to_char_type(c));
    pending_ += traits_type::to_char_type(c);
    return c;
}

std::streamsize deferred_ofstream::deferred_buf::xsputn(const char* s, std::streamsize n)
{
    if (committed_)
        return file_->sputn(s, n);
    pending_.append(s, static_cast<size_t>(n));
    return n;
}

int deferred_ofstream::deferred_buf::sync()
{
    // Reporting success before the commit keeps an early flush or std::endl from setting the
    // stream's error state.
    return committed_ ? file_->pubsync() : 0;
}
