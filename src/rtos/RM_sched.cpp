/*
 * Supplies the rate-monotonic scheduler's construction and its two fatal hooks, which the shared
 * scheduler calls for a message code or work type it cannot handle; both end the program, so
 * neither returns.
 */
#include "rtos/RM_sched.h"

#include <iostream>

#include "rtos/vesk_exit.h"

RM_sched::RM_sched(sc_core::sc_module_name name, unsigned id_, unsigned context_switch_,
                   monitor* mon_)
    : prio_sched(name, id_, context_switch_, mon_)
{
}

void RM_sched::unknown_message(unsigned messageID)
{
    std::cout << "\n*** Error in RM_sched::schedule() in PE#" << id << " Unknown messageID ("
              << messageID << ") received."
              << " Simultaion will be terminated.\n";
    vesk_error_exit();
}

void RM_sched::unknown_type(unsigned type)
{
    std::cout << "\n*** Error in RM_sched::runTask() :"
              << " Unknown type (" << type << ").\n";
    vesk_error_exit();
}
