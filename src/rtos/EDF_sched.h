// Earliest-deadline-first scheduler: a new ready-list entry's priority is its
// relative deadline, and every priority ages by one on each rising edge.
#pragma once

#include <cstdint>

#include "rtos/prio_sched.h"

class EDF_sched : public prio_sched {
public:
    sc_core::sc_in<bool> clock; // its rising edges age every priority

    EDF_sched(sc_core::sc_module_name name, unsigned id_, unsigned context_switch_, monitor* mon_);

    void schedule(message_type* m) override;
    // Every ready-list entry and the running descriptor one step more urgent
    // (not below 0) for each rising edge so far; the list is sorted at the
    // next decision.
    void refresh_priorities();

    void end_of_elaboration() override;

protected:
    unsigned entry_priority(const message_type& indication) const override { return indication.tdl; }
    void before_decision() override;
    [[noreturn]] void unknown_message(unsigned messageID) override;
    [[noreturn]] void unknown_type(unsigned type) override;

private:
    const sc_core::sc_clock* clk;  // the clock bound to `clock`
    uint64_t aged_edges;           // rising edges whose ageing has been applied
    // Rising edges so far; an edge counts from the delta in which its
    // processes run.
    uint64_t edges_seen() const;
};
