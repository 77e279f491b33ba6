// Test doubles for one element's RTOS: tasks and an I/O driver that record
// the scheduler commands they receive, and a scheduler that records what it
// is given.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include <systemc>

#include "application/application.h"
#include "base_cl/abs_iodrv.h"
#include "base_cl/abs_sched.h"
#include "base_cl/abs_task.h"
#include "rtos/rtos_types.h"

namespace fake {

// Everything the doubles receive, in order.
inline std::ostringstream& log()
{
    static std::ostringstream s;
    return s;
}

inline const char* comm_name(uint32_t c)
{
    switch (c) {
    case PAUSE: return "PAUSE";
    case RUN: return "RUN";
    case READY: return "READY";
    case RESUME: return "RESUME";
    case UPDATE_PRIORITY: return "UPDATE";
    case EXT_FINISHED: return "EXT_FINISHED";
    case FINISHED: return "FINISHED";
    case REFUSED: return "REFUSED";
    case GRANTED: return "GRANTED";
    default: return "?";
    }
}

inline std::string who(uint32_t tnum)
{
    if (tnum == IO_TASK_PINCODE)
        return "IO";
    std::ostringstream s;
    s << pincode_task(tnum) << "," << pincode_app(tnum);
    return s.str();
}

// "RUN(1,0 run p5 cs2)": command, task, label, priority, tper
inline void record_command(const message_type* m)
{
    log() << comm_name(m->comm) << "(" << who(m->tnum) << " " << (m->text ? m->text : "")
          << " p" << m->priority << " cs" << m->tper << ")";
}

class Task : public abs_task {
public:
    unsigned pincode;
    unsigned pe = 0;
    Task(sc_core::sc_module_name n, unsigned pincode_) : abs_task(n), pincode(pincode_) {}
    void command(message_type* m) override
    {
        record_command(m);
        delete m;
    }
    unsigned get_pincode() override { return pincode; }
    void set_pe(unsigned p) override { pe = p; }
    unsigned get_pe() override { return pe; }
};

class IoDriver : public abs_iodrv {
public:
    explicit IoDriver(sc_core::sc_module_name n) : abs_iodrv(n) {}
    void command(message_type* m) override
    {
        record_command(m);
        delete m;
    }
    void io_command(io_message_type* m) override { delete m; }
};

// A scheduler that records every message it is given: "schedule READY(1,0 ready)".
class Scheduler : public abs_sched {
public:
    explicit Scheduler(sc_core::sc_module_name n) : abs_sched(n) {}
    std::vector<message_type> got;
    void schedule(message_type* m) override
    {
        got.push_back(*m);
        log() << "schedule[" << m->messageID << "] " << comm_name(m->comm) << "(" << who(m->tnum)
              << " " << (m->text ? m->text : "") << ")";
        delete m;
    }
    void initialize() override { got.clear(); }
};

// Gives a task container a database of the given tasks without the
// mapping's console line.
inline void fill_container(application& app, const std::vector<Task*>& tasks)
{
    app.task_db = new task_db_type[tasks.size()];
    app.db_size = static_cast<unsigned>(tasks.size());
    for (size_t i = 0; i < tasks.size(); ++i)
        app.task_db[i] = task_db_type{ tasks[i], tasks[i]->pincode };
}

inline message_type* indication(uint32_t comm, uint32_t task, uint32_t app, uint32_t period,
                                uint32_t deadline, const char* text)
{
    message_type* m = new message_type{};
    m->messageID = TASK_INDICATION;
    m->tnum = make_pincode(task, app);
    m->comm = comm;
    m->tper = period;
    m->tdl = deadline;
    m->text = text;
    return m;
}

inline message_type* ready(uint32_t task, uint32_t app, uint32_t period, uint32_t deadline)
{
    return indication(READY, task, app, period, deadline, "ready");
}

inline message_type* finished(uint32_t task, uint32_t app)
{
    return indication(FINISHED, task, app, 0, 0, "finished");
}

} // namespace fake
