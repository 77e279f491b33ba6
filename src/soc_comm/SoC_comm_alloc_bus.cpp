/*
 * Arbitrates a single shared bus with one count, bus, that covers the holder and everyone waiting.
 * A transfer's first arrival is either granted and passed to the buffer, or refused, which pauses
 * its source through the network interface and parks the message with the scheduler. Its later
 * arrival as an expiry lowers the count and, if others wait, sends the scheduler a release notice.
 * The scheduler, buffer and interface must be connected before a message needs them, since a null
 * pointer ends the run. Trace and contention output is optional and timed from offset_time.
 */
#include "soc_comm/SoC_comm_alloc_bus.h"

#include <iomanip>
#include <iostream>

#include "base_cl/abs_comm_buff.h"
#include "base_cl/abs_comm_ni.h"
#include "base_cl/abs_comm_sched.h"
#include "rtos/vesk_exit.h"
#include "soc_comm/soc_comm_trace.h"

using namespace sc_core;

SoC_comm_alloc_bus::SoC_comm_alloc_bus(sc_module_name name, bool screen_dump_,
                                       std::ostream* logFile_, std::ostream* contentionFile_)
    : abs_comm_alloc(name), screen_dump(screen_dump_), logFile(logFile_),
      contentionFile(contentionFile_), bus(0), refuse_counter(0), itr_count(0)
{
    if (contentionFile)
        *contentionFile << "Commmunication  Profile: " << "Platform Architecture: " << itr_count
                        << "\n" << "Time\tContention\n";
    if (logFile)
        *logFile << "Commmunication  Profile: Platform Architecture: " << itr_count << "\n";
}

void SoC_comm_alloc_bus::initialize(unsigned int itr_count_)
{
    // Only the counters are cleared; messages held elsewhere are not recalled. An expiry left over
    // from the previous iteration would find bus at 0 and end the run, so transfers must be gone
    // before this call.
    refuse_counter = 0;
    bus = 0;
    itr_count = itr_count_;
    if (contentionFile)
        *contentionFile << "\n\nPlatform Architecture: " << itr_count << "\n"
                        << "Time\tContention\n";
    if (logFile)
        *logFile << "\n\n" << "Platform Architecture: " << itr_count << "\n";
}

double SoC_comm_alloc_bus::get_refuse_count() { return refuse_counter; }

// A request (now == from) takes the bus if it is free, else it is refused and
// waits in the scheduler with its source paused. An expiry (now != from)
// releases the bus; a waiter is handed the bus inside that release, so `bus`
// keeps counting it as the holder. The request sets now = to, so an expiry
// always ends with the message deleted (its queues belong to the destination).
void SoC_comm_alloc_bus::comm_allocate(noc_message_type* msg)
{
    // A grant or refusal overwrites comm, so it must be set back to READY before the message
    // returns here as an expiry.
    if (msg->comm != READY) {
        std::cout << "\n*** FATAL ERROR in SoC_comm_alloc_bus::allocate():"
                  << " Unknown comm received for (" << msg->comm << ")\n";
        vesk_error_exit();
    }

    if (msg->now != msg->from) {
        // The decrement below relies on at least one counted holder.
        if (bus == 0) {
            std::cout << "\n*** FATAL ERROR in void SoC_comm_alloc_bus::allocate():"
                      << " Clearing an reservation, without having any reservation on the bus."
                      << " (from,now,to) -> (" << msg->from << "," << msg->now << "," << msg->to
                      << ")" << " " << sc_time_stamp();
            vesk_error_exit();
        }
        // Traced before the hand-over, so the release line precedes whatever is written while the
        // scheduler handles the notice.
        trace(NOC_TRACE_RELEASE, msg);
        --bus;
        if (bus > 0)
            send_release_message(0, 0, 0);
        // After the decrement, bus equals the number that waited before this release. From 3 it
        // drops to 2, giving rows 2 and 1. With nobody waiting the count stays 0 and no row is
        // written.
        if (contentionFile && bus > 0) {
            contention_row(bus);
            contention_row(bus - 1);
        }
    }

    if (msg->now != msg->to) {
        msg->resourceID[0] = 0;
        msg->resourceID[1] = 0;
        msg->resourceID[2] = 0;
        // This marks the message as used: a transfer from 2 to 5 arrives with now 2 and leaves
        // with now 5, so its next arrival takes the release branch and skips this one.
        msg->now = msg->to;
        if (bus > 0) {
            if (contentionFile) {
                // The rows show the waiting count before and after this refusal, at the same time,
                // so a plot shows a step. With one holder and one waiter bus is 2, and the rows
                // are 1 and 2.
                contention_row(bus - 1);
                contention_row(bus);
            }
            ++bus;
            msg->comm = REFUSED;
            // Raised before the trace call, so the refusal line includes itself: the first one
            // after initialize shows 1.
            refuse_counter += 1;
            set_pause(msg->from, msg->type, msg->threadID);
            trace(NOC_TRACE_REFUSE, msg);
            if (sched == nullptr) {
                std::cout << "\n*** Error in SoC_comm_alloc_bus::comm_allocate()@" << name() << ":"
                          << " sched is a NULL pointer (scheduler has not been connected)."
                          << std::endl;
                vesk_error_exit();
            }
            // The scheduler owns msg from here, so pausing and tracing, which read it, come first.
            // The return keeps a waiting transfer from reaching the delete below.
            sched->comm_schedule(msg);
            return;
        }
        ++bus;
        msg->comm = GRANTED;
        trace(NOC_TRACE_GRANT, msg);
        if (buff == nullptr) {
            std::cout << "\n*** Error in SoC_comm_alloc_bus::comm_allocate()@" << name() << ":"
                      << " buff is a NULL pointer (CSL buffer has not been connected)."
                      << std::endl;
            vesk_error_exit();
        }
        // The buffer now owns the message, and the bus stays counted as taken until the expiry
        // comes back.
        buff->comm_buffer(msg);
        return;
    }

    // Reached by an expiry, and also by a request whose from and to are equal, which is dropped
    // without touching the bus.
    delete msg;
}

