/*
 * Partner pointers start null and stay so until the connect calls.
 */
#include "base_cl/abs_comm_buff.h"

abs_comm_buff::abs_comm_buff(sc_core::sc_module_name name)
    : sc_core::sc_module(name), clock("clock"), alloc(nullptr), sched(nullptr), ni(nullptr),
      offset_time(sc_core::SC_ZERO_TIME)
{
}
