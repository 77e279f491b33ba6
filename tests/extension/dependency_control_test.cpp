#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <systemc>

#include "extension/dependency_control.h"
#include "rtos/rtos_types.h"
#include "support/child_run.h"

namespace {

using sc_core::SC_NS;
using sc_core::sc_time;

// One application: tasks 1 to maxID defined, edges as (predecessor, successor).
dm_type graph(const char* name, unsigned maxID, std::vector<std::pair<unsigned, unsigned>> edges)
{
    dm_type dm;
    std::memset(&dm, 0, sizeof dm);
    std::strncpy(dm.name, name, sizeof dm.name - 1);
    dm.maxID = maxID;
    for (unsigned i = 1; i <= maxID; ++i)
        dm.task[i] = true;
    for (auto& e : edges)
        dm.matrix[e.second][e.first] = 1;
    return dm;
}

const unsigned A = make_pincode(1, 0);
const unsigned B = make_pincode(2, 0);

// No edge into a task: it waits for nothing.
TEST(DependencyControl, TaskWithoutPredecessorIsNotMasked)
{
    dm_type dm = graph("g", 2, { { 1, 2 } });
    dependency_control dc(&dm, 1, false, nullptr);
    EXPECT_FALSE(dc.mask(A));
    EXPECT_TRUE(dc.mask(B));
}

// A->B on one element: A's finish with the element's list clears M[B][A] and
// A's flag; B's finish then completes the graph: one line, time recorded.
TEST(DependencyControl, ChainOnOneElementCompletesAtTheLastFinish)
{
    ChildResult r = run_child([] {
        dm_type dm = graph("chain", 2, { { 1, 2 } });
        dependency_control dc(&dm, 1, true, nullptr);
        std::vector<unsigned> element{ A, B };
        sc_core::sc_start(sc_time(7, SC_NS));
        dc.finish(A, &element);
        if (dc.mask(B) || dc.dm_list[0].task[1] != false || dc.dm_list[0].task[2] != true)
            std::cout << "[A's finish]";
        std::cout << "[before]";
        dc.finish(B, &element);
        std::cout << "[after]";
        if (dc.get_exec_time(0) != sc_time(7, SC_NS))
            std::cout << "[exec time " << dc.get_exec_time(0) << "]";
        // Completion restores the pristine record for the next graph iteration.
        if (!dc.mask(B) || !dc.dm_list[0].task[1])
            std::cout << "[not restored]";
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "[before]\n      7 ns     Task graph chain (AppID 0) completed.[after]");
}

// A->B across elements: A's element does not list B, so the edge and A's flag
// stay; the pair form on B's element clears them; B's finish completes.
TEST(DependencyControl, ChainAcrossElementsNeedsThePairForm)
{
    dm_type dm = graph("x", 2, { { 1, 2 } });
    dependency_control dc(&dm, 1, false, nullptr);
    std::vector<unsigned> elementA{ A }, elementB{ B };
    dc.finish(A, &elementA);
    EXPECT_TRUE(dc.mask(B));
    EXPECT_TRUE(dc.dm_list[0].task[1]);
    dc.finish(A, B);
    EXPECT_FALSE(dc.mask(B));
    EXPECT_FALSE(dc.dm_list[0].task[1]);
    EXPECT_TRUE(dc.dm_list[0].task[2]);
    dc.finish(B, &elementB);
    // completed and restored
    EXPECT_TRUE(dc.mask(B));
    EXPECT_TRUE(dc.dm_list[0].task[2]);
}

// Listed tasks of another application are left alone.
TEST(DependencyControl, ListFormIgnoresOtherApplications)
{
    dm_type dm[2] = { graph("a0", 2, { { 1, 2 } }), graph("a1", 2, { { 1, 2 } }) };
    dependency_control dc(dm, 2, false, nullptr);
    std::vector<unsigned> element{ make_pincode(2, 1), make_pincode(2, 0) };
    dc.finish(make_pincode(1, 1), &element);
    EXPECT_FALSE(dc.mask(make_pincode(2, 1)));
    EXPECT_TRUE(dc.mask(make_pincode(2, 0)));
}

// A graph completing twice in one iteration: the list form keeps the first
// time (3 ns), the pair form the latest (8 ns).
TEST(DependencyControl, ListFormKeepsFirstCompletionPairFormTheLatest)
{
    ChildResult r = run_child([] {
        dm_type dm[2] = { graph("L", 1, {}), graph("P", 2, { { 1, 2 } }) };
        dependency_control dc(dm, 2, false, nullptr);
        std::vector<unsigned> none;
        auto pair_round = [&] {
            dc.finish(make_pincode(2, 1), &none); // B first: its flag clears
            dc.finish(make_pincode(1, 1), make_pincode(2, 1));
        };
        sc_core::sc_start(sc_time(3, SC_NS));
        dc.finish(make_pincode(1, 0), &none);
        pair_round();
        sc_core::sc_start(sc_time(5, SC_NS));
        dc.finish(make_pincode(1, 0), &none);
        pair_round();
        std::cout << dc.get_exec_time(0) << "|" << dc.get_exec_time(1);
    });
    EXPECT_EQ(r.out, "3 ns|8 ns");
}

// A graph that never completed reports zero time; initialize clears a
// recorded time and restores the edges of an unfinished graph iteration.
TEST(DependencyControl, InitializeRestoresRecordsAndClearsTimes)
{
    dm_type dm = graph("g", 2, { { 1, 2 } });
    dependency_control dc(&dm, 1, false, nullptr);
    EXPECT_EQ(dc.get_exec_time(0), sc_core::SC_ZERO_TIME);
    std::vector<unsigned> element{ A, B };
    dc.finish(A, &element);
    EXPECT_FALSE(dc.mask(B));
    dc.initialize(1);
    EXPECT_TRUE(dc.mask(B));
    EXPECT_TRUE(dc.dm_list[0].task[1]);
}

// The two headers differ: a blank before the colon only in initialize's.
TEST(DependencyControl, LogHeadersAndCompletionLine)
{
    TempDir dir;
    {
        std::ofstream log(dir.file("app.log"));
        dm_type dm = graph("solo", 1, {});
        dependency_control dc(&dm, 1, false, &log);
        std::vector<unsigned> none;
        dc.initialize(4);
        dc.finish(A, &none);
    }
    EXPECT_EQ(dir.read("app.log"), "\nApplication Profile \n\nPlatform Architecture: 0\n"
                                   "\n\nPlatform Architecture : 4\n"
                                   "\n       0 s     Task graph solo (AppID 0) completed.");
}

TEST(DependencyControl, ExecTimeOfUnknownApplicationIsAnError)
{
    ChildResult r = run_child([] {
        dm_type dm = graph("g", 1, {});
        dependency_control dc(&dm, 1, false, nullptr);
        dc.get_exec_time(1);
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "\n*** Error in dependency_control::get_exec_time) : The apllication ID (1) is out"
                     " of range. Number of applications are: 1.\n");
}

// Pincodes decoded from receive addresses reach up to task 255 and
// application 15; anything outside the records ends the run with a clear
// error instead of indexing past them.
struct RangeCase {
    const char* name;
    void (*call)(dependency_control&);
    const char* expected;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class DependencyRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(DependencyRange, OutOfRangeIndexIsAClearError)
{
    const RangeCase& c = GetParam();
    ChildResult r = run_child([&c] {
        dm_type dm = graph("g", 3, { { 1, 2 } });
        dependency_control dc(&dm, 1, false, nullptr);
        c.call(dc);
        std::cout << "[survived]";
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DependencyRange,
    ::testing::Values(
        RangeCase{ "mask_app", [](dependency_control& dc) { dc.mask(make_pincode(1, 15)); },
                   "\n*** Error in dependency_control::mask() : The application ID (15) is out of"
                   " range. Number of applications are: 1.\n" },
        RangeCase{ "mask_task", [](dependency_control& dc) { dc.mask(make_pincode(4, 0)); },
                   "\n*** Error in dependency_control::mask() : The task ID (4) of application (0)"
                   " is out of range. Highest task ID is: 3.\n" },
        RangeCase{ "pair_sender", [](dependency_control& dc) { dc.finish(make_pincode(255, 0), B); },
                   "\n*** Error in dependency_control::finish() : The task ID (255) of application"
                   " (0) is out of range. Highest task ID is: 3.\n" },
        RangeCase{ "pair_receiver",
                   [](dependency_control& dc) { dc.finish(A, make_pincode(200, 0)); },
                   "\n*** Error in dependency_control::finish() : The task ID (200) of application"
                   " (0) is out of range. Highest task ID is: 3.\n" },
        RangeCase{ "list_sender_app",
                   [](dependency_control& dc) {
                       std::vector<unsigned> l{ B };
                       dc.finish(make_pincode(1, 3), &l);
                   },
                   "\n*** Error in dependency_control::finish() : The application ID (3) is out of"
                   " range. Number of applications are: 1.\n" }),
    [](const ::testing::TestParamInfo<RangeCase>& i) { return std::string(i.param.name); });

// A record claiming more task slots than the matrix has is refused at once.
TEST(DependencyControl, HighestTaskBeyondTheMatrixIsAnError)
{
    ChildResult r = run_child([] {
        dm_type dm = graph("g", 1, {});
        dm.maxID = 75;
        dependency_control dc(&dm, 1, false, nullptr);
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "\n*** Error in dependency_control::dependency_control() : The highest task ID"
                     " (75) of application (0) is out of range. At most 74 is allowed.\n");
}

} // namespace
