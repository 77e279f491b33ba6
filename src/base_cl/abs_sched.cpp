/*
 * Routes each scheduler command by its tnum, to the I/O driver for IO_TASK_PINCODE and to the
 * application otherwise. A receiver must be connected before its first command, or out ends the
 * program.
 */
#include "base_cl/abs_sched.h"

#include <iostream>

#include "application/application.h"
#include "base_cl/abs_error.h"
#include "base_cl/abs_iodrv.h"
#include "rtos/vesk_exit.h"

abs_sched::abs_sched(sc_core::sc_module_name name)
    : sc_core::sc_module(name), app(nullptr), iodrv(nullptr), offset_time(sc_core::SC_ZERO_TIME)
{
}

void abs_sched::initialize() { abs_not_defined(this, " initialize() has not been defined."); }

void abs_sched::out(message_type* msg)
{
    if (msg->tnum == IO_TASK_PINCODE) {
        if (!iodrv) {
            std::cout << "\n*** Error in abs_sched::out() :"
                      << " iodrv is a NULL pointer (io device driver not connected)." << std::endl;
            vesk_error_exit();
        }
        iodrv->command(msg);
    } else {
        // Only the chosen receiver is checked, so a missing I/O driver does not stop commands for
        // ordinary tasks.
        if (!app) {
            std::cout << "\n*** Error in abs_sched::out() :"
                      << " app is a NULL pointer (application module not connected)." << std::endl;
            vesk_error_exit();
        }
        app->command(msg);
    }
}
