// Rate-monotonic scheduler: a new ready-list entry's priority is its period.
#pragma once

#include "rtos/prio_sched.h"

class RM_sched : public prio_sched {
public:
    RM_sched(sc_core::sc_module_name name, unsigned id_, unsigned context_switch_, monitor* mon_);

protected:
    unsigned entry_priority(const message_type& indication) const override { return indication.tper; }
    [[noreturn]] void unknown_message(unsigned messageID) override;
    [[noreturn]] void unknown_type(unsigned type) override;
};
