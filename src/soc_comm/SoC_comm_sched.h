// Communication scheduler: keeps refused transfers, first come first served,
// and hands a released bus or link to the first one waiting for exactly it.
#pragma once

#include <ostream>

#include <systemc>

#include "base_cl/abs_comm_sched.h"
#include "extension/TL_linklist.h"
#include "rtos/rtos_types.h"

class SoC_comm_sched : public abs_comm_sched {
public:
    linklist<noc_message_type*> Q;    // refused transfers, in order of refusal
    bool screen_dump;                 // trace lines to standard output too
    std::ostream* logFile;            // communication log, may be null

    SoC_comm_sched(sc_core::sc_module_name name, bool screen_dump_, std::ostream* logFile_);
    ~SoC_comm_sched() override;

    // Drop every waiting transfer with its queues.
    void initialize() override;
    // A refused transfer (queued) or a release notice (consumed).
    void comm_schedule(noc_message_type* msg) override;

    // Hand the released resource of notice `msg` to its first waiter.
    void check_queue(noc_message_type* msg);
    // Wake-up notice for the source thread of a transfer handed its resource.
    void set_resume(unsigned int src_node, unsigned int msg_type, unsigned int threadID);

private:
    void trace_line(std::ostream& os, const noc_message_type* w);
};
