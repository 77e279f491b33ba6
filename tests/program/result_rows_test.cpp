// Result rows derived by hand for fixed execution times (timing penalty 1,
// so every job takes its best case): one element runs a chain, the other a
// task that cannot meet its deadline.
#include <string>
#include <vector>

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

// A chain of 3 and 9 cycles with period 10 completes on edge 12, after its
// release points; the kernel steps the tasks in the order of their numbers.
// Numbered source first or sink first, both tasks are released again on
// edge 13, so the graph completes at 12, 25, 38, ... either way, and the
// second application (5 cycles, period and deadline 100, less urgent under
// RM) gets the same edges: the two runs write the same rows and logs.
TEST(ResultRows, ChainNumberedEitherWayGivesTheSameRows)
{
    const char* const rsc = "@GPP0 {\n#price\n  0  0  1000\n#---\n# type  version  exec  power  executable\n"
                            "  0  0  3  1  1\n  1  0  9  1  1\n  2  0  5  1  1\n}\n";
    const char* const lone = "HYPERPERIOD 0.0001\nTOLERABLE_TIMING_PENALTY 1\n"
                             "TASK: (0 0) TTYPE: 2 EPST: 0 DTYPE: HARD DEADLINE: 0.0001\n";
    const char* const prt = "result_file = \"result.txt\"\napp_logfile = \"app.log\"\n"
                            "MODULE {\n  peID = 0\n  address = 0x000000 : 0x0FFFFF\n  processor = 0\n"
                            "  synchronizer = 0\n  resource_allocator = 0\n  scheduler = 0\n  monitor = no\n}\n"
                            "MODULE {\n  soc_comm_topology = 0\n  soc_allocator = 0, 1\n}\n"
                            "APPLICATION {\n  NAME: \"chain\"\n  TASK: 1, 0\n  TASK: 2, 0\n}\n"
                            "APPLICATION {\n  NAME: \"lone\"\n  TASK: 1, 0\n}\n";
    std::string rows[2], logs[2];
    for (int sink_first = 0; sink_first < 2; ++sink_first) {
        const std::string source = sink_first ? "1" : "0", sink = sink_first ? "0" : "1";
        const std::string chain = "HYPERPERIOD 0.00001\nTOLERABLE_TIMING_PENALTY 1\n"
                                  "TASK: (0 " + source + ") TTYPE: 0 EPST: 0 DTYPE: HARD DEADLINE: 0.0001\n"
                                  "TASK: (0 " + sink + ") TTYPE: 1 EPST: 0 DTYPE: HARD DEADLINE: 0.0001\n"
                                  "EDGE: (0 " + source + ") --> (0 " + sink + ") ETYPE: 0\n";
        TempDir dir;
        copy_platform(dir.path());
        dir.write("GPP0.rsc", rsc);
        dir.write("chain.tg", chain);
        dir.write("lone.tg", lone);
        dir.write("one.prt", prt);
        ChildResult r = run_vesk(dir.path(), { "-app", "chain.tg", "lone.tg", "-rsc", "GPP0.rsc", "-cmm",
                                               "comm.cmm", "-prt", "one.prt", "ocp.params", "1", "100" });
        EXPECT_EQ(r.exit_code, 0) << r.out;
        rows[sink_first] = dir.read("result.txt");
        logs[sink_first] = dir.read("app.log");
    }
    EXPECT_EQ(rows[0], rows[1]);
    EXPECT_EQ(logs[0], logs[1]);
    EXPECT_NE(logs[0].find("\n     12 ns     Task graph chain.tg (AppID 0) completed."
                           "\n     25 ns     Task graph chain.tg (AppID 0) completed."
                           "\n     38 ns     Task graph chain.tg (AppID 0) completed."),
              std::string::npos)
        << logs[0];
    // the lone task runs only on the edge between two graph iterations (12,
    // 25, ...) and steps on 13, 26, 39, 52 and 65: 5 cycles by edge 65
    EXPECT_EQ(rows[0].substr(rows[0].find('\n') + 1), "0\t3\tGPP0\t12 ns\tMET\t65 ns\tMET\t65 ns\t0\n");
}

