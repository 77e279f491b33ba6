#include "rtos/EDF_sched.h"

#include <iostream>

#include "rtos/vesk_exit.h"

EDF_sched::EDF_sched(sc_core::sc_module_name name, unsigned id_, unsigned context_switch_,
                     monitor* mon_)
    : prio_sched(name, id_, context_switch_, mon_), clock("clock"), clk(nullptr), aged_edges(0)
{
}

void EDF_sched::end_of_elaboration()
{
    clk = dynamic_cast<const sc_core::sc_clock*>(clock.get_interface());
    if (!clk) {
        std::cout << "\n*** Error in EDF_sched::end_of_elaboration() :"
                  << " the clock input is not bound to a clock." << std::endl;
        vesk_error_exit();
    }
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

uint64_t EDF_sched::edges_seen() const
{
    if (!clk)
        return 0;   // not elaborated: no edge has come
    const sc_core::sc_time now = sc_core::sc_time_stamp();
    const sc_core::sc_time period = clk->period();
    // the first rising edge: at the start, or after the first low phase
    sc_core::sc_time first = clk->start_time();
    if (!clk->posedge_first())
        first += period - period * clk->duty_cycle();
    if (now < first)
        return 0;
    const sc_dt::uint64 since = (now - first).value();
    uint64_t n = since / period.value() + 1;
    // on an edge's own instant the edge has come once the clock reads high
    if (since % period.value() == 0 && !clk->read())
        --n;
    return n;
}

// The ageing is counted, not done on every edge: every decision first ages
// the list by the edges since the last one, so an entry queued on edge r with
// relative deadline D has priority max(D - d, 0) on edge r + d, and every
// decision of an edge sees that edge's ageing, whichever order the kernel
// runs the edge's processes in.
void EDF_sched::refresh_priorities()
{
    const uint64_t n = edges_seen();
    if (n <= aged_edges)
        return;
    const uint64_t d = n - aged_edges;
    const auto aged = [d](unsigned p) { return p > d ? static_cast<unsigned>(p - d) : 0u; };
    for (message_type& e : Q)
        e.priority = aged(e.priority);
    tk.priority = aged(tk.priority);
    aged_edges = n;
}

void EDF_sched::before_decision() { refresh_priorities(); }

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
