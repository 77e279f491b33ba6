// The communication model's allocator: grants, refuses and releases the bus
// or the mesh links.
#pragma once

#include <systemc>

#include "rtos/rtos_types.h"

class abs_comm_buff;
class abs_comm_sched;
class abs_comm_ni;

class abs_comm_alloc : public sc_core::sc_module {
public:
    abs_comm_buff* buff;
    abs_comm_sched* sched;
    abs_comm_ni* ni;
    sc_core::sc_time offset_time;     // start of the current iteration

    explicit abs_comm_alloc(sc_core::sc_module_name name);

    virtual void initialize();
    // Start of the iteration with the given number.
    virtual void initialize(unsigned int iteration);
    // Refusals since the last initialize.
    virtual double get_refuse_count();
    // Decide a request (now == from) or an expiry (now != from).
    virtual void comm_allocate(noc_message_type* msg) = 0;

    void connect_comm_buff(abs_comm_buff* b) { buff = b; }
    void connect_comm_sched(abs_comm_sched* s) { sched = s; }
    void connect_comm_ni(abs_comm_ni* n) { ni = n; }
    void disconnect()
    {
        buff = nullptr;
        sched = nullptr;
        ni = nullptr;
    }
    void set_offset_time(sc_core::sc_time t) { offset_time = t; }
};
