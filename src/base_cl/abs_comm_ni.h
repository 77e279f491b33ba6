// The network-interface block: delivers messages to the nodes' adapters.
#pragma once

#include <systemc>

#include "rtos/rtos_types.h"

class abs_comm_alloc;
class abs_comm_buff;
class abs_comm_sched;

class abs_comm_ni : public sc_core::sc_module {
public:
    sc_core::sc_in<bool> clock;       // the one system clock
    abs_comm_alloc* alloc;
    abs_comm_buff* buff;
    abs_comm_sched* sched;
    sc_core::sc_time offset_time;     // start of the current iteration

    explicit abs_comm_ni(sc_core::sc_module_name name);

    virtual void connect_comm_alloc(abs_comm_alloc* a) { alloc = a; }
    virtual void connect_comm_buff(abs_comm_buff* b) { buff = b; }
    virtual void connect_comm_sched(abs_comm_sched* s) { sched = s; }
    virtual void disconnect()
    {
        alloc = nullptr;
        buff = nullptr;
        sched = nullptr;
    }
    virtual void initialize();
    virtual void set_offset_time(sc_core::sc_time t) { offset_time = t; }
    // Deliver a message to node `to`.
    virtual void ni_command(noc_message_type* msg) = 0;
};
