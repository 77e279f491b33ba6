// Helpers shared by the trace lines and contention rows of the
// communication model.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include <systemc>

#include "rtos/rtos_types.h"

// Saves a stream's format state (flags, fill, width) and restores it when
// the line has been written.
class noc_format_guard {
public:
    explicit noc_format_guard(std::ostream& os)
        : os_(os), flags_(os.flags()), fill_(os.fill()), width_(os.width()),
          precision_(os.precision())
    {
    }
    ~noc_format_guard()
    {
        os_.flags(flags_);
        os_.fill(fill_);
        os_.width(width_);
        os_.precision(precision_);
    }
    noc_format_guard(const noc_format_guard&) = delete;
    noc_format_guard& operator=(const noc_format_guard&) = delete;

private:
    std::ostream& os_;
    std::ios_base::fmtflags flags_;
    char fill_;
    std::streamsize width_;
    std::streamsize precision_;
};

// Kinds of allocator trace lines.
enum noc_trace_kind { NOC_TRACE_GRANT, NOC_TRACE_REFUSE, NOC_TRACE_RELEASE };

// First word a trace shows for a transfer: the front of its address queue,
// or of its data queue when it has none (a response); 0 when both are empty.
inline uint32_t noc_first_word(const noc_message_type* msg)
{
    if (msg->addrQ != nullptr)
        return msg->addrQ->empty() ? 0 : msg->addrQ->front();
    if (msg->dataQ != nullptr && !msg->dataQ->empty())
        return msg->dataQ->front();
    return 0;
}

// A time as a bare whole number of nanoseconds (contention table column).
inline std::string noc_time_ns(const sc_core::sc_time& t)
{
    static const sc_core::sc_time one_ns(1, sc_core::SC_NS);
    if (one_ns.value() == 0)
        return std::to_string(static_cast<uint64_t>(t.to_seconds() * 1e9 + 0.5));
    return std::to_string(t.value() / one_ns.value());
}
