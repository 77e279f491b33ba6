// One element's RTOS on the bench (real tasks, synchronizer, schedulers,
// dependency controller and performance monitor; no OCP). Figures follow
// the task rules: a job released on edge r on an idle element with context
// switch 0 runs from edge r + 1 and ends on edge r + C; it misses when it
// has not ended by edge r + D - 1.
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <systemc>

#include "element_bench.h"
#include "support/child_run.h"

namespace {

using namespace sc_core;
using bench::Element;
using bench::TaskDef;

const char* const app_header = "\nApplication Profile \n\nPlatform Architecture: 0\n";

ChildResult in_child(const std::function<void()>& body)
{
    ChildResult r = run_child(body);
    EXPECT_EQ(r.exit_code, 0) << r.out;
    // the container's mapping line comes first
    size_t end = r.out.find('\n');
    r.out = end == std::string::npos ? r.out : r.out.substr(end + 1);
    return r;
}

// Chain 1->2->3 (3, 4 and 5 cycles) under RM: all released on edge 0, 2 and
// 3 parked; 1 ends on edge 3 and frees 2, which ends on 7 and frees 3, which
// ends on 12 = 3 + 4 + 5: the graph completes then.
TEST(ElementBench, ChainCompletesAtTheSumOfItsExecutionTimes)
{
    ChildResult r = in_child([] {
        Element e(1, { { 0, 1, 100, 100, 3, 0 }, { 0, 2, 100, 100, 4, 0 }, { 0, 3, 100, 100, 5, 0 } },
                  { { 0, 1, 2 }, { 0, 2, 3 } }, false, true);
        sc_start(13500, SC_PS);
        std::cout << e.dc->get_exec_time(0) << "|" << e.app_log.str() << "|" << e.pe_log.str();
    });
    EXPECT_EQ(r.out, std::string("12 ns|") + app_header
                         + "\n     12 ns     Task graph app0 (AppID 0) completed.|"
                           "\n       0 s     PE#0: task(1,0) (ready) -> scheduler "
                           "\n       0 s           synchronizer: READY from task(1,0) received."
                           "\n\t\t                   all dependencies resolved"
                           "\n       0 s     PE#0: scheduler (run) -> task(1,0)"
                           "\n       0 s     PE#0: task(2,0) (ready) -> scheduler "
                           "\n       0 s           synchronizer: task(2,0) has a dependency."
                           "\n\t\t                   pushed on the Pending Tasks Queue"
                           "\n       0 s     PE#0: task(3,0) (ready) -> scheduler "
                           "\n       0 s           synchronizer: task(3,0) has a dependency."
                           "\n\t\t                   pushed on the Pending Tasks Queue"
                           "\n"
                           "\n      3 ns     PE#0: task(1,0) (finished) -> scheduler "
                           "\n      3 ns           synconizer: releases task(2,0)"
                           "\n      3 ns     PE#0: scheduler (run) -> task(2,0)"
                           "\n"
                           "\n      7 ns     PE#0: task(2,0) (finished) -> scheduler "
                           "\n      7 ns           synconizer: releases task(3,0)"
                           "\n      7 ns     PE#0: scheduler (run) -> task(3,0)"
                           "\n"
                           "\n     12 ns     PE#0: task(3,0) (finished) -> scheduler ");
}

// Single-cycle mode holds the chain's tasks after the first completion
// (12 ns); otherwise they are released again on edge 13 (their release
// points 5 and 10 passed while blocked) and complete again at 13 + 12 = 25.
TEST(ElementBench, SingleCycleModeCompletesOnce)
{
    for (bool single : { true, false }) {
        ChildResult r = in_child([single] {
            Element e(1, { { 0, 1, 5, 100, 3, 0 }, { 0, 2, 5, 100, 4, 0 }, { 0, 3, 5, 100, 5, 0 } },
                      { { 0, 1, 2 }, { 0, 2, 3 } }, false);
            e.dc->single_cycle(single);
            sc_start(30, SC_NS);
            std::cout << e.app_log.str();
        });
        EXPECT_EQ(r.out, std::string(app_header) + "\n     12 ns     Task graph app0 (AppID 0) completed."
                             + (single ? "" : "\n     25 ns     Task graph app0 (AppID 0) completed."))
            << "single cycle " << single;
    }
}

// Deadline 5 released on edge 0: a 5-cycle job ends on edge 5, the edge on
// which the deadline counter reads 0, and is reported; a 4-cycle job is not.
struct MissCase {
    unsigned exec;
    bool miss;
};

void PrintTo(const MissCase& c, std::ostream* os) { *os << c.exec << " cycles"; }

class DeadlineAtEnd : public ::testing::TestWithParam<MissCase> {};

TEST_P(DeadlineAtEnd, JobEndingOnItsDeadlineIsAMiss)
{
    const MissCase c = GetParam();
    ChildResult r = in_child([&c] {
        Element e(1, { { 0, 1, 100, 5, c.exec, 0 } }, {}, false);
        sc_start(7, SC_NS);
        std::cout << e.perf->get_DeadlineMiss(0) << e.app_log.str();
    });
    std::string done = "\n      " + std::to_string(c.exec) + " ns     Task graph app0 (AppID 0) completed.";
    EXPECT_EQ(r.out, c.miss ? std::string("1") + app_header + done
                                  + "\n      5 ns (!) Task(1,0) has missed its deadline"
                            : std::string("0") + app_header + done);
}

INSTANTIATE_TEST_SUITE_P(Jobs, DeadlineAtEnd, ::testing::Values(MissCase{ 5, true }, MissCase{ 4, false }));

// RM: L (period 50, 10 cycles) runs from edge 0; H (period 10, 2 cycles,
// offset 3) is released on edge 3 and preempts it, ends on edge 5, and L
// resumes: 7 cycles left from edge 6 end it on edge 12 = 10 + 2.
TEST(ElementBench, ShortUrgentTaskPreemptsLongOneUnderRM)
{
    ChildResult r = in_child([] {
        Element e(2, { { 0, 1, 50, 50, 10, 0 }, { 1, 1, 10, 10, 2, 3 } }, {}, false, true);
        sc_start(12500, SC_PS);
        std::cout << e.app_log.str() << "|" << e.pe_log.str();
    });
    EXPECT_EQ(r.out, std::string(app_header)
                         + "\n      5 ns     Task graph app1 (AppID 1) completed."
                           "\n     12 ns     Task graph app0 (AppID 0) completed.|"
                           "\n       0 s     PE#0: task(1,0) (ready) -> scheduler "
                           "\n       0 s           synchronizer: READY from task(1,0) received."
                           "\n\t\t                   all dependencies resolved"
                           "\n       0 s     PE#0: scheduler (run) -> task(1,0)"
                           "\n      3 ns     PE#0: task(1,1) (ready) -> scheduler "
                           "\n      3 ns           synchronizer: READY from task(1,1) received."
                           "\n\t\t                   all dependencies resolved"
                           "\n      3 ns     PE#0: scheduler (preempt) -> task(1,0)"
                           "\n      3 ns     PE#0: scheduler (run) -> task(1,1)"
                           "\n"
                           "\n      5 ns     PE#0: task(1,1) (finished) -> scheduler "
                           "\n      5 ns     PE#0: scheduler (resume) -> task(1,0)"
                           "\n"
                           "\n     12 ns     PE#0: task(1,0) (finished) -> scheduler ");
}

// A (period 20, deadline 6, 3 cycles) and B (period 10, deadline 20, 5
// cycles), both released on edge 0. RM runs B first (period 10): B ends on
// 5, A on 8, and A's deadline edge 6 finds it unfinished: a miss. EDF runs A
// first (deadline 6): A ends on 3, B on 8 (before 20): both met.
TEST(ElementBench, SameTaskSetGivesDifferentVerdictsUnderRMAndEDF)
{
    for (bool edf : { false, true }) {
        ChildResult r = in_child([edf] {
            Element e(2, { { 0, 1, 20, 6, 3, 0 }, { 1, 1, 10, 20, 5, 0 } }, {}, edf);
            sc_start(9500, SC_PS);
            std::cout << e.perf->get_DeadlineMiss(0) << e.perf->get_DeadlineMiss(1) << e.app_log.str();
        });
        if (edf)
            EXPECT_EQ(r.out, std::string("00") + app_header
                                 + "\n      3 ns     Task graph app0 (AppID 0) completed."
                                   "\n      8 ns     Task graph app1 (AppID 1) completed.");
        else
            EXPECT_EQ(r.out, std::string("10") + app_header
                                 + "\n      5 ns     Task graph app1 (AppID 1) completed."
                                   "\n      6 ns (!) Task(1,0) has missed its deadline"
                                   "\n      8 ns     Task graph app0 (AppID 0) completed.");
    }
}

// Mended same-edge race: L (5 cycles from edge 0) ends on edge 5, the edge
// on which H (period 10, 2 cycles, offset 5) is released. Whichever step
// the kernel runs first, L ends on 5, H runs and ends on 7, the scheduler's
// running record shows H in between (pincode 0x11 = 17, signals 1,2), and the
// element is idle afterwards with an empty ready list. The element is busy on
// edges 0 to 6 (L on 0-4, H on 5-6): 7 edges in both orders.
TEST(ElementBench, JobEndingOnTheEdgeOfAMoreUrgentReleaseEnds)
{
    for (bool h_first : { false, true }) {
        ChildResult r = in_child([h_first] {
            std::vector<TaskDef> defs{ { 0, 1, 100, 100, 5, 0 }, { 1, 1, 10, 10, 2, 5 } };
            if (h_first)
                std::swap(defs[0], defs[1]);
            Element e(2, defs, {}, false);
            std::ostringstream util;
            e.perf->set_logFile(&util);  // busy edges are counted only with a log
            sc_start(6500, SC_PS);
            std::cout << e.active().tk.tnum << "," << e.active().Q.size() << "," << e.taskID.read()
                      << "," << e.appID.read() << "|";
            sc_start(2, SC_NS);
            e.perf->update_counts();
            std::cout << e.active().tk.tnum << "," << e.active().Q.size() << "," << e.taskID.read()
                      << "," << e.appID.read() << "," << e.task(0, 1)->state << e.task(1, 1)->state
                      << ",busy=" << e.perf->pe_DB[0].count << e.app_log.str();
        });
        EXPECT_EQ(r.out, std::string("17,0,1,2|0,0,0,1,00,busy=7") + app_header
                             + "\n      5 ns     Task graph app0 (AppID 0) completed."
                               "\n      7 ns     Task graph app1 (AppID 1) completed.")
            << "H constructed first: " << h_first;
    }
}

// L (period 50, 10 cycles) asks for resource 0 on edge 3, the edge on which
// H (period 10, 2 cycles) is released and preempts it; M (period 20, 1
// cycle) is released on edge 4. When H's step comes first, L still takes
// its running step on edge 3 and its grant reaches the scheduler after H
// took over: the running record stays H, so M waits (20 is not below 10)
// instead of starting beside H. H ends on 5, M runs and ends on 6, L
// resumes and ends on 13 (edges 1-3 and 7-13), in either process order.
TEST(ElementBench, GrantForATaskPausedOnTheSameEdgeKeepsTheRunningRecord)
{
    for (bool h_first : { false, true }) {
        ChildResult r = in_child([h_first] {
            std::vector<TaskDef> defs{ { 0, 1, 50, 50, 10, 0 }, { 1, 1, 10, 10, 2, 3 },
                                         { 2, 1, 20, 20, 1, 4 } };
            if (h_first)
                std::swap(defs[0], defs[1]);
            Element e(3, defs, {}, false);
            e.task(0, 1)->new_resource_requirement(0, 2, 3);
            sc_start(4500, SC_PS);
            std::cout << e.active().tk.tnum << "," << e.active().Q.size() << "," << e.taskID.read()
                      << "," << e.appID.read() << "|";
            sc_start(8, SC_NS);
            std::cout << e.active().tk.tnum << "," << e.active().Q.size();
            sc_start(1, SC_NS);
            std::cout << e.app_log.str();
        });
        EXPECT_EQ(r.out, std::string("17,2,1,2|16,0") + app_header
                             + "\n      5 ns     Task graph app1 (AppID 1) completed."
                               "\n      6 ns     Task graph app2 (AppID 2) completed."
                               "\n     13 ns     Task graph app0 (AppID 0) completed.")
            << "H constructed first: " << h_first;
    }
}

// Two root tasks of one application share its period (RM priority 20) and
// are released together on edge 0. Their clock steps run in construction
// order, so the scheduler sees either READY first; task 1 (pincode 0x10)
// sorts before task 2 (0x20) and runs first in both orders: 1 on edges 1-3
// (3 cycles), 2 from edge 3 on edges 4-7 (4 cycles); the graph completes on
// 7, the element is busy on edges 0-6, and task 2 (deadline 6) misses on
// edge 6. Sampled between edges from 0.5 ns: task 1 three times, task 2
// four times, then idle. When task 2's step runs first it is started and
// then gives way to task 1 on the same edge.
TEST(ElementBench, EqualPeriodRootsReleasedTogetherRunInTheSameOrder)
{
    std::string results[2];
    for (bool two_first : { false, true }) {
        ChildResult r = in_child([two_first] {
            std::vector<TaskDef> defs{ { 0, 1, 20, 20, 3, 0 }, { 0, 2, 20, 6, 4, 0 } };
            if (two_first)
                std::swap(defs[0], defs[1]);
            Element e(1, defs, {}, false, true);
            std::ostringstream util;
            e.perf->set_logFile(&util);
            std::ostringstream samples;
            sc_start(500, SC_PS);
            for (int k = 0; k < 9; ++k) {
                samples << e.taskID.read();
                sc_start(1, SC_NS);
            }
            const bool gave_way = e.pe_log.str().find("(preempt) -> task(2,0)") != std::string::npos;
            e.perf->update_counts();
            std::cout << (gave_way ? "gave way|" : "|") << samples.str() << ",busy="
                      << e.perf->pe_DB[0].count << ",misses=" << e.perf->get_DeadlineMiss(0)
                      << e.app_log.str();
        });
        EXPECT_EQ(r.out, std::string(two_first ? "gave way|" : "|") + "111222200,busy=7,misses=1"
                             + app_header + "\n      6 ns (!) Task(2,0) has missed its deadline"
                               "\n      7 ns     Task graph app0 (AppID 0) completed.")
            << "task 2 constructed first: " << two_first;
        results[two_first] = r.out.substr(r.out.find('|'));
    }
    EXPECT_EQ(results[0], results[1]);
}

} // namespace
