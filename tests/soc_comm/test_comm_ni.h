// Test double of the network-interface block: records every message it is
// handed (pause, resume, delivery copy) as a line of text and deletes it.
// The queues of delivery copies are the destination's, so it frees them at
// the end.
#pragma once

#include <set>
#include <sstream>
#include <string>

#include <systemc>

#include "base_cl/abs_comm_ni.h"
#include "rtos/rtos_types.h"

class test_comm_ni : public abs_comm_ni {
public:
    std::ostringstream got;                 // one line per message
    std::set<word_queue_type*> owned;       // queues of delivered transfers

    explicit test_comm_ni(sc_core::sc_module_name name) : abs_comm_ni(name) {}
    ~test_comm_ni() override
    {
        for (word_queue_type* q : owned)
            delete q;
    }

    void initialize() override {}

    // "<time> PAUSE to=<n> type=<t> thread=<k>", "<time> RESUME ...",
    // "<time> RUN to=<n> from=<f> now=<m> type=<t> thread=<k> CSL=<c> units=<u>"
    void ni_command(noc_message_type* msg) override
    {
        got << sc_core::sc_time_stamp() << " ";
        if (msg->comm == PAUSE || msg->comm == RESUME) {
            got << (msg->comm == PAUSE ? "PAUSE" : "RESUME") << " to=" << msg->to
                << " type=" << msg->type << " thread=" << msg->threadID
                << (msg->addrQ || msg->dataQ ? " queues!" : "") << "\n";
        } else {
            got << (msg->comm == RUN ? "RUN" : "comm?") << " to=" << msg->to
                << " from=" << msg->from << " now=" << msg->now << " type=" << msg->type
                << " thread=" << msg->threadID << " CSL=" << msg->CSL
                << " units=" << msg->dataUnits << "\n";
            if (msg->addrQ)
                owned.insert(msg->addrQ);
            if (msg->dataQ)
                owned.insert(msg->dataQ);
        }
        delete msg;
    }
};

// A new transfer as a source adapter builds it: an address queue holding the
// first address (none for a response) and a data queue holding the first
// word (none for a read request).
inline noc_message_type* make_transfer(uint32_t from, uint32_t to, uint32_t type,
                                       uint32_t dataUnits, uint32_t first_word,
                                       uint32_t threadID = 0, bool singleReq = false)
{
    noc_message_type* msg = new noc_message_type{};
    msg->comm = READY;
    msg->from = from;
    msg->to = to;
    msg->now = from;
    msg->type = type;
    msg->threadID = threadID;
    msg->singleReq = singleReq;
    msg->dataUnits = dataUnits;
    msg->addrQ = type == RESPONSE ? nullptr : new word_queue_type{ first_word };
    msg->dataQ = type == READ ? nullptr : new word_queue_type{ type == RESPONSE ? first_word : 0u };
    return msg;
}
