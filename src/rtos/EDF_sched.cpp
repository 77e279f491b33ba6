#include "rtos/EDF_sched.h"

#include <iostream>

#include "rtos/vesk_exit.h"

EDF_sched::EDF_sched(sc_core::sc_module_name name, unsigned id_, unsigned context_switch_,
                     monitor* mon_)
    : prio_sched(name, id_, context_switch_, mon_), clock("clock"), aged_once(false), aged_delta(0)
{
    SC_METHOD(refresh_priorities);
    sensitive << clock.pos();
    dont_initialize();
}

void EDF_sched::schedule(message_type* m)
{
    if (!app) {
        std::cout << "\n*** Error in EDF_sched::schedule() :"
                  << " app is a NULL pointer. This means that the application"
                  << " has not been connected to the scheduler." << std::endl;
        vesk_error_exit();
    }
    prio_sched::schedule(m);
}

// An edge's ageing comes before every decision of that edge, whichever order
// the kernel runs the edge's processes in: a decision taken in the edge's
// first delta before the ageing method has run applies the ageing itself, and
// the method then leaves it at that. So an entry queued on edge r with
// relative deadline D has priority max(D - d, 0) on edge r + d.
void EDF_sched::age()
{
    for (message_type& e : Q)
        e.inc_priority();
    tk.inc_priority();
    aged_once = true;
    aged_delta = sc_core::sc_delta_count();
}

void EDF_sched::refresh_priorities()
{
    if (aged_once && aged_delta == sc_core::sc_delta_count())
        return;
    age();
}

void EDF_sched::before_decision()
{
    if (clock.get_interface() && clock.posedge()
        && !(aged_once && aged_delta == sc_core::sc_delta_count()))
        age();
}

void EDF_sched::unknown_message(unsigned messageID)
{
    std::cout << "\n*** Error in EDF_Scheduler::schedule() in PE#" << id << " Unknown messageID ("
              << messageID << ") received."
              << " Simultaion will be terminated.\n";
    vesk_error_exit();
}

void EDF_sched::unknown_type(unsigned type)
{
    std::cout << "\n*** Error in EDF_sched::runTask() :"
              << " Unknown type (" << type << ").\n";
    vesk_error_exit();
}
