// Small stand-ins for an element's synchronizer, allocator, scheduler and
// tasks, so that the task container and the periodic task can be driven
// without the real RTOS modules.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <systemc>

#include "base_cl/abs_alloc.h"
#include "base_cl/abs_sched.h"
#include "base_cl/abs_synch.h"
#include "base_cl/abs_task.h"
#include "rtos/rtos_types.h"

// Everything the doubles see, in order, as short text.
inline std::vector<std::string>& double_log()
{
    static std::vector<std::string> log;
    return log;
}

// Records the messages it gets (copies) and deletes them; optionally hands
// each one on to a scheduler double, as the real synchronizer does.
class stub_synch : public abs_synch {
public:
    std::vector<message_type> got;
    int initialize_calls = 0;
    std::function<void(const message_type&)> on_msg;   // called first for every message
    explicit stub_synch(sc_core::sc_module_name n) : abs_synch(n) {}
    void synchronize(message_type* msg) override
    {
        if (on_msg)
            on_msg(*msg);
        got.push_back(*msg);
        if (sched)
            sched->schedule(msg);
        else
            delete msg;
    }
    void initialize() override
    {
        ++initialize_calls;
        taskID_list.clear();
    }
};

class stub_alloc : public abs_alloc {
public:
    std::vector<message_type> got;
    std::function<void(const message_type&)> on_msg;   // called first for every message
    explicit stub_alloc(sc_core::sc_module_name n) : abs_alloc(n) {}
    void allocate(message_type* msg) override
    {
        if (on_msg)
            on_msg(*msg);
        got.push_back(*msg);
        delete msg;
    }
    void initialize() override {}
};

// A scheduler for one task on an idle element: a READY is answered at once
// with RUN (context switch `cs`), so the task runs from its release on.
// With `direct` set the RUN goes straight to that task, else through out().
class stub_sched : public abs_sched {
public:
    std::vector<message_type> got;
    bool answer_ready = true;
    unsigned cs = 0;
    abs_task* direct = nullptr;
    explicit stub_sched(sc_core::sc_module_name n) : abs_sched(n) {}
    void schedule(message_type* msg) override
    {
        got.push_back(*msg);
        message_type m = *msg;
        delete msg;
        if (answer_ready && m.messageID == TASK_INDICATION && m.comm == READY) {
            message_type* run = new message_type(m);
            run->messageID = SCHEDULER_COMMAND;
            run->comm = RUN;
            run->tper = cs;
            run->priority = m.tper;
            run->text = "run";
            if (direct)
                direct->command(run);
            else
                out(run);
        }
    }
    void initialize() override {}
};

// A task that records what the container does to it.
class stub_task : public abs_task {
public:
    unsigned pincode;
    unsigned pe;
    std::vector<message_type> commands;
    stub_task(sc_core::sc_module_name n, unsigned pincode_, unsigned pe_)
        : abs_task(n), pincode(pincode_), pe(pe_)
    {
    }
    void initialize() override { double_log().push_back(std::string(name()) + ".initialize"); }
    void command(message_type* msg) override
    {
        commands.push_back(*msg);
        delete msg;
    }
    unsigned get_pincode() override { return pincode; }
    void set_pe(unsigned p) override { pe = p; }
    unsigned get_pe() override { return pe; }
};