// The Deadline column of each application: MET only for a graph that
// completed without a miss, MISS for any miss, INCOMPLETE for a graph that
// did not complete in an iteration that ran, SKIPPED for every application
// of an iteration that did not run. Execution times are unchanged ("0 s"
// for a graph that did not complete).
struct VerdictCase {
    const char* name;
    const char* pe0_processor;   // processor of PE#0 in the configuration
    std::vector<std::string> itr;   // the -itr words, if any
    const char* sim_ns;
    int exit_code;
    const char* rows;   // the result file without its header
};

void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.name; }

class ResultVerdicts : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(ResultVerdicts, DeadlineColumn)
{
    const VerdictCase c = GetParam();
    std::string prt = two_elements;
    prt.replace(prt.find("processor = 0"), 13, std::string("processor = ") + c.pe0_processor);
    TempDir dir;
    copy_platform(dir.path());
    dir.write("chain.tg", chain_tg);
    dir.write("late.tg", late_tg);
    dir.write("two.prt", prt);
    std::vector<std::string> args = { "-app", "chain.tg", "late.tg", "-rsc", "GPP0.rsc", "ASIC0.rsc",
                                      "-cmm", "comm.cmm", "-prt", "two.prt" };
    args.insert(args.end(), c.itr.begin(), c.itr.end());
    args.insert(args.end(), { "ocp.params", "2", c.sim_ns });
    ChildResult r = run_vesk(dir.path(), args);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.out;
    EXPECT_EQ(dir.read("result.txt"),
              std::string("Profile\tTask Count\tPE#0\tPE#1\tET@app#0\tDeadline\tET@app#1\tDeadline\tTotal "
                          "ET\tContention\n")
                  + c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ResultVerdicts,
    ::testing::Values(
        // the chain ends at 5000 + 12500 + 7500 = 25 us within its deadline;
        // the lone task misses on edge 10000 and ends on 12500
        VerdictCase{ "CompletedAndMissed", "0", {}, "50000", 0,
                     "0\t4\tGPP0\tGPP0\t25 us\tMET\t12500 ns\tMISS\t25 us\t0\n" },
        // 10001 ns: the chain has not completed; the lone task has missed on
        // edge 10000 but not ended
        VerdictCase{ "ShorterThanTheApplications", "0", {}, "10001", 0,
                     "0\t4\tGPP0\tGPP0\t0 s\tINCOMPLETE\t0 s\tMISS\t0 s\t0\n" },
        // no time at all: nothing completes, nothing misses
        VerdictCase{ "NoSimulatedTime", "0", {}, "0", 0,
                     "0\t4\tGPP0\tGPP0\t0 s\tINCOMPLETE\t0 s\tINCOMPLETE\t0 s\t0\n" },
        // the chain's type-2 task cannot run on ASIC0: the run is skipped
        VerdictCase{ "SkippedUserDrivenRun", "1", {}, "50000", 1,
                     "0\t4\tASIC0\tGPP0\t0 s\tSKIPPED\t0 s\tSKIPPED\t0 s\t0\n" },
        // exploration of the four assignments: only the last (ASIC0 on both
        // elements) leaves the type-2 task nowhere to run. In 1 it moves to
        // PE#1 and runs (7500) after the lone task (12500, 24 more for the
        // I/O task receiving the chain's 16 words): 12524 + 7500 = 20024; in
        // 2 the lone task takes 5000 on ASIC0 and meets its deadline
        VerdictCase{ "SkippedExplorationIteration", "0", { "-itr", "4" }, "50000", 0,
                     "0\t4\tGPP0\tGPP0\t25 us\tMET\t12500 ns\tMISS\t25 us\t0\n"
                     "1\t4\tASIC0\tGPP0\t20024 ns\tMET\t12524 ns\tMISS\t20024 ns\t0\n"
                     "2\t4\tGPP0\tASIC0\t25 us\tMET\t5 us\tMET\t25 us\t0\n"
                     "3\t4\tASIC0\tASIC0\t0 s\tSKIPPED\t0 s\tSKIPPED\t0 s\t0\n" }),
    [](const ::testing::TestParamInfo<VerdictCase>& i) { return std::string(i.param.name); });

} // namespace
