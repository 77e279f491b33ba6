// One processing element's RTOS wired by hand, without OCP: clock, periodic
// tasks, task container, synchronizer, allocator, both schedulers (one
// connected), dependency controller, performance monitor, and a recording
// stand-in for the I/O task. Build it inside run_child.
#pragma once

#include <cstring>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include <systemc>

#include "application/PerTask.h"
#include "application/application.h"
#include "extension/dependency_control.h"
#include "extension/performance_monitor.h"
#include "fake_rtos.h"
#include "rtos/DS_synch.h"
#include "rtos/EDF_sched.h"
#include "rtos/PI_alloc.h"
#include "rtos/RM_sched.h"
#include "rtos/monitor.h"

namespace bench {

// app indexes dm and task indexes its task table without a check, so app must be below the apps
// count given to Element. The clock period is 1 ns, so a period of 10 clock cycles spans 10 ns.
struct TaskDef {
    unsigned app, task, period, deadline, exec, offset;
};

// { 0, 1, 2 } means that in application 0 task 2 depends on task 1.
struct Edge {
    unsigned app, pred, succ;
};

struct Element {
    sc_core::sc_clock clk{ "Clk", 1, sc_core::SC_NS, 0.5 };
    // Both schedulers are bound to these signals, and SystemC's default policy accepts only one
    // writer.
    sc_core::sc_signal<unsigned, sc_core::SC_UNCHECKED_WRITERS> taskID{ "taskID" }, appID{ "appID" };
    std::ostringstream pe_log;   // the element's trace
    std::ostringstream app_log;  // completion and deadline-miss lines
    std::vector<dm_type> dm;
    dependency_control* dc = nullptr;
    performance_monitor* perf = nullptr;
    monitor* mon = nullptr;
    application* container = nullptr;
    DS_synch* synch = nullptr;
    PI_alloc* alloc = nullptr;
    RM_sched* rm = nullptr;
    EDF_sched* edf = nullptr;
    // Points to either rm or edf; the other one is built and bound but gets no connections.
    abs_sched* sched = nullptr;
    fake::IoDriver* io = nullptr;
    std::vector<PerTask*> tasks;
    // Holds the same pointers as tasks, in the same order, but as the base type that map_tasks
    // takes.
    std::deque<abs_task*> pool;

    // Tasks are constructed in list order (which is also the kernel's order
    // of their clock steps); trace=true adds the trace monitor.
    Element(unsigned apps, const std::vector<TaskDef>& defs, const std::vector<Edge>& edges,
            bool use_edf, bool trace = false)
        : dm(apps)
    {
        // Zeroing first means that any task or edge not listed below reads as absent.
        for (unsigned a = 0; a < apps; ++a) {
            std::memset(&dm[a], 0, sizeof dm[a]);
            std::snprintf(dm[a].name, sizeof dm[a].name, "app%u", a);
        }
        for (const TaskDef& s : defs) {
            dm[s.app].task[s.task] = true;
            if (s.task > dm[s.app].maxID)
                dm[s.app].maxID = s.task;
        }
        // The row is the successor and the column the predecessor: edge { 0, 1, 2 } sets
        // matrix[2][1].
        for (const Edge& e : edges)
            dm[e.app].matrix[e.succ][e.pred] = 1;
        // The controller receives a raw pointer into dm, so dm must not be resized from here on.
        dc = new dependency_control(dm.data(), apps, false, &app_log);

        perf = new performance_monitor("performance_monitor", 1, apps, nullptr, nullptr);
        perf->clock(clk);
        // Must come before the modules below, which are handed the value of mon; without trace
        // they get null.
        if (trace)
            mon = new monitor(0, false, &pe_log);
        container = new application(0, mon);
        synch = new DS_synch("DS_synch", 0, dc, false, mon, &pe_log);
        alloc = new PI_alloc("PI_alloc", 0, mon);
        rm = new RM_sched("RM_sched", 0, 0, mon);
        rm->taskID(taskID);
        rm->appID(appID);
        edf = new EDF_sched("EDF_sched", 0, 0, mon);
        // Needed even when RM is chosen, because an unbound port stops SystemC's elaboration.
        edf->clock(clk);
        edf->taskID(taskID);
        edf->appID(appID);
        io = new fake::IoDriver("io_drv");
        io->clock(clk);

        sched = use_edf ? static_cast<abs_sched*>(edf) : rm;
        container->connect_synch(synch);
        container->connect_alloc(alloc);
        synch->connect_sched(sched);
        alloc->connect_sched(sched);
        sched->connect_app(container);
        sched->connect_iodrv(io);

        for (const TaskDef& s : defs) {
            std::string name = "T" + std::to_string(s.task) + "_" + std::to_string(s.app);
            PerTask* t = new PerTask(name.c_str(), s.app, s.task, s.app, s.period, s.deadline,
                                     s.offset, &app_log, false, perf);
            t->clock(clk);
            t->set_pe(0);
            t->set_execution_time(s.exec, s.exec);
            dc->push_task_ptr(t);
            tasks.push_back(t);
            pool.push_back(t);
        }
        // Runs after the loop so that the pool already holds every task.
        container->map_tasks(&pool);
    }

    prio_sched& active() { return *static_cast<prio_sched*>(sched); }
    PerTask* task(unsigned app, unsigned t)
    {
        // Task numbers repeat across applications, so both must match; the result is null when no
        // task does.
        for (PerTask* p : tasks)
            if (p->get_appID() == app && p->get_taskID() == t)
                return p;
        return nullptr;
    }
};

} // namespace bench
