// An I/O device: the OCP end that a driver hands its requests to.
#pragma once

#include <systemc>

#include "rtos/rtos_types.h"

class abs_iodrv;

class abs_iodev : public sc_core::sc_module {
public:
    sc_core::sc_in_clk clock;         // the one system clock
    abs_iodrv* iodrv;                 // the driver that gets this device's notices
    sc_core::sc_time offset_time;     // start of the current iteration

    explicit abs_iodev(sc_core::sc_module_name name);

    virtual void disconnect() { iodrv = nullptr; }
    virtual void connect_iodrv(abs_iodrv* d) { iodrv = d; }
    virtual void set_offset_time(sc_core::sc_time t) { offset_time = t; }
    virtual void initialize();
    // A RUN or SET_FLAG message of the driver.
    virtual void io_command(io_message_type* msg) = 0;
};
