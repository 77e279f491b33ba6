// Whole runs in which a task of priority 0 (an application of period 0
// under rate-monotonic scheduling) keeps preempting the I/O task of its
// element while transfers arrive: every run completes, and in the element
// log every piece of the I/O task's work (a RUN of it) ends with exactly
// one "IO task finished".
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program/program_runner.h"

namespace {

// Two elements, rate-monotonic, every element traced into pe.log; the
// interconnect block and the partition follow.
const char* const two_traced_elements = R"(pe_logfile = "pe.log"
result_file = "result.txt"
pe_screen_dump = yes
MODULE {
  peID = 0
  address = 0x000000 : 0x0FFFFF
  processor = 0
  synchronizer = 0
  resource_allocator = 0
  scheduler = 0
  monitor = yes
}
MODULE {
  peID = 1
  address = 0x100000 : 0x1FFFFF
  processor = 0
  synchronizer = 0
  resource_allocator = 0
  scheduler = 0
  monitor = yes
}
)";

const char* const ocp_params = "threads i:4\ndata_wdth i:32\naddr_wdth i:32\nburstlength i:1\n"
                               "burstprecise i:1\nreqdata_together i:1\nrespaccept i:1\n"
                               "writeresp_enable i:0\n";

// Walks the I/O task's commands and finishes of every element in the log:
// a RUN opens a piece, PAUSE and RESUME move the running piece to the paused
// ones and back, a finish ends the running piece, or a paused one when none
// runs and the last PAUSE came on the finish's instant (the piece was paused
// on the instant of its finish: the scheduler drops its entry and the task
// that took over goes on). Returns the first fault, or "" when every finish
// ended a piece and, at the end, the open pieces are the running one (if
// any) and the paused ones.
std::string piece_fault(const std::string& log)
{
    static const std::regex run_re("PE#(\\d+): scheduler \\((fetch data from SLAVE|fetch response "
                                   "data from MASTER|start request|start response)\\) -> task\\(IO\\)");
    static const std::regex pause_re("PE#(\\d+): scheduler \\(preempt\\) -> task\\(IO\\)");
    static const std::regex resume_re("PE#(\\d+): scheduler \\(resume\\) -> task\\(IO\\)");
    static const std::regex finish_re("PE#(\\d+): task\\(IO\\) \\(IO task finished\\) -> scheduler");
    struct pieces {
        int open = 0;
        bool running = false;
        int paused = 0;
        int finished = 0;
        std::string pause_time;   // the time field of the last PAUSE
    };
    std::vector<pieces> pe(16);
    std::istringstream in(log);
    std::string line;
    std::smatch m;
    for (unsigned n = 1; std::getline(in, line); ++n) {
        const std::string at = "line " + std::to_string(n) + ": ";
        if (std::regex_search(line, m, run_re)) {
            pieces& p = pe.at(std::stoul(m[1]));
            if (p.running)
                return at + "a RUN while a piece runs";
            ++p.open;
            p.running = true;
        } else if (std::regex_search(line, m, pause_re)) {
            pieces& p = pe.at(std::stoul(m[1]));
            if (!p.running)
                return at + "a PAUSE while no piece runs";
            p.running = false;
            ++p.paused;
            p.pause_time = line.substr(0, 10);
        } else if (std::regex_search(line, m, resume_re)) {
            pieces& p = pe.at(std::stoul(m[1]));
            if (p.running || p.paused == 0)
                return at + "a RESUME without a paused piece";
            p.running = true;
            --p.paused;
        } else if (std::regex_search(line, m, finish_re)) {
            pieces& p = pe.at(std::stoul(m[1]));
            if (p.running)
                p.running = false;
            else if (p.paused != 0 && p.pause_time == line.substr(0, 10))
                --p.paused;
            else
                return at + "a finish while no piece runs";
            --p.open;
            ++p.finished;
        }
    }
    for (size_t i = 0; i < pe.size(); ++i)
        if (pe[i].open != int(pe[i].running) + pe[i].paused)
            return "PE#" + std::to_string(i) + ": " + std::to_string(pe[i].open) + " pieces open";
    int finished = 0;
    for (const pieces& p : pe)
        finished += p.finished;
    return finished == 0 ? "no piece finished" : "";
}

struct PreemptionCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files; // besides the configuration's head
                                                            // (and ocp.params, unless given)
    std::string topology_and_partition;
    std::vector<std::string> args;
    std::string result_row;
};

void PrintTo(const PreemptionCase& c, std::ostream* os) { *os << c.name; }

class IoPreemption : public ::testing::TestWithParam<PreemptionCase> {};

