// The example platform of examples/: four elements (GPP0, GPP0, ASIC0,
// ASIC0) on a bus and on a 2x2 mesh, the applications mp3 and gsm.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program/program_runner.h"

namespace {

using Args = std::vector<std::string>;

Args example(const std::string& prt, const Args& tail)
{
    Args a{ "-app", "mp3.tg", "gsm.tg", "-rsc", "GPP0.rsc", "ASIC0.rsc", "-cmm", "comm.cmm", "-prt",
            prt };
    a.insert(a.end(), tail.begin(), tail.end());
    return a;
}

size_t count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Derived from the partition: mp3's task 2 on PE#2 (0x200000) receives
// from task 1 on PE#0 at 0x200000 + 2*0x100 + 1; its task 3 on PE#1 from
// task 2 at 0x100000 + 3*0x100 + 2; gsm's task 3 on PE#0 from task 1 on
// PE#3 at 0 + 1*0x10000 + 3*0x100 + 1; gsm's tasks 1 and 2 share PE#3.
const std::string memory_map = "\nTask memory map for iteration: 0\n" + std::string(37, '-') +
                               "\n   PE#0:"
                               "\n   Task(  1,mp3.tg) : "
                               "\n   Task(  3,gsm.tg) : 0x10301"
                               "\n"
                               "\n   PE#1:"
                               "\n   Task(  3,mp3.tg) : 0x100302"
                               "\n"
                               "\n   PE#2:"
                               "\n   Task(  2,mp3.tg) : 0x200201"
                               "\n"
                               "\n   PE#3:"
                               "\n   Task(  1,gsm.tg) : "
                               "\n   Task(  2,gsm.tg) : "
                               "\n";

class ExampleRun : public ::testing::TestWithParam<const char*> {};

// Both topologies run the configured architecture to the end: every data
// transfer arrives, both task graphs complete well within their deadlines
// (0.1 and 0.2 ms) and the run ends with status 0.
TEST_P(ExampleRun, RunsTheConfiguredArchitecture)
{
    TempDir dir;
    copy_examples(dir.path());
    ChildResult r = run_vesk(dir.path(), example(GetParam(), { "ocp.params", "4", "250000" }));
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_NE(r.out.find("\nPlatform Archtecture (PE#0 to PE#3): GPP0(PE#0) GPP0(PE#1) ASIC0(PE#2) "
                         "ASIC0(PE#3) \n"),
              std::string::npos);
    EXPECT_NE(r.out.find(memory_map), std::string::npos) << r.out;
    EXPECT_EQ(dir.read("memory_map.txt"), memory_map);
    const std::string result = dir.read("result.txt");
    EXPECT_EQ(result.substr(0, result.find('\n') + 1),
              "Profile\tTask Count\tPE#0\tPE#1\tPE#2\tPE#3\tET@app#0\tDeadline\tET@app#1\tDeadline"
              "\tTotal ET\tContention\n");
    const std::string row = result.substr(result.find('\n') + 1);
    EXPECT_EQ(row.rfind("0\t6\tGPP0\tGPP0\tASIC0\tASIC0\t", 0), 0u) << row;
    EXPECT_EQ(count(row, "\tMET\t"), 2u) << row;
    EXPECT_EQ(row.find("\t0 s\t"), std::string::npos) << "both graphs complete: " << row;
    // Every transfer is granted and released: mp3 has 2 remote edges per
    // graph iteration, gsm 1.
    const std::string soc = dir.read("soc.log");
    EXPECT_GE(count(soc, "GRANT"), 3u) << soc;
}

INSTANTIATE_TEST_SUITE_P(Topologies, ExampleRun, ::testing::Values("bus.prt", "mesh.prt"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

// All 16 assignments of the two types to the four elements in counting
// order (element 0 the lowest digit). Only 1111 puts ASIC0 everywhere, so
// mp3's task 3 (type 2) can run nowhere and only that iteration is skipped.
TEST(ExampleExploration, RunsEveryAssignmentInCountingOrder)
{
    TempDir dir;
    copy_examples(dir.path());
    ChildResult r = run_vesk(dir.path(), example("bus.prt", { "-itr", "16", "ocp.params", "4", "30000" }));
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_NE(r.out.find("\nSimulated 15 of  16 iterations.\n"), std::string::npos) << r.out;
    EXPECT_EQ(count(r.out, "\n### Skipping iteration. Not possible to map task at all.\n"), 1u);
    const std::string result = dir.read("result.txt");
    size_t pos = result.find('\n') + 1;
    for (unsigned itr = 0; itr < 16; ++itr) {
        std::string row = std::to_string(itr) + "\t6\t";
        for (unsigned d = 0; d < 4; ++d)
            row += ((itr >> d) & 1) ? "ASIC0\t" : "GPP0\t";
        ASSERT_EQ(result.compare(pos, row.size(), row), 0) << "iteration " << itr << ":\n" << result;
        pos = result.find('\n', pos) + 1;
    }
    EXPECT_EQ(pos, result.size());
    EXPECT_NE(result.find("\n15\t6\tASIC0\tASIC0\tASIC0\tASIC0\t0 s\tSKIPPED\t0 s\tSKIPPED\t0 s\t0\n"),
              std::string::npos);
}

} // namespace
