/*
 * Starts without a device; initialize and both command overloads end the program unless
 * overridden.
 */
#include "base_cl/abs_iodrv.h"

#include "base_cl/abs_error.h"

abs_iodrv::abs_iodrv(sc_core::sc_module_name name)
    : sc_core::sc_module(name), clock("clock"), iodev(nullptr), offset_time(sc_core::SC_ZERO_TIME)
{
}

void abs_iodrv::initialize() { abs_not_defined(this, " initialize() has not been defined."); }

void abs_iodrv::command(message_type*)
{
    abs_not_defined(this, " command(message_type*) has not been defined.");
}

// Separate from the message_type overload, so a driver overrides just the kind it receives.
void abs_iodrv::command(noc_message_type*)
{
    abs_not_defined(this, " command(noc_message_type*) has not been defined.");
}
