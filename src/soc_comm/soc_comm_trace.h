// Helpers shared by the trace lines and contention rows of the
// communication model.
#pragma once

#include <cstdint>
#include <ostream>

#include <systemc>

#include "extension/stream_format_guard.h"
#include "extension/time_text.h"
#include "rtos/rtos_types.h"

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
