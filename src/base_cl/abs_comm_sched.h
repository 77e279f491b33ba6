// The communication scheduler: keeps refused transfers until their resource
// is released.
#pragma once

#include <systemc>

#include "rtos/rtos_types.h"

class abs_comm_alloc;
class abs_comm_buff;
class abs_comm_ni;

class abs_comm_sched : public sc_core::sc_module {
public:
    abs_comm_alloc* alloc;
    abs_comm_buff* buff;
    abs_comm_ni* ni;
    sc_core::sc_time offset_time;     // start of the current iteration

    explicit abs_comm_sched(sc_core::sc_module_name name);

    virtual void initialize() {}
    // Take a refused transfer or a release notice.
    virtual void comm_schedule(noc_message_type* msg) = 0;

    void connect_comm_alloc(abs_comm_alloc* a) { alloc = a; }
    void connect_comm_buff(abs_comm_buff* b) { buff = b; }
    void connect_comm_ni(abs_comm_ni* n) { ni = n; }
    void disconnect()
    {
        alloc = nullptr;
        buff = nullptr;
        ni = nullptr;
    }
    void set_offset_time(sc_core::sc_time t) { offset_time = t; }
};
