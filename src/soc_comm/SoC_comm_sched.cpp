/*
 * Keeps transfers that were refused a bus or link and restarts them when the resource comes free.
 * A REFUSED message joins the tail of Q; a RELEASE message makes check_queue search Q from the
 * head for a transfer waiting for the same resource. The one found is marked GRANTED, its source
 * is told to resume, and it moves on to the reservation buffer. Messages passed in belong to the
 * scheduler until they are deleted or handed to that buffer.
 */
#include "soc_comm/SoC_comm_sched.h"

#include <iomanip>
#include <iostream>

#include "base_cl/abs_comm_buff.h"
#include "base_cl/abs_comm_ni.h"
#include "rtos/vesk_exit.h"
#include "soc_comm/soc_comm_trace.h"

using namespace sc_core;

SoC_comm_sched::SoC_comm_sched(sc_module_name name, bool screen_dump_, std::ostream* logFile_)
    : abs_comm_sched(name), screen_dump(screen_dump_), logFile(logFile_)
{
}

SoC_comm_sched::~SoC_comm_sched() { initialize(); }

// A waiting transfer was never delivered, so its queues are its own.
void SoC_comm_sched::initialize()
{
    // The loop body runs before fwd is tested, so an empty list must be kept out.
    if (!Q.empty()) {
        Q.first();
        do {
            noc_message_type* msg = Q.get();
            delete msg->addrQ;
            delete msg->dataQ;
            delete msg;
        } while (Q.fwd());
    }
    Q.clear();
}

void SoC_comm_sched::comm_schedule(noc_message_type* msg)
{
    if (msg->comm == REFUSED) {
        Q.push_back(msg);
    } else if (msg->comm == RELEASE) {
        // The release message is read for its resourceID during the search, so it can be deleted
        // only afterwards.
        check_queue(msg);
        delete msg;
    } else {
        std::cout << "\n*** Error in void SoC_comm_sched::rx_noc_message()@" << name() << ":"
                  << " Unknown comm-type received (" << msg->comm << ")." << std::endl;
        vesk_error_exit();
    }
}

// Only the first waiter for the released resource (path, X, Y) is served;
// it is resumed at its source, traced and put into the reservation buffer.
void SoC_comm_sched::check_queue(noc_message_type* msg)
{
    if (Q.empty())
        return;
    noc_message_type* w = nullptr;
    Q.first();
    do {
        noc_message_type* c = Q.get();
        if (c->resourceID[0] == msg->resourceID[0] && c->resourceID[1] == msg->resourceID[1]
            && c->resourceID[2] == msg->resourceID[2]) {
            w = c;
            // Unlinked before the hand-over, so that the transfer is never owned by both lists.
            // Later waiters for the same resource stay queued until the next release.
            Q.erase();
            break;
        }
    } while (Q.fwd());
    if (w == nullptr)
        return;

    // comm_buffer ends the run on any state other than GRANTED, so this must be set first.
    w->comm = GRANTED;
    // Issued before comm_buffer, which on the last hop delivers a RUN copy to the destination; the
    // source's RESUME thus goes out ahead of it.
    set_resume(w->from, w->type, w->threadID);
    if (screen_dump)
        trace_line(std::cout, w);
    if (logFile)
        trace_line(*logFile, w);
    if (buff == nullptr) {
        std::cout << "\n*** Error in SoC_comm_sched::check_queue()@" << name() << ":"
                  << " buff is a NULL pointer (CSL buffer not connected)." << std::endl;
        vesk_error_exit();
    }
    // Ownership passes to the buffer here. A transfer of 8 words then holds the resource for 8
    // edges, or for 1 if singleReq is set.
    buff->comm_buffer(w);
}

void SoC_comm_sched::set_resume(unsigned int src_node, unsigned int msg_type,
                                unsigned int threadID)
{
    if (ni == nullptr) {
        std::cout << "\n*** Error in void SoC_comm_sched::set_resume()@" << name() << ":"
                  << " ni is a NULL pointer (ni block module not connected)." << std::endl;
        vesk_error_exit();
    }
    noc_message_type* notice = new noc_message_type{};
    notice->comm = RESUME;
    notice->to = src_node;
    notice->type = msg_type;
    notice->threadID = threadID;
    // The notice carries no data; the queues stay with the waiting transfer.
    notice->addrQ = nullptr;
    notice->dataQ = nullptr;
    ni->ni_command(notice);
}

// time(10, right) "  SCHD RELEASE"(15, left) " "(4) type(5, left) "0x"(3, right)
// first address(8, hex, '0' fill) posID=(from,now,to) in decimal.
void SoC_comm_sched::trace_line(std::ostream& os, const noc_message_type* w)
{
    stream_format_guard guard(os);
    // Times count from the offset: with an offset of 5000 ns, a grant at 5120 ns is shown as 120
    // ns.
    os << "\n" << std::right << std::setw(10) << (sc_time_stamp() - offset_time) << std::left
       << std::setw(15) << "  SCHD RELEASE" << std::setw(4) << " " << std::setw(5)
       << noc_type_label(w->type) << std::right << std::setw(3) << "0x" << std::hex
       << std::setfill('0') << std::setw(8) << noc_first_word(w) << std::dec << std::setfill(' ')
       << std::right << std::setw(10) << " posID=(" << w->from << "," << w->now << "," << w->to
       << ")";
}
