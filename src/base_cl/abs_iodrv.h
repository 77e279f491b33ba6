// An I/O driver: the I/O task of an element or a network adapter.
#pragma once

#include <systemc>

#include "rtos/rtos_types.h"

class abs_iodev;

class abs_iodrv : public sc_core::sc_module {
public:
    sc_core::sc_in_clk clock;         // the one system clock
    abs_iodev* iodev;                 // the device this driver sends to
    sc_core::sc_time offset_time;     // start of the current iteration

    explicit abs_iodrv(sc_core::sc_module_name name);

    virtual void initialize();
    // A scheduler command for the I/O task.
    virtual void command(message_type* msg);
    // A network message delivered to a node's adapter.
    virtual void command(noc_message_type* msg);
    // A READY or FINISHED notice of the device.
    virtual void io_command(io_message_type* msg) = 0;

    void connect_iodev(abs_iodev* d) { iodev = d; }
    void disconnect() { iodev = nullptr; }
    void set_offset_time(sc_core::sc_time t) { offset_time = t; }
};
