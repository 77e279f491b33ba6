/*
 * Partner pointers start null until connected, and calling an initialize that was not overridden
 * ends the program.
 */
#include "base_cl/abs_comm_ni.h"

#include "base_cl/abs_error.h"

abs_comm_ni::abs_comm_ni(sc_core::sc_module_name name)
    : sc_core::sc_module(name), clock("clock"), alloc(nullptr), buff(nullptr), sched(nullptr),
      offset_time(sc_core::SC_ZERO_TIME)
{
}

void abs_comm_ni::initialize() { abs_not_defined(this, " initialize() has not been defined."); }
