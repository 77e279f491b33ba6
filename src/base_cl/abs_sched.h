// The scheduler of a processing element.
#pragma once

#include <systemc>

#include "rtos/rtos_types.h"

class application;
class abs_iodrv;

class abs_sched : public sc_core::sc_module {
public:
    application* app;                 // the element's task container
    abs_iodrv* iodrv;                 // the element's I/O task
    sc_core::sc_time offset_time;     // start of the current iteration

    explicit abs_sched(sc_core::sc_module_name name);

    // A task indication (22) or allocator reply (24); ownership passes.
    virtual void schedule(message_type* msg) = 0;
    virtual void initialize();

    void connect_app(application* a) { app = a; }
    void connect_iodrv(abs_iodrv* d) { iodrv = d; }
    void disconnect()
    {
        app = nullptr;
        iodrv = nullptr;
    }
    void set_offset_time(sc_core::sc_time t) { offset_time = t; }

    // Sends a scheduler command: to the I/O task for its pincode, else to the
    // task container. Ownership passes to the receiver.
    void out(message_type* msg);
};
