/*
 * Starts without a scheduler, and calling an initialize that was not overridden ends the program.
 */
#include "base_cl/abs_synch.h"

#include "base_cl/abs_error.h"

abs_synch::abs_synch(sc_core::sc_module_name name)
    : sc_core::sc_module(name), sched(nullptr), offset_time(sc_core::SC_ZERO_TIME)
{
}

void abs_synch::initialize() { abs_not_defined(this, " initialize() has not been defined."); }
