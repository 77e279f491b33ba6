#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <systemc>

#include "application/PerTask.h"
#include "application/doubles.h"
#include "extension/performance_monitor.h"
#include "support/child_run.h"

namespace {

using sc_core::SC_NS;

// Calls `act(edge)` on every edge of one kind, counting from 0. On the
// falling edge after rising edge `edge` its commands land between two task
// steps whatever the kernel's order; on the rising edge it acts before the
// steps of tasks made after it.
class edge_driver : public sc_core::sc_module {
public:
    sc_core::sc_in<bool> clock;
    std::function<void(unsigned)> act;
    unsigned edge = 0;
    SC_HAS_PROCESS(edge_driver);
    edge_driver(sc_core::sc_module_name n, bool rising) : sc_core::sc_module(n), clock("clock")
    {
        SC_METHOD(step);
        if (rising)
            sensitive << clock.pos();
        else
            sensitive << clock.neg();
        dont_initialize();
    }
    void step()
    {
        if (act)
            act(edge);
        ++edge;
    }
};

struct TaskSetup {
    unsigned period = 10;
    unsigned deadline = 10;
    unsigned offset = 0;
    unsigned bcet = 3;
    unsigned wcet = 3;
    unsigned cs = 0;
    bool unblock_at_finish = true;   // the task graph completes with the task
};

// Task 1 of application 0 on element 0, a scheduler that runs it at once,
// a synchronizer that prints every indication as "[time text]".
struct TaskBench {
    sc_core::sc_clock clk{ "Clk", 1, SC_NS, 0.5 };
    performance_monitor pm{ "performance_monitor", 1, 1, nullptr, nullptr };
    PerTask task;
    stub_synch synch{ "synch" };
    stub_alloc alloc{ "alloc" };
    stub_sched sched{ "sched" };
    edge_driver drv{ "drv", false };

    explicit TaskBench(const TaskSetup& s)
        : task("T1_0", 0, 1, 0, s.period, s.deadline, s.offset, nullptr, true, &pm)
    {
        pm.clock(clk);
        task.clock(clk);
        drv.clock(clk);
        task.set_execution_time(s.bcet, s.wcet);
        task.connect_synch(&synch);
        task.connect_alloc(&alloc);
        synch.connect_sched(&sched);
        sched.direct = &task;
        sched.cs = s.cs;
        trace(s.unblock_at_finish);
        alloc.on_msg = [](const message_type& m) {
            std::cout << "[" << sc_core::sc_time_stamp() << " " << m.text << " " << m.resourceID << "]";
        };
    }

