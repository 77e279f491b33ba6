/*
 * Starts a task unconnected, with null pointers and a zero offset; an initialize() that isn't
 * overridden reports itself through abs_not_defined().
 */
#include "base_cl/abs_task.h"

#include "base_cl/abs_error.h"

abs_task::abs_task(sc_core::sc_module_name name)
    : sc_core::sc_module(name), clock("clock"), synch(nullptr), alloc(nullptr),
      offset_time(sc_core::SC_ZERO_TIME)
{
}

void abs_task::initialize() { abs_not_defined(this, " initialize() has not been defined."); }
