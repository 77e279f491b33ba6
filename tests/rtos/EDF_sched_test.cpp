// Earliest-deadline-first priority ageing.
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <systemc>

#include "fake_rtos.h"
#include "rtos/EDF_sched.h"
#include "rtos/RM_sched.h"
#include "support/child_run.h"

namespace {

using namespace sc_core;
using fake::finished;
using fake::ready;

struct EdfBench {
    sc_clock clk{ "clk", 1, SC_NS };
    sc_signal<unsigned, SC_UNCHECKED_WRITERS> taskID{ "taskID" }, appID{ "appID" };
    application app{ 0, nullptr };
    fake::IoDriver io{ "io" };
    std::vector<fake::Task*> tasks;
    EDF_sched* sched = nullptr;

    void build()
    {
        for (unsigned t = 1; t <= 5; ++t) {
            tasks.push_back(new fake::Task(sc_gen_unique_name("task"), make_pincode(t, 0)));
            tasks.back()->clock(clk);
        }
        io.clock(clk);
        fake::fill_container(app, tasks);
        sched = new EDF_sched("sched", 0, 0, nullptr);
        sched->taskID(taskID);
        sched->appID(appID);
        sched->clock(clk);
        sched->connect_app(&app);
        sched->connect_iodrv(&io);
    }
};

// Queued at 0.5 ns, so every whole nanosecond run is one rising edge.
// A (5) runs, B (10) and C (12) wait; after 3 edges B is 7, C 9 and the
// running A 2; after 20 more all are 0. Entries at 0 keep their list order
// (B before C), and an entry queued at 0 (E) does not preempt B at 0.
TEST(EdfSched, PrioritiesAgeByOnePerEdgeDownToZero)
{
    ChildResult r = run_child([] {
        EdfBench b;
        b.build();
        sc_start(500, SC_PS);
        b.sched->schedule(ready(1, 0, 100, 5));
        b.sched->schedule(ready(2, 0, 100, 10));
        b.sched->schedule(ready(3, 0, 100, 12));
        sc_start(3, SC_NS);
        b.sched->refresh_priorities();
        std::cout << b.sched->tk.priority << "," << b.sched->Q[0].priority << ","
                  << b.sched->Q[1].priority << "|";
        sc_start(20, SC_NS);
        b.sched->refresh_priorities();
        std::cout << b.sched->tk.priority << "," << b.sched->Q[0].priority << ","
                  << b.sched->Q[1].priority << "|";
        b.sched->schedule(finished(1, 0));
        b.sched->schedule(ready(5, 0, 100, 0));
        b.sched->schedule(finished(2, 0));
        std::cout << fake::log().str();
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "2,7,9|0,0,0|RUN(1,0 run p5 cs0)RUN(2,0 run p0 cs0)RUN(3,0 run p0 cs0)");
}

// Entries queued on one instant with different deadlines keep the order
// their deadlines gave them once ageing has brought both to 0: task 3 (5)
// before task 2 (8), although task 2 sorts first among equals of one instant.
// Task 1 (deadline 1) runs meanwhile.
TEST(EdfSched, EntriesOfOneInstantThatAgeToEqualKeepTheirOrder)
{
    ChildResult r = run_child([] {
        EdfBench b;
        b.build();
        sc_start(500, SC_PS);
        b.sched->schedule(ready(1, 0, 100, 1));
        b.sched->schedule(ready(3, 0, 100, 5));
        b.sched->schedule(ready(2, 0, 100, 8));
        sc_start(10, SC_NS);
        b.sched->refresh_priorities();
        std::cout << b.sched->Q[0].priority << "," << b.sched->Q[1].priority << "|";
        b.sched->schedule(finished(1, 0));
        b.sched->schedule(finished(3, 0));
        std::cout << fake::log().str();
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "0,0|RUN(1,0 run p1 cs0)RUN(3,0 run p0 cs0)RUN(2,0 run p0 cs0)");
}

// The ageing runs on every edge also when the scheduler never receives a
// message: an idle EDF scheduler at priority 0 stays at 0.
TEST(EdfSched, IdleSchedulerAgesNothing)
{
    ChildResult r = run_child([] {
        EdfBench b;
        b.build();
        sc_start(10, SC_NS);
        b.sched->refresh_priorities();
        std::cout << b.sched->tk.priority << "," << b.sched->Q.size();
    });
    EXPECT_EQ(r.out, "0,0");
}

// Releases task 2 (relative deadline 2) on the rising edge at 3 ns.
struct Releaser : sc_module {
    sc_in<bool> clock;
    EDF_sched** sched;
    SC_HAS_PROCESS(Releaser);
    Releaser(sc_module_name n, EDF_sched** s) : sc_module(n), clock("clock"), sched(s)
    {
        SC_METHOD(step);
        sensitive << clock.pos();
        dont_initialize();
    }
    void step()
    {
        if (sc_time_stamp() == sc_time(3, SC_NS))
            (*sched)->schedule(ready(2, 0, 100, 2));
    }
};

// A (deadline 5, queued at 0.5 ns) has 2 cycles left after the edge at 3 ns;
// B released on that edge with deadline 2 is not strictly more urgent. The
// decision must not depend on whether the kernel runs the edge's ageing
// before or after B's release: both module orders keep A running.
TEST(EdfSched, AgeingOfAnEdgeComesBeforeItsDecisions)
{
    for (bool releaser_first : { true, false }) {
        ChildResult r = run_child([releaser_first] {
            EdfBench b;
            Releaser* rel = nullptr;
            if (releaser_first)
                rel = new Releaser("rel", &b.sched);
            b.build();
            if (!releaser_first)
                rel = new Releaser("rel", &b.sched);
            rel->clock(b.clk);
            sc_start(500, SC_PS);
            b.sched->schedule(ready(1, 0, 100, 5));
            sc_start(4, SC_NS);
            b.sched->refresh_priorities();
            std::cout << b.sched->tk.tnum << "," << b.sched->tk.priority << ","
                      << b.sched->Q[0].priority << "|" << fake::log().str();
        });
        EXPECT_EQ(r.out, "16,1,1|RUN(1,0 run p5 cs0)") << "releaser first: " << releaser_first;
    }
}

} // namespace
