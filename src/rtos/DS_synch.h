// Dependency synchronizer of a processing element: holds a released task back
// until its predecessors have finished, and reports finished tasks to the
// dependency controller.
#pragma once

#include <deque>
#include <ostream>

#include "base_cl/abs_synch.h"
#include "rtos/rtos_types.h"

class dependency_control;
class monitor;

class DS_synch : public abs_synch {
public:
    std::deque<message_type> Q;     // pending READY indications, oldest first
    unsigned id;                    // the processing element's number
    dependency_control* dependency; // the global dependency controller
    bool screen_dump;               // trace lines also to standard output
    monitor* mon;                   // the element's trace monitor, or none
    std::ostream* logFile;          // the element's log, may be empty

    DS_synch(sc_core::sc_module_name name_, unsigned id_, dependency_control* dependency_,
             bool screen_dump_, monitor* mon_, std::ostream* logFile_);

    // One task indication (22) or transfer indication (26); ownership passes.
    void synchronize(message_type* msg) override;
    // Forgets the pending tasks and the element's task list.
    void initialize() override;

    // Hands every pending task whose dependencies are resolved to the scheduler.
    void check_pending_task_queue();
    // The oldest pending entry for the pincode as a new message, or none.
    message_type* look_for_task(unsigned tskNum);
    // Keeps a copy of the message pending and deletes the message.
    void push_task(message_type* task);
    // The I/O task's READY made from a transfer indication.
    message_type* launch_io_task(message_type in);

private:
    void trace_stamp(std::ostream& os) const;
    // A trace line: the stamp and what write adds, to standard output when
    // screen_dump and to the log when there is one.
    template <class Write>
    void trace(Write write) const;
};
