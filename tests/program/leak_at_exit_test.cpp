// Whole runs whose simulated time runs out while processes still wait with
// objects they hold: an OCP master waiting for a busy slave thread, and
// transfers that the interconnect adapter handed to a device. The run ends
// as usual, and nothing is left unfreed at exit; in the sanitizer build the
// leak check at exit fails the run otherwise.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program/program_runner.h"

namespace {

struct ExitCase {
    const char* name;
    std::vector<const char*> files; // from tests/program/leak_platform
    std::vector<std::string> args;
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class LeakAtExit : public ::testing::TestWithParam<ExitCase> {};

// The leak check runs whatever the caller's sanitizer options say; with the
// fast unwinder the adapter's queues are not reported.
void leak_check_options()
{
    unsetenv("SC_COPYRIGHT_MESSAGE");
    const char* given = std::getenv("ASAN_OPTIONS");
    std::string options = given ? given : "";
    options += (options.empty() ? "" : ":");
    options += "detect_leaks=1:fast_unwind_on_malloc=0";
    setenv("ASAN_OPTIONS", options.c_str(), 1);
}

// Exit 0 and the result row written: the run completed and its exit found
// nothing left behind.
TEST_P(LeakAtExit, RunEndsWithNothingLeftHeld)
{
    const ExitCase& c = GetParam();
    TempDir dir;
    for (const char* name : c.files) {
        std::ifstream in(std::string(VESK_SOURCE_DIR) + "/tests/program/leak_platform/" + name);
        ASSERT_TRUE(in) << name;
        std::ostringstream text;
        text << in.rdbuf();
        dir.write(name, text.str());
    }
    ChildResult r = run_program(dir.path(), VESK_BINARY, c.args, leak_check_options);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_code, 0) << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
    std::istringstream result(dir.read("result.txt"));
    std::string line;
    unsigned rows = 0;
    while (std::getline(result, line))
        ++rows;
    EXPECT_EQ(rows, 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, LeakAtExit,
    ::testing::Values(
        // Three applications on two elements with OCP thread busy signals, a
        // mesh of one node per row, 1431 ns: the drawn execution times vary
        // from run to run, so the row does.
        ExitCase{ "ThreeApplicationsOnAMesh",
                  { "appa.tg", "appb.tg", "appc.tg", "ASIC0.rsc", "FPGA1.rsc", "comm.cmm",
                    "arch.prt", "ocp.params" },
                  { "-app", "appa.tg", "appb.tg", "appc.tg", "-rsc", "ASIC0.rsc", "FPGA1.rsc",
                    "-cmm", "comm.cmm", "-prt", "arch.prt", "ocp.params", "2", "1431" } },
        // Best-case times: fork's first task on PE#0 sends 20 words to each
        // of its two tasks on PE#1, where busy (period 0) keeps pausing the
        // I/O task. At 53 ns the interconnect's OCP master still holds the
        // first transfer and waits for PE#1's busy slave thread; the second
        // waits at PE#1's adapter.
        ExitCase{ "TwoTransfersUnderWayOnABus",
                  { "busy.tg", "fork.tg", "GPP0.rsc", "words.cmm", "fork.prt", "fork.params" },
                  { "-app", "busy.tg", "fork.tg", "-rsc", "GPP0.rsc", "-cmm", "words.cmm", "-prt",
                    "fork.prt", "fork.params", "2", "53" } }),
    [](const ::testing::TestParamInfo<ExitCase>& i) { return std::string(i.param.name); });

} // namespace
