/*
 * Turns messages passing between an element's RTOS modules into trace lines. Each public entry
 * first drops the kinds it does not trace, then runs one formatter per enabled sink, console and
 * log file, so both get the same line. The formatters take the message by const reference and the
 * entries neither change nor delete it, so ownership stays with the caller. Stamps count from
 * offset_time, which has to be set anew when an iteration starts.
 */
#include "rtos/monitor.h"

#include <iomanip>
#include <iostream>
#include <string>

#include "extension/stream_format_guard.h"
#include "rtos/kernel_time_text.h"

namespace {

// Streaming a null char pointer is undefined behaviour, so a message without text prints as an
// empty label.
const char* label(const message_type& msg) { return msg.text ? msg.text : ""; }

// " task(IO)" for the I/O task, " task(<task>,<app>)" otherwise.
void write_task(std::ostream& os, uint32_t tnum)
{
    // The I/O pincode must be tested first, as splitting it would print a meaningless pair. An
    // ordinary pincode such as 35 (2 * 16 + 3) prints as task(2,3).
    if (tnum == IO_TASK_PINCODE)
        os << " task(IO)";
    else
        os << " task(" << pincode_task(tnum) << "," << pincode_app(tnum) << ")";
}

} // namespace

monitor::monitor(unsigned peID_, bool screen_dump_, std::ostream* logFile_)
    : peID(peID_), screen_dump(screen_dump_), logFile(logFile_), offset_time(sc_core::SC_ZERO_TIME)
{
}

// Time since the start of the iteration, kernel notation, right-aligned in 10.
void monitor::write_stamp(std::ostream& os) const
{
    // sc_time is unsigned, so offset_time must not lie after the current time. The width pads the
    // text as a whole and does not cut a longer one.
    os << std::setw(10) << kernel_time_text(sc_core::sc_time_stamp() - offset_time);
}

void monitor::write_prefix(std::ostream& os) const
{
    os << "\n";
    write_stamp(os);
    os << "     PE#" << peID << ":";
}

void monitor::write_application(std::ostream& os, const message_type& msg) const
{
    stream_format_guard guard(os, std::ios_base::dec);
    // Comes before the switch, so a finish is set off by an empty line: this newline plus the one
    // that write_prefix begins with.
    if (msg.comm == FINISHED)
        os << "\n";
    switch (msg.messageID) {
    case TASK_INDICATION:
        write_prefix(os);
        if (msg.tnum == IO_TASK_PINCODE)
            os << " task(IO) (" << label(msg) << ") -> ";
        else
            os << " task(" << pincode_task(msg.tnum) << "," << pincode_app(msg.tnum) << ") ("
               << label(msg) << ") -> ";
        // the synchronizer keeps these codes; every other one goes on
        if (msg.comm == RESUME || msg.comm == RUNNING || msg.comm == PREEMPTED || msg.comm == 26)
            os << "synchronizer ";
        else
            os << "scheduler ";
        break;
    case RESOURCE_INDICATION:
        write_prefix(os);
        if (msg.tnum == IO_TASK_PINCODE)
            os << " task(IO) (" << label(msg);
        else
            os << " task(" << pincode_task(msg.tnum) << "," << pincode_app(msg.tnum) << ") ("
               << label(msg);
        os << " resource# " << msg.resourceID << ")-> allocator ";
        break;
    case SOC_TRANSFER_INDICATION:
        // Without a successor list nothing is printed, and an empty list gives no line either.
        if (!msg.soc)
            break;
        // one line per successor on another element
        for (const soc_comm_nfo_type& s : *msg.soc) {
            write_prefix(os);
            write_task(os, msg.tnum);
            os << " (" << label(msg) << ":" << " task(" << s.taskID << "," << s.appID << ")";
            // The sum is 32-bit and wraps. Pincode 0x23 with addrLO 0x1000 prints 1023; std::dec
            // must follow, or the transfer size would come out in hex.
            os << ",addr=0x" << std::hex << static_cast<uint32_t>(msg.tnum + s.addrLO) << std::dec;
            os << ",transfer size=" << s.transfer_size << ",transfer type=" << s.transfer_type
               << ")-> adaptor";
        }
        break;
    default:
        break;
    }
}

void monitor::write_allocator(std::ostream& os, const message_type& msg) const
{
    stream_format_guard guard(os, std::ios_base::dec);
    os << "\n";
    write_stamp(os);
    os << "\t     allocator (" << label(msg) << ")-> scheduler";
}

void monitor::write_scheduler(std::ostream& os, const message_type& msg) const
{
    stream_format_guard guard(os, std::ios_base::dec);
    write_prefix(os);
    os << " scheduler (" << label(msg) << ") ->";
    write_task(os, msg.tnum);
}

void monitor::mon_application(message_type* msg)
{
    if (screen_dump)
        write_application(std::cout, *msg);
    if (logFile)
        write_application(*logFile, *msg);
}

void monitor::mon_allocator(message_type* msg)
{
    // The priority scheduler passes every message it receives, task indications included, so the
    // selection of replies happens here.
    if (msg->messageID != ALLOCATOR_REPLY)
        return;
    if (screen_dump)
        write_allocator(std::cout, *msg);
    if (logFile)
        write_allocator(*logFile, *msg);
}

void monitor::mon_scheduler(message_type* msg)
{
    if (msg->messageID == SOC_TRANSFER_INDICATION)
        return;
    if (screen_dump)
        write_scheduler(std::cout, *msg);
    if (logFile)
        write_scheduler(*logFile, *msg);
}
