// The resource allocator of a processing element.
#pragma once

#include <systemc>

#include "rtos/rtos_types.h"

class abs_sched;

class abs_alloc : public sc_core::sc_module {
public:
    abs_sched* sched;                 // the element's active scheduler
    sc_core::sc_time offset_time;     // start of the current iteration

    explicit abs_alloc(sc_core::sc_module_name name);

    // A resource request or release (23); ownership passes.
    virtual void allocate(message_type* msg) = 0;
    virtual void initialize();

    void connect_sched(abs_sched* s) { sched = s; }
    void disconnect() { sched = nullptr; }
    void set_offset_time(sc_core::sc_time t) { offset_time = t; }
};