TEST_P(IoPreemption, RunCompletesWithOneFinishPerPiece)
{
    const PreemptionCase& c = GetParam();
    TempDir dir;
    dir.write("ocp.params", ocp_params);
    for (const auto& f : c.files)
        dir.write(f.first, f.second);
    dir.write("arch.prt", std::string(two_traced_elements) + c.topology_and_partition);
    ChildResult r = run_vesk(dir.path(), c.args);
    EXPECT_EQ(r.exit_code, 0) << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
    EXPECT_EQ(r.out.find("*** Error in io_task"), std::string::npos);
    const std::string result = dir.read("result.txt");
    EXPECT_EQ(result.substr(result.find('\n') + 1), c.result_row);
    EXPECT_EQ(piece_fault(dir.read("pe.log")), "");
}

// A chain a: task 0 (1000 cycles) on PE#0 sends w words (edge type 0) to
// task 1 (500 cycles) on PE#1, which sends 3 words to task 2 (1000 cycles)
// on PE#0; deadline 5 us. Application z, of period 0 and one task of one
// cycle, runs on PE#1 at priority 0 and takes every other cycle there: it
// preempts PE#1's I/O task while it fetches the words, and task 1 runs at
// half speed, so a completes after about 1000 + 2 * 500 + 1000 cycles and
// the transfers.
const char* const gpp1 = "@GPP1 {\n#price\n  0  0  1000\n"
                         "# type  version  exec  power  executable\n"
                         "  0  0  1000  12  1\n  1  0  1  12  1\n  2  0  500  12  1\n}\n";
const char* const chain = "HYPERPERIOD 0.005\nTOLERABLE_TIMING_PENALTY 1\n"
                          "TASK: (0 0) TTYPE: 0 EPST: 0 DTYPE: HARD DEADLINE: 0.005\n"
                          "TASK: (0 1) TTYPE: 2 EPST: 0 DTYPE: HARD DEADLINE: 0.005\n"
                          "TASK: (0 2) TTYPE: 0 EPST: 0 DTYPE: HARD DEADLINE: 0.005\n"
                          "EDGE: (0 0) --> (0 1) ETYPE: 0\n"
                          "EDGE: (0 1) --> (0 2) ETYPE: 1\n";
const char* const period_zero = "HYPERPERIOD 0\nTOLERABLE_TIMING_PENALTY 1\n"
                                "TASK: (0 0) TTYPE: 1 EPST: 0 DTYPE: HARD DEADLINE: 0.001\n";
const char* const chain_on_a_bus = "MODULE {\n  soc_comm_topology = 0\n  soc_allocator = 0, 2\n}\n"
                                   "APPLICATION {\n  NAME: \"a\"\n  TASK: 1, 0\n  TASK: 2, 1\n"
                                   "  TASK: 3, 0\n}\n"
                                   "APPLICATION {\n  NAME: \"z\"\n  TASK: 1, 1\n}\n";
const std::vector<std::string> chain_args{ "-app", "a.tg", "z.tg", "-rsc", "GPP1.rsc", "-cmm",
                                           "comm.cmm", "-prt", "arch.prt", "ocp.params", "2", "4000" };

// A mesh of one node per row: application b's task 0 (4 cycles) on PE#1
// sends 3 words to task 1 and then 1 word to task 2, both on PE#0, every
// 9 cycles, on one OCP thread; application z (period 0, 2 cycles) on PE#0
// preempts PE#0's I/O task. The second transfer's notice must not be taken
// while words of the first are still unread.
const char* const gpp0 = "@GPP0 {\n#price\n  0  0  1000\n"
                         "# type  version  exec  power  executable\n"
                         "  0  0  2  10  1\n  1  0  4  10  1\n  2  0  3  10  1\n  3  0  1  10  1\n}\n";
const char* const fan = "HYPERPERIOD 0.000009\nTOLERABLE_TIMING_PENALTY 1\n"
                        "TASK: (0 0) TTYPE: 1 EPST: 0 DTYPE: HARD DEADLINE: 0.000036\n"
                        "TASK: (0 1) TTYPE: 2 EPST: 0 DTYPE: HARD DEADLINE: 0.000037\n"
                        "TASK: (0 2) TTYPE: 3 EPST: 0 DTYPE: HARD DEADLINE: 0.000029\n"
                        "EDGE: (0 0) --> (0 1) ETYPE: 0\n"
                        "EDGE: (0 0) --> (0 2) ETYPE: 1\n";
const char* const period_zero_two = "HYPERPERIOD 0\nTOLERABLE_TIMING_PENALTY 1\n"
                                    "TASK: (0 0) TTYPE: 0 EPST: 0 DTYPE: HARD DEADLINE: 0.000029\n";