    void trace(bool unblock_at_finish)
    {
        synch.on_msg = [this, unblock_at_finish](const message_type& m) {
            std::cout << "[" << sc_core::sc_time_stamp() << " " << m.text << "]";
            if (unblock_at_finish && m.comm != READY)
                task.unblock();
        };
    }
};

struct TimingCase {
    const char* name;
    TaskSetup setup;
    double run_ns;
    const char* expected;
};

void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class PerTaskTiming : public ::testing::TestWithParam<TimingCase> {};

// Releases, job ends and deadline misses on the edges the task's counters
// give (edges at every whole ns).
TEST_P(PerTaskTiming, EdgesOfReleaseEndAndMiss)
{
    const TimingCase c = GetParam();
    ChildResult r = run_child([c] {
        TaskBench b(c.setup);
        sc_core::sc_start(c.run_ns, SC_NS);
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, c.expected);
}

TaskSetup setup(unsigned period, unsigned deadline, unsigned offset, unsigned bcet, unsigned wcet,
                unsigned cs = 0)
{
    TaskSetup s;
    s.period = period;
    s.deadline = deadline;
    s.offset = offset;
    s.bcet = bcet;
    s.wcet = wcet;
    s.cs = cs;
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Timing, PerTaskTiming,
    ::testing::Values(
        // offset 0, period 10: released on edges 0, 10, 20; 3 cycles each
        TimingCase{ "PeriodGrid", setup(10, 10, 0, 3, 3), 25.5,
                    "[0 s ready][3 ns finished][10 ns ready][13 ns finished][20 ns ready][23 ns finished]" },
        // offset 25 > period 10: first release on edge 25, not earlier
        TimingCase{ "LongOffset", setup(10, 10, 25, 3, 3), 40.5,
                    "[25 ns ready][28 ns finished][35 ns ready][38 ns finished]" },
        // deadline 5, a 5-cycle job released on edge 0 ends on edge 5: a miss
        TimingCase{ "FiveCycleJobMisses", setup(10, 5, 0, 5, 5), 9.5,
                    "[0 s ready][5 ns finished]\n      5 ns (!) Task(1,0) has missed its deadline" },
        // a 4-cycle job ends on edge 4: met
        TimingCase{ "FourCycleJobMeets", setup(10, 5, 0, 4, 4), 9.5, "[0 s ready][4 ns finished]" },
        // a 7-cycle job misses on edge 5, once, and ends on edge 7
        TimingCase{ "MissReportedOnce", setup(10, 5, 0, 7, 7), 9.5,
                    "[0 s ready]\n      5 ns (!) Task(1,0) has missed its deadline[7 ns finished]" },
        // BCET = WCET = 7 with context switch 2: 9 cycles
        TimingCase{ "FixedTimeWithContextSwitch", setup(20, 20, 0, 7, 7, 2), 15.5, "[0 s ready][9 ns finished]" },
        // BCET = WCET = 0: a job always computes at least 1 cycle
        TimingCase{ "ZeroTimeGivesOneCycle", setup(10, 10, 0, 0, 0), 5.5, "[0 s ready][1 ns finished]" },
        // period 5 < WCET 7: the text is printed and the job still runs
        TimingCase{ "PeriodBelowWcet", setup(5, 10, 0, 7, 7), 7.5,
                    "[0 s ready]\n*** Error Task(1,0) :  period=5 is smaller than WCET=7.\n[7 ns finished]" }),
    [](const ::testing::TestParamInfo<TimingCase>& i) { return std::string(i.param.name); });

// Period 10, job released on edge 0, its graph completing only during edge
// 13: released on 13 (unblocked before the task's step) or 14 (after); in
// both cases the next release point is 21, 11 edges after the missed 10.
TEST(PerTask, LateGraphCompletionShiftsTheGrid)
{
    for (double unblock_at : { 12.5, 13.5 }) {
        ChildResult r = run_child([unblock_at] {
            TaskSetup s = setup(10, 10, 0, 2, 2);
            s.unblock_at_finish = false;
            TaskBench b(s);
            sc_core::sc_start(unblock_at, SC_NS);
            b.task.unblock();
            b.trace(true);
            sc_core::sc_start(35 - unblock_at, SC_NS);
        });
        EXPECT_EQ(r.exit_code, 0);
        const std::string second = unblock_at < 13 ? "[13 ns ready][15 ns finished]" : "[14 ns ready][16 ns finished]";
        EXPECT_EQ(r.out, "[0 s ready][2 ns finished]" + second + "[21 ns ready][23 ns finished][31 ns ready][33 ns finished]")
            << "unblocked at " << unblock_at;
    }
}

// An unblock reaching a task that is not blocked (its graph completed while
// it waited for its offset) changes nothing: on the edge of its first
// release, 5, the task is released all the same.
TEST(PerTask, UnblockOfAnUnblockedTaskKeepsItsRelease)
{
    ChildResult r = run_child([] {
        edge_driver c("caller", true);
        TaskBench b(setup(10, 10, 5, 2, 2));
        c.clock(b.clk);
        c.act = [&b](unsigned e) {
            if (e == 5)
                b.task.unblock();
        };
        sc_core::sc_start(9.5, SC_NS);
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "[5 ns ready][7 ns finished]");
}

// Two tasks due on edge 20 are stepped in the order they were made, also
// when the second one's graph completes between two edges after its release
// point (10) has passed: A (made first) reports ready before B on edge 20.
TEST(PerTask, LateUnblockKeepsTheTasksOrderOnAnEdge)
{
    ChildResult r = run_child([] {
        sc_core::sc_clock clk{ "Clk", 1, SC_NS, 0.5 };
        performance_monitor pm{ "performance_monitor", 1, 2, nullptr, nullptr };
        pm.clock(clk);
        PerTask a("A", 0, 1, 0, 10, 10, 0, nullptr, false, &pm);
        PerTask b("B", 0, 2, 1, 10, 10, 0, nullptr, false, &pm);
        stub_synch sa{ "sa" }, sb{ "sb" };
        stub_alloc al{ "al" };
        stub_sched qa{ "qa" }, qb{ "qb" };
        for (PerTask* t : { &a, &b }) {
            t->clock(clk);
            t->set_execution_time(2, 2);
            t->connect_alloc(&al);
        }
        a.connect_synch(&sa);
        b.connect_synch(&sb);
        sa.connect_sched(&qa);
        sb.connect_sched(&qb);
        qa.direct = &a;
        qb.direct = &b;
        sa.on_msg = [&a](const message_type& m) {
            std::cout << "[" << sc_core::sc_time_stamp() << " A " << m.text << "]";
            if (m.comm != READY)
                a.unblock();
        };
        sb.on_msg = [](const message_type& m) {
            std::cout << "[" << sc_core::sc_time_stamp() << " B " << m.text << "]";
        };
        sc_core::sc_start(19.5, SC_NS);
        b.unblock();
        sc_core::sc_start(1, SC_NS);
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "[0 s A ready][0 s B ready][2 ns A finished][2 ns B finished][10 ns A ready]"
                     "[12 ns A finished][20 ns A ready][20 ns B ready]");
}

// A requirement {RRT 0, CSL 2} added while an 8-cycle job runs (after edge
// 2) takes effect from the next running edge: the request on edge 3, the
// release 2 running edges later on 5, the job's end on 8.
TEST(PerTask, ResourceRequirementAddedDuringAJob)
{
    ChildResult r = run_child([] {
        TaskBench b(setup(20, 20, 0, 8, 8));
        sc_core::sc_start(2.5, SC_NS);
        b.task.new_resource_requirement(0, 0, 2);
        sc_core::sc_start(10, SC_NS);
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "[0 s ready][3 ns request 0][5 ns release 0][8 ns finished]");
}

// sig_state shows the committed state, negated during the cycle of a miss:
// a 7-cycle job with deadline 5 reads 2 while running, -2 after edge 5,
// 2 again after edge 6 and 0 once it has ended on edge 7.
TEST(PerTask, StateSignalIsNegatedOnTheMissCycle)
{
    ChildResult r = run_child([] {
        TaskBench b(setup(10, 5, 0, 7, 7));
        for (double t : { 0.5, 4.5, 5.5, 6.5, 7.5 }) {
            sc_core::sc_start(t - sc_core::sc_time_stamp().to_seconds() * 1e9, SC_NS);
            std::cout << "<" << int(b.task.sig_state.read()) << ">";
        }
        std::cout << "miss=" << b.pm.get_DeadlineMiss(0);
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "[0 s ready]<2><2>\n      5 ns (!) Task(1,0) has missed its deadline<-2><2>[7 ns finished]<0>miss=1");
}

// The same while the task only waits in s_ready (never run): 1 after the
// release, -1 on the miss edge 3, back to 1 on edge 4 although nothing else
// changes on that edge (the commit must still run to clear the mark).
TEST(PerTask, StateSignalReturnsAfterTheMissCycleWhileReady)
{
    ChildResult r = run_child([] {
        TaskBench b(setup(10, 3, 0, 7, 7));
        b.sched.answer_ready = false;
        for (double t : { 0.5, 2.5, 3.5, 4.5, 5.5 }) {
            sc_core::sc_start(t - sc_core::sc_time_stamp().to_seconds() * 1e9, SC_NS);
            std::cout << "<" << int(b.task.sig_state.read()) << ">";
        }
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "[0 s ready]<1><1>\n      3 ns (!) Task(1,0) has missed its deadline<-1><1><1>");
}

// Preemption: a 4-cycle job runs on edges 1 and 2, is paused after edge 2,
// sits out edges 3 and 4 (which do not count the job down), resumes after
// edge 4 and ends on edge 6. A PAUSE for a task that never ran (comp_time
// 0) changes nothing: the task is still released on its offset edge 8.
TEST(PerTask, PauseAndResume)
{
    ChildResult r = run_child([] {
        TaskBench b(setup(20, 20, 0, 4, 4));
        PerTask idle("T2_0", 0, 2, 0, 20, 20, 8, nullptr, false, nullptr);
        idle.clock(b.clk);
        idle.connect_synch(&b.synch);
        idle.connect_alloc(&b.alloc);
        idle.set_execution_time(1, 1);
        auto cmd = [](unsigned pincode, unsigned comm) {
            message_type* m = new message_type{};
            m->messageID = SCHEDULER_COMMAND;
            m->tnum = pincode;
            m->comm = comm;
            return m;
        };
        b.drv.act = [&](unsigned e) {
            if (e == 0)
                idle.command(cmd(idle.get_pincode(), PAUSE));
            if (e == 1)
                std::cout << "<idle " << int(idle.sig_state.read()) << ">";
            if (e == 2)
                b.task.command(cmd(b.task.get_pincode(), PAUSE));
            if (e == 3)
                std::cout << "<" << int(b.task.sig_state.read()) << " " << b.task.comp_time << ">";
            if (e == 4)
                b.task.command(cmd(b.task.get_pincode(), RESUME));
        };
        b.sched.direct = nullptr;   // the RUN below goes to whichever task is named
        b.sched.answer_ready = false;
        b.synch.on_msg = [&](const message_type& m) {
            std::cout << "[" << sc_core::sc_time_stamp() << " " << m.text << " " << (m.tnum >> 4) << "]";
            if (m.comm == READY) {
                message_type* run = cmd(m.tnum, RUN);
                (m.tnum == b.task.get_pincode() ? static_cast<abs_task&>(b.task) : idle).command(run);
            }
        };
        sc_core::sc_start(10.5, SC_NS);
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "[0 s ready 1]<idle 0><3 2>[6 ns finished 1][8 ns ready 2][9 ns finished 2]");
}

// Resource requirement {ID 3, RRT 1, CSL 2} in a 6-cycle job: the request on
// the 2nd running edge (RRT + 1), the release 2 running edges later; with
// RRT 0 and CSL 0 the request and release go out on the 1st running edge.
// The first request (edge 1) carries the period, the cycles left to the
// deadline (10: counted down after the requests of the edge) and the
// priority of the RUN (the stub gives the period, 10).
TEST(PerTask, ResourceRequirementCountdowns)
{
    ChildResult r = run_child([] {
        TaskBench b(setup(10, 10, 0, 6, 6));
        b.task.new_resource_requirement(3, 1, 2);
        b.task.new_resource_requirement(5, 0, 0);
        sc_core::sc_start(7.5, SC_NS);
        const message_type& m = b.alloc.got.at(0);
        std::cout << " id=" << m.messageID << " tnum=" << m.tnum << " tper=" << m.tper << " tdl=" << m.tdl
                  << " prio=" << m.priority << " comm=" << m.comm;
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "[0 s ready][1 ns request 5][1 ns release 5][2 ns request 3][4 ns release 3][6 ns finished]"
                     " id=23 tnum=16 tper=10 tdl=10 prio=10 comm=19");
}

// With successors on other elements a job ends with a transfer indication:
// messageID 26 pointing to the task's own list, the cycles left to the
// deadline, the task's pincode as initiator and its OCP thread; type 11
// "request to SoC" for writes, 9 "response to SoC" for a single response.
TEST(PerTask, TransferIndicationAtJobEnd)
{
    for (unsigned type : { 1u, 3u }) {
        ChildResult r = run_child([type] {
            TaskBench b(setup(10, 10, 0, 3, 3));
            b.task.push_soc_comm_nfo(4, 0, 0x100000, 0x1FFFFF, 8, type);
            sc_core::sc_start(4.5, SC_NS);
            const message_type& m = b.synch.got.at(1);
            std::cout << " id=" << m.messageID << " type=" << m.type << " tper=" << m.tper << " tdl=" << m.tdl
                      << " init=" << m.initiatorTaskID << " thread=" << m.threadID
                      << " own=" << (m.soc == &b.task.soc) << " comm=" << m.comm;
        });
        EXPECT_EQ(r.exit_code, 0);
        if (type == 1)
            EXPECT_EQ(r.out, "[0 s ready][3 ns request to SoC] id=26 type=11 tper=0 tdl=7 init=16 thread=0 own=1 comm=0");
        else
            EXPECT_EQ(r.out, "[0 s ready][3 ns response to SoC] id=26 type=9 tper=0 tdl=7 init=16 thread=0 own=1 comm=0");
    }
}

// End of an iteration: initialize and disconnect stop the task counting;
// connected again after edge 12 with offset 0 it is released on edge 13.
TEST(PerTask, InitializeAndDisconnectStopCounting)
{
    ChildResult r = run_child([] {
        TaskBench b(setup(10, 10, 0, 2, 2));
        sc_core::sc_start(3.5, SC_NS);
        b.task.initialize();
        b.task.disconnect();
        sc_core::sc_start(9, SC_NS);
        b.task.connect_synch(&b.synch);
        b.task.connect_alloc(&b.alloc);
        sc_core::sc_start(3, SC_NS);
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "[0 s ready][2 ns finished][13 ns ready][15 ns finished]");
}

// The miss line goes to the application log as well, timed from the
// iteration's start: connected at 5 ns with offset 5 ns, a 1-cycle job with
// deadline 1 released on edge 5 misses on edge 6, printed as 1 ns; without
// screen dump nothing reaches standard output.
TEST(PerTask, MissLineInLogRelativeToOffset)
{
    ChildResult r = run_child([] {
        std::ostringstream log;
        sc_core::sc_clock clk("Clk", 1, SC_NS, 0.5);
        stub_synch synch("synch");
        stub_alloc alloc("alloc");
        PerTask t("T1_2", 2, 1, 2, 10, 1, 0, &log, false, nullptr);
        t.clock(clk);
        t.set_execution_time(1, 1);
        stub_sched sched("sched");
        sched.direct = &t;
        synch.connect_sched(&sched);
        sc_core::sc_start(5, SC_NS);
        t.set_offset_time(sc_core::sc_time(5, SC_NS));
        t.connect_synch(&synch);
        t.connect_alloc(&alloc);
        sc_core::sc_start(3, SC_NS);
        std::cout << "log:" << log.str();
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "log:\n      1 ns (!) Task(1,2) has missed its deadline");
}

// The performance book follows the job: busy from the RUN on edge 0, not
// busy after a PAUSE (here a preempting job starts and ends at once) and
// busy again from the RESUME; the job's tx words (5) are added at RUN and
// its rx words (3) taken away at its end on edge 5, leaving 2. Busy edges:
// 0, 1, 3, 4 (edge 2 preempted, edge 5 idle after the end) = 4.
TEST(PerTask, PerformanceBookFollowsTheJob)
{
    ChildResult r = run_child([] {
        std::ostringstream log;
        TaskBench b(setup(20, 20, 0, 4, 4));
        b.pm.set_logFile(&log);
        b.task.update_tx_datamem(5);
        b.task.update_rx_datamem(3);
        auto cmd = [&b](unsigned comm) {
            message_type* m = new message_type{};
            m->messageID = SCHEDULER_COMMAND;
            m->tnum = b.task.get_pincode();
            m->comm = comm;
            return m;
        };
        b.drv.act = [&](unsigned e) {
            std::cout << "<" << e << " idle=" << b.pm.pe_DB[0].idle << " dm=" << b.pm.data_memory[0] << ">";
            if (e == 1) {
                b.task.command(cmd(PAUSE));
                // the preempting job starts and ends on this edge
                b.pm.pe_busy(0, 0x99);
                b.pm.pe_idle(0, 0x99);
            }
            if (e == 2)
                b.task.command(cmd(RESUME));
        };
        sc_core::sc_start(6.5, SC_NS);
        b.pm.update_counts();
        std::cout << " busy=" << b.pm.pe_DB[0].count;
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "[0 s ready]<0 idle=0 dm=5><1 idle=0 dm=5><2 idle=1 dm=5><3 idle=0 dm=5><4 idle=0 dm=5>"
                     "[5 ns finished]<5 idle=1 dm=2> busy=4");
}

// Sends PAUSE to the task one delta after rising edge 0 (the instant of its
// RUN).
class same_instant_pauser : public sc_core::sc_module {
public:
    sc_core::sc_in<bool> clock;
    PerTask* task = nullptr;
    unsigned edge = 0;
    SC_HAS_PROCESS(same_instant_pauser);
    explicit same_instant_pauser(sc_core::sc_module_name n) : sc_core::sc_module(n), clock("clock")
    {
        SC_METHOD(step);
        sensitive << clock.pos();
        dont_initialize();
    }
    void step()
    {
        if (edge == 0 && !waited) {
            waited = true;
            next_trigger(sc_core::SC_ZERO_TIME);
            return;
        }
        if (edge == 0) {
            message_type* m = new message_type{};
            m->messageID = SCHEDULER_COMMAND;
            m->tnum = task->get_pincode();
            m->comm = PAUSE;
            task->command(m);
        }
        ++edge;
    }

private:
    bool waited = false;
};

// Commands the edge driver sends on the falling edge after a rising edge.
struct TimedCommand {
    unsigned edge;
    unsigned comm;
};

// A job run and paused on the instant of edge 0 (same_instant_pauser), then
// the commands; "<edge s=state dm=data memory>" on every falling edge before
// the commands, then the memory profile (program memory 7).
struct PauseBookCase {
    const char* name;
    std::vector<TimedCommand> commands;
    double run_ns;
    const char* expected;
};

void PrintTo(const PauseBookCase& c, std::ostream* os) { *os << c.name; }

class PerTaskPauseBook : public ::testing::TestWithParam<PauseBookCase> {};

// A job's tx words (5) are booked when it runs its first cycle; its rx words
// (3) are taken at its end, leaving 2.
TEST_P(PerTaskPauseBook, TxWordsFromTheFirstCycle)
{
    const PauseBookCase c = GetParam();
    ChildResult r = run_child([c] {
        std::ostringstream profile;
        TaskBench b(setup(20, 20, 0, 4, 4));
        same_instant_pauser p("pauser");
        p.clock(b.clk);
        p.task = &b.task;
        b.task.update_tx_datamem(5);
        b.task.update_rx_datamem(3);
        b.pm.update_prg_memory(1, 7, 0);
        b.pm.set_memFile(&profile);
        b.drv.act = [&](unsigned e) {
            std::cout << "<" << e << " s=" << int(b.task.sig_state.read()) << " dm=" << b.pm.data_memory[0]
                      << ">";
            for (const TimedCommand& t : c.commands) {
                if (t.edge != e)
                    continue;
                message_type* m = new message_type{};
                m->messageID = SCHEDULER_COMMAND;
                m->tnum = b.task.get_pincode();
                m->comm = t.comm;
                b.task.command(m);
            }
        };
        sc_core::sc_start(c.run_ns, SC_NS);
        std::cout << "|" << profile.str();
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    PauseBook, PerTaskPauseBook,
    ::testing::Values(
        // Paused on the instant it was started, the job has not run: it goes
        // back to ready (state 1, not preempted 3) and its words are taken
        // back, then booked by the RESUME after edge 2. The 4 cycles count on
        // edges 3-6; the profile steps at 3 (first sample after the RESUME)
        // and at 6 (end).
        PauseBookCase{ "PausedOnTheInstantOfItsRun", { { 2, RESUME } }, 7.6,
                       "[0 s ready]<0 s=1 dm=0><1 s=1 dm=0><2 s=1 dm=0><3 s=2 dm=5><4 s=2 dm=5>"
                       "<5 s=2 dm=5>[6 ns finished]<6 s=0 dm=2><7 s=0 dm=2>"
                       "|Memory Profile: Platform Architecture 0\n\nTime\tPE#0PM\tPE#0DM\tPE#0TM\n"
                       "0\t7\t0\t7\n3\t7\t0\t7\n3\t7\t5\t12\n6\t7\t5\t12\n6\t7\t2\t9\n" },
        // Resumed and paused again on one instant (after edge 2), the job
        // still has not run: it books nothing there (it shows as preempted,
        // state 3, as any paused RESUME). The RESUME after edge 4 starts it:
        // 4 cycles on edges 5-8, the profile steps at 5 and 8 (not at 3).
        PauseBookCase{ "ResumedAndPausedOnOneInstant", { { 2, RESUME }, { 2, PAUSE }, { 4, RESUME } }, 9.6,
                       "[0 s ready]<0 s=1 dm=0><1 s=1 dm=0><2 s=1 dm=0><3 s=3 dm=0><4 s=3 dm=0>"
                       "<5 s=2 dm=5><6 s=2 dm=5><7 s=2 dm=5>[8 ns finished]<8 s=0 dm=2><9 s=0 dm=2>"
                       "|Memory Profile: Platform Architecture 0\n\nTime\tPE#0PM\tPE#0DM\tPE#0TM\n"
                       "0\t7\t0\t7\n5\t7\t0\t7\n5\t7\t5\t12\n8\t7\t5\t12\n8\t7\t2\t9\n" }),
    [](const ::testing::TestParamInfo<PauseBookCase>& i) { return std::string(i.param.name); });

// Every accepted indication code carries its own label and the task's
// element, pincode, period and relative deadline, type 0.
TEST(PerTask, IndicationFieldsAndLabels)
{
    ChildResult r = run_child([] {
        const std::pair<unsigned, const char*> codes[] = { { READY, "ready" },
                                                           { RESUME, "resuming" },
                                                           { NOC_TRANSACTION, "NoC transaction" },
                                                           { RUNNING, "running" },
                                                           { PREEMPTED, "preempt" },
                                                           { FINISHED, "finished" } };
        PerTask t("T3_2", 2, 3, 2, 40, 30, 0, nullptr, false, nullptr);
        t.set_pe(5);
        for (const auto& c : codes) {
            message_type* m = t.sendIndication(c.first);
            std::cout << "[" << m->messageID << " " << m->snum << " " << m->tnum << " " << m->tper << " "
                      << m->tdl << " " << m->type << " " << m->comm << " " << m->text << "]";
            delete m;
        }
        message_type* rel = t.sendResourceInfo(7, RELEASE);
        std::cout << "[" << rel->messageID << " " << rel->resourceID << " " << rel->comm << " " << rel->text << "]";
        delete rel;
    });
    EXPECT_EQ(r.exit_code, 0);
    // pincode 3 * 16 + 2 = 50
    EXPECT_EQ(r.out, "[22 5 50 40 30 0 2 ready][22 5 50 40 30 0 3 resuming][22 5 50 40 30 0 6 NoC transaction]"
                     "[22 5 50 40 30 0 7 running][22 5 50 40 30 0 8 preempt][22 5 50 40 30 0 17 finished]"
                     "[23 7 18 release]");
}

// Draws lie in BCET to WCET - 1 and vary within one run (a generator
// seeded anew at every draw from the time in seconds would repeat itself).
TEST(PerTask, DrawsStayInRangeAndVary)
{
    ChildResult r = run_child([] {
        PerTask t("T1_0", 0, 1, 0, 100, 100, 0, nullptr, false, nullptr);
        t.set_execution_time(10, 20);
        std::set<unsigned> seen;
        bool in_range = true;
        for (int i = 0; i < 500; ++i) {
            const unsigned c = t.generate_Comptime();
            in_range = in_range && c >= 10 && c <= 19;
            seen.insert(c);
        }
        std::cout << "in_range=" << in_range << " varied=" << (seen.size() > 5);
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "in_range=1 varied=1");
}

struct ErrorCase {
    const char* name;
    std::function<void()> body;
    const char* expected;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class PerTaskError : public ::testing::TestWithParam<ErrorCase> {};

// Every error ends the program with status 1 and its exact text.
TEST_P(PerTaskError, EndsWithText)
{
    ChildResult r = run_child(GetParam().body);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, GetParam().expected);
}

void push_all(std::initializer_list<unsigned> types)
{
    PerTask t("T2_1", 1, 2, 1, 10, 10, 0, nullptr, false, nullptr);
    unsigned succ = 5;
    for (unsigned type : types)
        t.push_soc_comm_nfo(succ++, 1, 0, 0xFFFF, 4, type);
    std::cout << "accepted";
}

INSTANTIATE_TEST_SUITE_P(
    Errors, PerTaskError,
    ::testing::Values(
        // WCET 7 < BCET 9: reported at the first RUN, on the release edge
        ErrorCase{ "WcetBelowBcet", [] { TaskBench b(setup(10, 10, 0, 9, 7)); sc_core::sc_start(2, SC_NS); },
                   "[0 s ready]\n*** Error Task(1,0) :  WCET=7 is smaller than BCET=9.\n" },
        ErrorCase{ "ZeroSize", [] {
                       PerTask t("T2_1", 1, 2, 1, 10, 10, 0, nullptr, false, nullptr);
                       t.push_soc_comm_nfo(7, 1, 0, 0xFFFF, 0, 1);
                   },
                   "\n*** Error in PerTask::push_soc_comm_nfo() :  Zero data transfer size is not allowed for a task"
                   " having inter-dependency.\n Preceeding task ID: 2\n Suceeding  task ID: 7\n Application ID    : 1\n" },
        // the set-up names the task-graph file and the edge type on a line of their own
        ErrorCase{ "ZeroSizeNamesGraphAndEdgeType", [] {
                       PerTask t("T2_1", 1, 2, 1, 10, 10, 0, nullptr, false, nullptr);
                       t.push_soc_comm_nfo(7, 1, 0, 0xFFFF, 0, 1, "mp3.tg", 5);
                   },
                   "\n*** Error in PerTask::push_soc_comm_nfo() :  Zero data transfer size is not allowed for a task"
                   " having inter-dependency.\n Preceeding task ID: 2\n Suceeding  task ID: 7\n Application ID    : 1\n"
                   " Task graph: mp3.tg, edge type: 5\n" },
        ErrorCase{ "SecondReadRequest", [] { push_all({ 1, 2, 1, 2 }); },
                   "\n*** ERROR in PerTask::push_soc_comm_nfo() :  Only one read request is allowed for a task"
                   " with multiple inter-dependencies.\n" },
        ErrorCase{ "ResponseWithOthers", [] { push_all({ 1, 3 }); },
                   "\n*** Error in PerTask::push_soc_comm_nfo() :  A task issuing a response is not allowed to have"
                   " other inter-dependencies.\n" },
        ErrorCase{ "ResponseFirstWithOthers", [] { push_all({ 3, 1 }); },
                   "\n*** Error in PerTask::push_soc_comm_nfo() :  A task issuing a response is not allowed to have"
                   " other inter-dependencies.\n" },
        ErrorCase{ "UnknownIndication", [] {
                       PerTask t("T1_0", 0, 1, 0, 10, 10, 0, nullptr, false, nullptr);
                       delete t.sendIndication(5);
                   },
                   "\n*** FATAL ERROR in PerTask::sendIndication@Task(1,0): Unknown indication passed on to this function (5)\n" },
        // the allocator goes away during a job that requests a resource
        ErrorCase{ "NoAllocator", [] {
                       TaskBench b(setup(10, 10, 0, 5, 5));
                       b.task.new_resource_requirement(0, 1, 1);
                       b.drv.act = [&b](unsigned e) { if (e == 0) b.task.alloc = nullptr; };
                       sc_core::sc_start(5, SC_NS);
                   },
                   "[0 s ready]\n*** Error in PerTask: alloc is a NULL pointer.\n" },
        ErrorCase{ "NoSynchronizerAtJobEnd", [] {
                       TaskBench b(setup(10, 10, 0, 2, 2));
                       b.drv.act = [&b](unsigned e) { if (e == 0) b.task.synch = nullptr; };
                       sc_core::sc_start(5, SC_NS);
                   },
                   "[0 s ready]\n*** Error in PerTask: synch is a NULL pointer.\n" }),
    [](const ::testing::TestParamInfo<ErrorCase>& i) { return std::string(i.param.name); });

// Writes with one read request are accepted, and so is a response alone.
TEST(PerTask, AcceptedTransferLists)
{
    for (auto types : { std::initializer_list<unsigned>{ 1, 2, 1 }, std::initializer_list<unsigned>{ 3 } }) {
        ChildResult r = run_child([types] { push_all(types); });
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.out, "accepted");
    }
}

} // namespace
