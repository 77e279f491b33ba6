// Whole runs of generated platforms (tests/stress/gen_platform.py, fixed
// seeds, timing penalty 1): each must end with status 0 and, run twice, give
// identical output files and screen output.
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program/program_runner.h"

namespace {

std::vector<std::string> words_of(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// A waveform file carries the date of its run.
std::string without_date(const std::string& vcd)
{
    static const std::regex date("\\$date[^$]*\\$end");
    return std::regex_replace(vcd, date, "");
}

void generate(const TempDir& dir, const std::string& seed, bool itr)
{
    std::vector<std::string> args = { "python3",
                                      std::string(VESK_SOURCE_DIR) + "/tests/stress/gen_platform.py",
                                      dir.path(), seed, "--det", "--quiet" };
    if (itr)
        args.push_back("--itr");
    ChildResult g = run_program(dir.path(), "/usr/bin/env", args);
    ASSERT_EQ(g.exit_code, 0) << g.out;
}

struct Generated {
    const char* seed;
    bool itr;
};

class GeneratedPlatform : public ::testing::TestWithParam<Generated> {};

// Seed 1: five elements on a mesh of span 1; seed 6: three elements on a bus
// with refused requests; seed 20: an exploration of four assignments, one of
// them skipped.
TEST_P(GeneratedPlatform, RunsToTheEndAndRepeatsExactly)
{
    TempDir first, second;
    generate(first, GetParam().seed, GetParam().itr);
    generate(second, GetParam().seed, GetParam().itr);
    const std::vector<std::string> args = words_of(first.read("args"));
    ASSERT_EQ(args, words_of(second.read("args")));

    ChildResult a = run_vesk(first.path(), args);
    ChildResult b = run_vesk(second.path(), args);
    EXPECT_EQ(a.exit_code, 0) << a.out;
    EXPECT_EQ(b.exit_code, 0);
    EXPECT_EQ(a.out.find("Error"), std::string::npos) << a.out;
    EXPECT_EQ(a.out.find("FATAL"), std::string::npos) << a.out;
    EXPECT_NE(mask_run_times(a.out), "");
    EXPECT_EQ(mask_run_times(a.out), mask_run_times(b.out));

    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(first.path())) {
        const std::string name = entry.path().filename().string();
        ASSERT_TRUE(second.exists(name)) << name;
        if (name.rfind("waveform", 0) == 0)
            EXPECT_EQ(without_date(first.read(name)), without_date(second.read(name))) << name;
        else
            EXPECT_EQ(first.read(name), second.read(name)) << name;
        ++files;
    }
    EXPECT_GT(files, 10);
    EXPECT_NE(first.read("result.txt").find("\n0\t"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedPlatform,
                         ::testing::Values(Generated{ "1", false }, Generated{ "6", false },
                                           Generated{ "20", true }),
                         [](const ::testing::TestParamInfo<Generated>& info) {
                             return std::string("seed") + info.param.seed;
                         });

} // namespace
