#include "soc_comm/SoC_comm_res_buff.h"

#include <iostream>

#include "base_cl/abs_comm_alloc.h"
#include "base_cl/abs_comm_ni.h"
#include "rtos/vesk_exit.h"

using namespace sc_core;

SoC_comm_res_buff::SoC_comm_res_buff(sc_module_name name) : abs_comm_buff(name)
{
    SC_METHOD(update_list);
    sensitive << clock.pos();
    dont_initialize();
}

// A run may stop with a bus or link still held; nobody else frees those
// messages.
SoC_comm_res_buff::~SoC_comm_res_buff() { initialize(); }

void SoC_comm_res_buff::initialize()
{
    // Queues of a transfer that reached its destination belong to the
    // destination adapter.
    if (!buffer.empty()) {
        buffer.first();
        do {
            noc_message_type* msg = buffer.get();
            if (msg->now != msg->to) {
                delete msg->addrQ;
                delete msg->dataQ;
            }
            delete msg;
        } while (buffer.fwd());
    }
    buffer.clear();
}

// The reservation lasts one edge for a single request, else one per word.
void SoC_comm_res_buff::comm_buffer(noc_message_type* msg)
{
    if (msg->comm != GRANTED) {
        std::cout << "\n*** Error in SoC_comm_res_buff::comm_buffer()@" << name() << ":"
                  << " Unknown command received (" << msg->comm << ")." << std::endl;
        vesk_error_exit();
    }
    msg->CSL = msg->singleReq ? 1 : msg->dataUnits;
    if (msg->now == msg->to) {
        if (ni == nullptr) {
            std::cout << "\n*** Error in SoC_comm_res_buff::comm_buffer@" << name() << ":"
                      << " ni is a NULL pointer (ni block module not connected)." << std::endl;
            vesk_error_exit();
        }
        noc_message_type* copy = new noc_message_type(*msg);
        copy->comm = RUN;
        ni->ni_command(copy);
    }
    buffer.push_back(msg);
}

// One pass per rising edge, head to tail. A transfer whose CSL is 0 goes back
// to the allocator (READY) and leaves the list; every other one counts down.
// So a transfer with CSL n at its first pass at edge T is handed back at
// T + n. Calls made during the pass only append (a hand-over, a next hop):
// those entries are visited in this same pass, after the older ones.
void SoC_comm_res_buff::update_list()
{
    if (buffer.empty())
        return;
    buffer.first();
    do {
        noc_message_type* msg = buffer.get();
        if (msg == nullptr)
            continue;   // before the first element after an erase at the head
        if (msg->CSL == 0) {
            if (alloc == nullptr) {
                std::cout << "\n*** Error in SoC_comm_res_buff::comm_buffer@" << name() << ":"
                          << " alloc is a NULL pointer (allocatoe not connected)." << std::endl;
                vesk_error_exit();
            }
            msg->comm = READY;
            alloc->comm_allocate(msg);   // may delete msg; not touched afterwards
            buffer.erase();
        } else {
            --msg->CSL;
        }
    } while (buffer.fwd());
}
