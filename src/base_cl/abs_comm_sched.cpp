/*
 * Partner pointers start null until the connect calls set them.
 */
#include "base_cl/abs_comm_sched.h"

abs_comm_sched::abs_comm_sched(sc_core::sc_module_name name)
    : sc_core::sc_module(name), alloc(nullptr), buff(nullptr), ni(nullptr),
      offset_time(sc_core::SC_ZERO_TIME)
{
}
