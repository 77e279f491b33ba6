// A task graph that completes inside one task's clock step releases the
// application's other tasks on the next edge, whether their steps run
// before or after the completing step (real synchronizer and dependency
// controller, one element, RM).
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <systemc>

#include "element_bench.h"
#include "support/child_run.h"

namespace {

using namespace sc_core;
using bench::Element;
using bench::TaskDef;

struct ReleaseCase {
    const char* name;
    unsigned source_exec, sink_exec;
    bool source_first;   // the source is constructed (and steps) before the sink
    const char* releases;
};

void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.name; }

class GraphCompletionRelease : public ::testing::TestWithParam<ReleaseCase> {};

// The element's "(ready)" trace lines, as "time task;" in trace order.
std::string releases_of(const std::string& log)
{
    std::string out;
    for (size_t at = log.find("(ready)"); at != std::string::npos; at = log.find("(ready)", at + 1)) {
        size_t line = log.rfind('\n', at) + 1;
        std::string time = log.substr(line, 10);
        time.erase(0, time.find_first_not_of(' '));
        size_t task = log.rfind("task(", at);
        out += time + " " + log.substr(task + 5, 3) + ";";
    }
    return out;
}

// Chain source (task 1) -> sink (task 2), period 10. With 3 + 9 cycles the
// sink ends on edge 12, after both release points at 10: both tasks are
// released on 13, the next points are 13 + 10 = 23 (passed while the graph
// runs to 25), and so on every 13 edges. With 3 + 7 cycles the sink ends
// exactly on the period edge 10: both are released on 11, and the next
// release points move to 21, 11 edges after the missed one.
TEST_P(GraphCompletionRelease, SameEdgesInEitherOrder)
{
    const ReleaseCase c = GetParam();
    ChildResult r = run_child([&c] {
        const TaskDef source{ 0, 1, 10, 100, c.source_exec, 0 };
        const TaskDef sink{ 0, 2, 10, 100, c.sink_exec, 0 };
        std::vector<TaskDef> defs = c.source_first ? std::vector<TaskDef>{ source, sink }
                                                   : std::vector<TaskDef>{ sink, source };
        Element e(1, defs, { { 0, 1, 2 } }, false, true);
        sc_start(40, SC_NS);
        std::cout << "|" << releases_of(e.pe_log.str()) << "|" << e.app_log.str();
    });
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out.substr(r.out.find('|')), c.releases);
}

INSTANTIATE_TEST_SUITE_P(
    Chain, GraphCompletionRelease,
    ::testing::Values(
        ReleaseCase{ "EndsAfterPeriodSourceFirst", 3, 9, true,
                     "|0 s 1,0;0 s 2,0;13 ns 1,0;13 ns 2,0;26 ns 1,0;26 ns 2,0;39 ns 1,0;39 ns 2,0;|"
                     "\nApplication Profile \n\nPlatform Architecture: 0\n"
                     "\n     12 ns     Task graph app0 (AppID 0) completed."
                     "\n     25 ns     Task graph app0 (AppID 0) completed."
                     "\n     38 ns     Task graph app0 (AppID 0) completed." },
        ReleaseCase{ "EndsAfterPeriodSinkFirst", 3, 9, false,
                     "|0 s 2,0;0 s 1,0;13 ns 2,0;13 ns 1,0;26 ns 2,0;26 ns 1,0;39 ns 2,0;39 ns 1,0;|"
                     "\nApplication Profile \n\nPlatform Architecture: 0\n"
                     "\n     12 ns     Task graph app0 (AppID 0) completed."
                     "\n     25 ns     Task graph app0 (AppID 0) completed."
                     "\n     38 ns     Task graph app0 (AppID 0) completed." },
        ReleaseCase{ "EndsOnPeriodEdgeSourceFirst", 3, 7, true,
                     "|0 s 1,0;0 s 2,0;11 ns 1,0;11 ns 2,0;22 ns 1,0;22 ns 2,0;33 ns 1,0;33 ns 2,0;|"
                     "\nApplication Profile \n\nPlatform Architecture: 0\n"
                     "\n     10 ns     Task graph app0 (AppID 0) completed."
                     "\n     21 ns     Task graph app0 (AppID 0) completed."
                     "\n     32 ns     Task graph app0 (AppID 0) completed." },
        ReleaseCase{ "EndsOnPeriodEdgeSinkFirst", 3, 7, false,
                     "|0 s 2,0;0 s 1,0;11 ns 2,0;11 ns 1,0;22 ns 2,0;22 ns 1,0;33 ns 2,0;33 ns 1,0;|"
                     "\nApplication Profile \n\nPlatform Architecture: 0\n"
                     "\n     10 ns     Task graph app0 (AppID 0) completed."
                     "\n     21 ns     Task graph app0 (AppID 0) completed."
                     "\n     32 ns     Task graph app0 (AppID 0) completed." }),
    [](const ::testing::TestParamInfo<ReleaseCase>& i) { return std::string(i.param.name); });

} // namespace