void SoC_comm_alloc_bus::send_release_message(unsigned int select, unsigned int i, unsigned int j)
{
    if (sched == nullptr) {
        std::cout << "\n*** Error in SoC_comm_alloc_bus::send_release_message()@" << name() << ":"
                  << " sched is a NULL pointer (scheduler has not been connected)." << std::endl;
        vesk_error_exit();
    }
    // Value-initialised, so both queue pointers are null and the notice carries no transfer data;
    // the scheduler becomes its owner.
    noc_message_type* notice = new noc_message_type{};
    notice->comm = RELEASE;
    notice->resourceID[0] = select;
    notice->resourceID[1] = i;
    notice->resourceID[2] = j;
    sched->comm_schedule(notice);
}

void SoC_comm_alloc_bus::set_pause(unsigned int srcNode, unsigned int msgType,
                                   unsigned int threadID)
{
    if (ni == nullptr) {
        std::cout << "\n*** Error in SoC_comm_alloc_bus::set_pause()@" << name() << ":"
                  << " bi is a NULL pointer (ni block module has not been connected)."
                  << std::endl;
        vesk_error_exit();
    }
    noc_message_type* notice = new noc_message_type{};
    notice->comm = PAUSE;
    // The notice is addressed to the transfer's source, because that is the node that has to stop;
    // type and threadID tell it which transfer is meant.
    notice->to = srcNode;
    notice->type = msgType;
    notice->threadID = threadID;
    notice->addrQ = nullptr;
    notice->dataQ = nullptr;
    ni->ni_command(notice);
}

std::string SoC_comm_alloc_bus::fix_time_str(sc_time time) { return time_ns_text(time); }

void SoC_comm_alloc_bus::trace(int kind, const noc_message_type* msg)
{
    if (screen_dump)
        trace_line(std::cout, kind, msg);
    if (logFile)
        trace_line(*logFile, kind, msg);
}

// time(10, right) label(15, left) count(4, left) type(5, left) " 0x"(3, right)
// address(8, hex, '0' fill; blanks for a release) posID... (decimal)
void SoC_comm_alloc_bus::trace_line(std::ostream& os, int kind, const noc_message_type* msg)
{
    // Alignment, base, fill and precision set below stay on the stream, unlike setw, and would
    // leak into later console or log output.
    stream_format_guard guard(os);
    os << "\n" << std::right << std::setw(10) << (sc_time_stamp() - offset_time);
    os << std::left << std::setw(15)
       << (kind == NOC_TRACE_GRANT ? "  GRANT"
                                   : kind == NOC_TRACE_REFUSE ? "  ***REFUSE***" : "  BUS RELEASED");
    if (kind == NOC_TRACE_REFUSE)
        os << std::defaultfloat << std::setprecision(6) << std::setw(4) << refuse_counter;
    else
        os << std::setw(4) << " ";
    os << std::setw(5) << noc_type_label(msg->type);
    if (kind == NOC_TRACE_RELEASE) {
        // Eight blanks stand in for the address, keeping the columns after it aligned with grant
        // and refusal lines.
        os << std::right << std::setw(3) << " " << "        ";
    } else {
        os << std::right << std::setw(3) << " 0x" << std::hex << std::setfill('0') << std::setw(8)
           << noc_first_word(msg);
    }
    // The fill must return to a blank first: " posID=(" has 8 characters in a field of 10, so a
    // '0' fill would put two zeros before it.
    os << std::dec << std::setfill(' ') << std::right << std::setw(10) << " posID=(" << msg->from
       << "," << msg->to << ") " << "\tData transfered from " << msg->from << " to " << msg->to
       << ": " << msg->dataUnits;
}

// Row of the contention table: time since the iteration began, waiting count.
void SoC_comm_alloc_bus::contention_row(uint32_t count)
{
    // Dereferences contentionFile unchecked, so callers test it first.
    stream_format_guard guard(*contentionFile);
    *contentionFile << std::dec << fix_time_str(sc_time_stamp() - offset_time) << "\t" << count
                    << "\n";
    // Flushed row by row, so the table is complete up to the last change even while the simulation
    // is still running.
    contentionFile->flush();
}
