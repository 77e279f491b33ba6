// Earliest-deadline-first scheduler: a new ready-list entry's priority is its
// relative deadline, and every priority ages by one on each rising edge.
#pragma once

#include "rtos/prio_sched.h"

class EDF_sched : public prio_sched {
public:
    sc_core::sc_in<bool> clock; // rising edge: age every priority

    SC_HAS_PROCESS(EDF_sched);
    EDF_sched(sc_core::sc_module_name name, unsigned id_, unsigned context_switch_, monitor* mon_);

    void schedule(message_type* m) override;
    // Rising edge: every ready-list entry and the running descriptor one step
    // more urgent (not below 0); the list is sorted at the next decision.
    void refresh_priorities();

protected:
    unsigned entry_priority(const message_type& indication) const override { return indication.tdl; }
    void before_decision() override;
    [[noreturn]] void unknown_message(unsigned messageID) override;
    [[noreturn]] void unknown_type(unsigned type) override;

private:
    bool aged_once;                // an edge's ageing has been applied
    sc_dt::uint64 aged_delta;      // delta cycle of the last ageing
    void age();
};
