// A task of a processing element's RTOS model.
#pragma once

#include <systemc>

#include "rtos/rtos_types.h"

class abs_synch;
class abs_alloc;

class abs_task : public sc_core::sc_module {
public:
    sc_core::sc_in_clk clock;      // the one system clock
    abs_synch* synch;              // the element's synchronizer
    abs_alloc* alloc;              // the element's allocator
    sc_core::sc_time offset_time;  // start of the current iteration

    explicit abs_task(sc_core::sc_module_name name);

    virtual void initialize();
    // A scheduler command for this task; the task owns it from then on.
    virtual void command(message_type* msg) = 0;
    virtual unsigned get_pincode() = 0;
    virtual void set_pe(unsigned pe) = 0;
    virtual unsigned get_pe() = 0;

    virtual void connect_synch(abs_synch* s) { synch = s; }
    virtual void connect_alloc(abs_alloc* a) { alloc = a; }
    virtual void disconnect()
    {
        synch = nullptr;
        alloc = nullptr;
    }
    void set_offset_time(sc_core::sc_time t) { offset_time = t; }
};
