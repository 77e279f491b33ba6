// The communication model's reservation buffer: holds a granted resource for
// the length of a transfer.
#pragma once

#include <systemc>

#include "rtos/rtos_types.h"

class abs_comm_alloc;
class abs_comm_sched;
class abs_comm_ni;

class abs_comm_buff : public sc_core::sc_module {
public:
    sc_core::sc_in<bool> clock;       // the one system clock
    abs_comm_alloc* alloc;
    abs_comm_sched* sched;
    abs_comm_ni* ni;
    sc_core::sc_time offset_time;     // start of the current iteration

    explicit abs_comm_buff(sc_core::sc_module_name name);

    virtual void initialize() {}
    // Accept a granted transfer.
    virtual void comm_buffer(noc_message_type* msg) = 0;

    void connect_comm_alloc(abs_comm_alloc* a) { alloc = a; }
    void connect_comm_sched(abs_comm_sched* s) { sched = s; }
    void connect_comm_ni(abs_comm_ni* n) { ni = n; }
    void disconnect()
    {
        alloc = nullptr;
        sched = nullptr;
        ni = nullptr;
    }
    void set_offset_time(sc_core::sc_time t) { offset_time = t; }
};