// Two elements on a mesh of one node per row, OCP thread busy signals on:
// a0 (period 15 cycles) sends 3 words from PE#1 to PE#0; a1 (period 0, two
// tasks of 2 and 4 cycles with 1 word between them) stays on PE#0 and keeps
// preempting its I/O task; a2 (period 40) sends 3 words from PE#0 to PE#1
// and 2 words to each of its tasks on PE#0. Every application completes
// within the 273 ns (a2, whose words wait behind a1's preemptions, at
// 258 ns), all past their deadlines.
const char* const gpp0_eight = "@GPP0 {\n#price\n  0  0  1000\n"
                               "# type  version  exec  power  executable\n"
                               "  0  0  2  10  1\n  1  0  4  10  1\n  2  0  2  10  1\n"
                               "  3  0  4  10  1\n  4  0  1  10  1\n  5  0  3  10  1\n"
                               "  6  0  2  10  1\n  7  0  3  10  1\n}\n";
const char* const a0_tg = "HYPERPERIOD 0.000015\nTOLERABLE_TIMING_PENALTY 1\n"
                          "TASK: (0 0) TTYPE: 0 EPST: 0 DTYPE: HARD DEADLINE: 0.000016\n"
                          "TASK: (0 1) TTYPE: 1 EPST: 0 DTYPE: HARD DEADLINE: 0.000016\n"
                          "EDGE: (0 0) --> (0 1) ETYPE: 2\n";
const char* const a1_tg = "HYPERPERIOD 0\nTOLERABLE_TIMING_PENALTY 1\n"
                          "TASK: (0 0) TTYPE: 2 EPST: 0 DTYPE: HARD DEADLINE: 0.000001\n"
                          "TASK: (0 1) TTYPE: 3 EPST: 0 DTYPE: HARD DEADLINE: 0.000001\n"
                          "EDGE: (0 0) --> (0 1) ETYPE: 0\n";
const char* const a2_tg = "HYPERPERIOD 0.00004\nTOLERABLE_TIMING_PENALTY 1\n"
                          "TASK: (0 0) TTYPE: 4 EPST: 0 DTYPE: HARD DEADLINE: 0.000039\n"
                          "TASK: (0 1) TTYPE: 5 EPST: 0 DTYPE: HARD DEADLINE: 0.000039\n"
                          "TASK: (0 2) TTYPE: 6 EPST: 0 DTYPE: HARD DEADLINE: 0.000039\n"
                          "TASK: (0 3) TTYPE: 7 EPST: 0 DTYPE: HARD DEADLINE: 0.000039\n"
                          "EDGE: (0 0) --> (0 1) ETYPE: 2\n"
                          "EDGE: (0 0) --> (0 2) ETYPE: 1\n"
                          "EDGE: (0 0) --> (0 3) ETYPE: 1\n";

// Three applications of period 0, each of two one-cycle tasks and a
// transfer between them: z stays on PE#0 and keeps preempting its I/O task;
// b (1 word) and c (2 words) send from PE#1 to PE#0 on OCP threads 1 and 2,
// so both write-data fetches are paused at once. At 16 ns b's piece is
// paused on the instant of its finish, which must drop b's re-queued entry:
// dropping c's instead leaves c's words unread and c never completes.
const char* const gpp0_one_cycle = "@GPP0 {\n#price\n  0  0  1000\n"
                                   "# type  version  exec  power  executable\n"
                                   "  0  0  1  10  1\n}\n";
const char* const pair_zero = "HYPERPERIOD 0\nTOLERABLE_TIMING_PENALTY 1\n"
                              "TASK: (0 0) TTYPE: 0 EPST: 0 DTYPE: HARD DEADLINE: 0.000001\n"
                              "TASK: (0 1) TTYPE: 0 EPST: 0 DTYPE: HARD DEADLINE: 0.000001\n"
                              "EDGE: (0 0) --> (0 1) ETYPE: 0\n";
const char* const pair_one = "HYPERPERIOD 0\nTOLERABLE_TIMING_PENALTY 1\n"
                             "TASK: (0 0) TTYPE: 0 EPST: 0 DTYPE: HARD DEADLINE: 0.000001\n"
                             "TASK: (0 1) TTYPE: 0 EPST: 0 DTYPE: HARD DEADLINE: 0.000001\n"
                             "EDGE: (0 0) --> (0 1) ETYPE: 1\n";

