// Result rows derived by hand for fixed execution times (timing penalty 1,
// so every job takes its best case): one element runs a chain, the other a
// task that cannot meet its deadline.
#include <string>

#include <gtest/gtest.h>

#include "program/program_runner.h"

namespace {

// GPP0 at frequency 200: type 0 takes 1000*1000/200 = 5000 cycles, type 1
// 12500, type 2 7500.
const char* const chain_tg = "HYPERPERIOD 0.1\nTOLERABLE_TIMING_PENALTY 1\n"
                             "TASK: (0 0) TTYPE: 0 EPST: 0 DTYPE: HARD DEADLINE: 0.1\n"
                             "TASK: (0 1) TTYPE: 1 EPST: 0 DTYPE: HARD DEADLINE: 0.1\n"
                             "TASK: (0 2) TTYPE: 2 EPST: 0 DTYPE: HARD DEADLINE: 0.1\n"
                             "EDGE: (0 0) --> (0 1) ETYPE: 0\n"
                             "EDGE: (0 1) --> (0 2) ETYPE: 1\n";
const char* const late_tg = "HYPERPERIOD 0.05\nTOLERABLE_TIMING_PENALTY 1\n"
                            "TASK: (0 0) TTYPE: 1 EPST: 0 DTYPE: HARD DEADLINE: 0.01\n";

const char* const two_elements = R"(result_file = "result.txt"
MODULE {
  peID = 0
  address = 0x000000 : 0x0FFFFF
  processor = 0
  synchronizer = 0
  resource_allocator = 0
  scheduler = 0
  monitor = no
}
MODULE {
  peID = 1
  address = 0x100000 : 0x1FFFFF
  processor = 0
  synchronizer = 0
  resource_allocator = 0
  scheduler = 1
  monitor = no
}
MODULE {
  soc_comm_topology = 0
  soc_allocator = 0, 2
}
APPLICATION {
  NAME: "chain"
  TASK: 1, 0
  TASK: 2, 0
  TASK: 3, 0
}
APPLICATION {
  NAME: "late"
  TASK: 1, 1
}
)";

// The chain is released on edge 0; each task ends its C cycles after its
// predecessor: 5000 + 12500 + 7500 = 25000 ns = 25 us, within the 100 us
// deadline. The lone task (12500 cycles, deadline 10000 cycles) runs from
// edge 0 and ends on edge 12500 after missing its deadline on edge 10000.
// No data cross the bus, so nothing is refused.
TEST(Timing, ChainAndLateTaskGiveTheirRows)
{
    TempDir dir;
    copy_platform(dir.path());
    dir.write("chain.tg", chain_tg);
    dir.write("late.tg", late_tg);
    dir.write("two.prt", two_elements);
    ChildResult r = run_vesk(dir.path(), { "-app", "chain.tg", "late.tg", "-rsc", "GPP0.rsc", "-cmm",
                                           "comm.cmm", "-prt", "two.prt", "ocp.params", "2",
                                           "50000" });
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(dir.read("result.txt"),
              "Profile\tTask Count\tPE#0\tPE#1\tET@app#0\tDeadline\tET@app#1\tDeadline\tTotal "
              "ET\tContention\n"
              "0\t4\tGPP0\tGPP0\t25 us\tMET\t12500 ns\tMISS\t25 us\t0\n");
    EXPECT_NE(r.out.find("\nLoaded application late.tg with 1 tasks. (Deadline: 0.01ms)"),
              std::string::npos);
    EXPECT_NE(r.out.find("\nSoC communication contention: 0\n"), std::string::npos);
}

} // namespace
