/*
 * Starts without a driver, and calling initialize on a device that does not override it ends the
 * program.
 */
#include "base_cl/abs_iodev.h"

#include "base_cl/abs_error.h"

abs_iodev::abs_iodev(sc_core::sc_module_name name)
    : sc_core::sc_module(name), clock("clock"), iodrv(nullptr), offset_time(sc_core::SC_ZERO_TIME)
{
}

void abs_iodev::initialize() { abs_not_defined(this, " initialize() has not been defined."); }