INSTANTIATE_TEST_SUITE_P(
    Platforms, IoPreemption,
    ::testing::Values(
        PreemptionCase{ "OneWordOnABus",
                        { { "GPP1.rsc", gpp1 },
                          { "comm.cmm", "@COMM {\n# type  words\n  0  1\n  1  3\n}\n" },
                          { "a.tg", chain },
                          { "z.tg", period_zero } },
                        chain_on_a_bus, chain_args,
                        "0\t4\tGPP1\tGPP1\t3017 ns\tMET\t1 ns\tMET\t3017 ns\t0\n" },
        PreemptionCase{ "EightWordsOnABus",
                        { { "GPP1.rsc", gpp1 },
                          { "comm.cmm", "@COMM {\n# type  words\n  0  8\n  1  3\n}\n" },
                          { "a.tg", chain },
                          { "z.tg", period_zero } },
                        chain_on_a_bus, chain_args,
                        "0\t4\tGPP1\tGPP1\t3039 ns\tMET\t1 ns\tMET\t3039 ns\t0\n" },
        PreemptionCase{ "TwoTransfersOnOneThreadOnAMesh",
                        { { "GPP0.rsc", gpp0 },
                          { "comm.cmm", "@COMM {\n# type  words\n  0  3\n  1  1\n}\n" },
                          { "z.tg", period_zero_two },
                          { "b.tg", fan } },
                        "MODULE {\n  soc_comm_topology = 0\n  soc_allocator = 1, 1\n}\n"
                        "APPLICATION {\n  NAME: \"z\"\n  TASK: 1, 0\n}\n"
                        "APPLICATION {\n  NAME: \"b\"\n  TASK: 1, 1\n  TASK: 2, 0\n  TASK: 3, 0\n}\n",
                        { "-app", "z.tg", "b.tg", "-rsc", "GPP0.rsc", "-cmm", "comm.cmm", "-prt",
                          "arch.prt", "ocp.params", "2", "500" },
                        "0\t4\tGPP0\tGPP0\t2 ns\tMET\t39 ns\tMISS\t39 ns\t0\n" },
        PreemptionCase{ "ThreeApplicationsOnAMeshWithThreadBusy",
                        { { "GPP0.rsc", gpp0_eight },
                          { "comm.cmm", "@COMM {\n# type  words\n  0  1\n  1  2\n  2  3\n}\n" },
                          { "a0.tg", a0_tg },
                          { "a1.tg", a1_tg },
                          { "a2.tg", a2_tg },
                          { "ocp.params", "threads i:4\ndata_wdth i:32\nburstlength i:1\n"
                                          "burstprecise i:1\nreqdata_together i:1\nrespaccept i:1\n"
                                          "writeresp_enable i:0\nmthreadbusy i:1\n" } },
                        "MODULE {\n  soc_comm_topology = 0\n  soc_allocator = 1, 1\n}\n"
                        "APPLICATION {\n  NAME: \"a0\"\n  TASK: 1, 1\n  TASK: 2, 0\n}\n"
                        "APPLICATION {\n  NAME: \"a1\"\n  TASK: 1, 0\n  TASK: 2, 0\n}\n"
                        "APPLICATION {\n  NAME: \"a2\"\n  TASK: 1, 0\n  TASK: 2, 1\n  TASK: 3, 0\n"
                        "  TASK: 4, 0\n}\n",
                        { "-app", "a0.tg", "a1.tg", "a2.tg", "-rsc", "GPP0.rsc", "-cmm", "comm.cmm",
                          "-prt", "arch.prt", "ocp.params", "2", "273" },
                        "0\t8\tGPP0\tGPP0\t55 ns\tMISS\t6 ns\tMISS\t258 ns\tMISS\t258 ns\t0\n" },
        PreemptionCase{ "FinishOfOneOfTwoPausedFetchesOnABus",
                        { { "GPP0.rsc", gpp0_one_cycle },
                          { "comm.cmm", "@COMM {\n# type  words\n  0  1\n  1  2\n}\n" },
                          { "z.tg", pair_one },
                          { "b.tg", pair_zero },
                          { "c.tg", pair_one } },
                        "MODULE {\n  soc_comm_topology = 0\n  soc_allocator = 0, 2\n}\n"
                        "APPLICATION {\n  NAME: \"z\"\n  TASK: 1, 0\n  TASK: 2, 0\n}\n"
                        "APPLICATION {\n  NAME: \"b\"\n  TASK: 1, 1\n  TASK: 2, 0\n}\n"
                        "APPLICATION {\n  NAME: \"c\"\n  TASK: 1, 1\n  TASK: 2, 0\n}\n",
                        { "-app", "z.tg", "b.tg", "c.tg", "-rsc", "GPP0.rsc", "-cmm", "comm.cmm",
                          "-prt", "arch.prt", "ocp.params", "2", "100" },
                        "0\t6\tGPP0\tGPP0\t2 ns\tMISS\t12 ns\tMISS\t21 ns\tMISS\t21 ns\t0\n" }),
    [](const ::testing::TestParamInfo<PreemptionCase>& i) { return std::string(i.param.name); });

} // namespace
