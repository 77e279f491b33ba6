/*
 * Starts the allocator unconnected with a zero offset; the default bodies end the program, so a
 * concrete allocator must override each of these operations that gets called.
 */
#include "base_cl/abs_comm_alloc.h"

#include "base_cl/abs_error.h"

abs_comm_alloc::abs_comm_alloc(sc_core::sc_module_name name)
    : sc_core::sc_module(name), buff(nullptr), sched(nullptr), ni(nullptr),
      offset_time(sc_core::SC_ZERO_TIME)
{
}

void abs_comm_alloc::initialize() { abs_not_defined(this, " initialize() has not been defined."); }

void abs_comm_alloc::initialize(unsigned int)
{
    abs_not_defined(this, " initialize(uint) has not been defined.");
}

// Needs no return value because abs_not_defined never returns.
double abs_comm_alloc::get_refuse_count()
{
    abs_not_defined(this, " get_refuse_count() has not been defined.");
}
