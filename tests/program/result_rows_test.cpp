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
TEST(ResultRows, ChainAndLateTaskGiveTheirRows)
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

// Two applications that each send from one element to the other: their
// first tasks (5000 cycles each) end on the same edge, so both adapters ask
// for the one bus on the same edge; one is granted, the other refused once
// and handed the bus at the release. The refused transfer arrives later, so
// its application completes later; both stay far within 100 us.
TEST(ResultRows, SimultaneousTransfersContendForTheBusOnce)
{
    const char* const graph = "HYPERPERIOD 0.1\nTOLERABLE_TIMING_PENALTY 1\n"
                              "TASK: (0 0) TTYPE: 0 EPST: 0 DTYPE: HARD DEADLINE: 0.1\n"
                              "TASK: (0 1) TTYPE: 0 EPST: 0 DTYPE: HARD DEADLINE: 0.1\n"
                              "EDGE: (0 0) --> (0 1) ETYPE: 0\n";
    std::string prt = two_elements;
    prt.replace(prt.find("APPLICATION"), std::string::npos,
                "APPLICATION {\n  NAME: \"a.tg\"\n  TASK: 1, 0\n  TASK: 2, 1\n}\n"
                "APPLICATION {\n  NAME: \"b.tg\"\n  TASK: 1, 1\n  TASK: 2, 0\n}\n");
    prt = "soc_logfile = \"soc.log\"\n" + prt;
    TempDir dir;
    copy_platform(dir.path());
    dir.write("a.tg", graph);
    dir.write("b.tg", graph);
    dir.write("x.prt", prt);
    ChildResult r = run_vesk(dir.path(), { "-app", "a.tg", "b.tg", "-rsc", "GPP0.rsc", "-cmm",
                                           "comm.cmm", "-prt", "x.prt", "ocp.params", "2", "20000" });
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_NE(r.out.find("\nSoC communication contention: 1\n"), std::string::npos) << r.out;
    const std::string soc = dir.read("soc.log");
    size_t grants = 0, refusals = 0;
    for (size_t at = soc.find("GRANT"); at != std::string::npos; at = soc.find("GRANT", at + 1))
        ++grants;
    for (size_t at = soc.find("REFUSE"); at != std::string::npos; at = soc.find("REFUSE", at + 1))
        ++refusals;
    EXPECT_EQ(grants, 1u) << soc << "the refused transfer is handed the bus, not granted anew";
    EXPECT_EQ(refusals, 1u) << soc;

    const std::string result = dir.read("result.txt");
    const std::string row = result.substr(result.find('\n') + 1);
    ASSERT_EQ(row.rfind("0\t4\tGPP0\tGPP0\t", 0), 0u) << row;
    // ET@app#0, verdict, ET@app#1, verdict, total, contention
    std::string fields[6];
    size_t pos = std::string("0\t4\tGPP0\tGPP0\t").size();
    for (std::string& f : fields) {
        size_t end = row.find_first_of("\t\n", pos);
        f = row.substr(pos, end - pos);
        pos = end + 1;
    }
    EXPECT_EQ(fields[1], "MET");
    EXPECT_EQ(fields[3], "MET");
    EXPECT_EQ(fields[5], "1");
    const auto ns = [](const std::string& t) { return std::stoul(t.substr(0, t.find(' '))); };
    ASSERT_NE(fields[0].find(" ns"), std::string::npos) << row;
    ASSERT_NE(fields[2].find(" ns"), std::string::npos) << row;
    // Each graph runs 5000 + 5000 cycles plus its transfer.
    EXPECT_GT(ns(fields[0]), 10000u) << row;
    EXPECT_GT(ns(fields[2]), ns(fields[0])) << "the refused transfer's graph completes later: " << row;
    EXPECT_EQ(fields[4], fields[2]) << "the total is the larger time";
}

} // namespace
