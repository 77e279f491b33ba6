// The OCP parameter file reader: token pairs in any line layout, the first
// value of a name kept, a last name without value ignored.
#include <map>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "extension/vesk_macros.h"
#include "support/child_run.h"

namespace {

using ParamMap = std::map<std::string, std::string>;

struct LayoutCase {
    const char* name;
    const char* text;
    ParamMap expected;
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadMapLayout : public ::testing::TestWithParam<LayoutCase> {};

// Tokens are separated by any white space, so line structure does not matter.
TEST_P(ReadMapLayout, GivesTheExpectedMap)
{
    TempDir dir;
    dir.write("ocp", GetParam().text);
    ParamMap map;
    vesk_macros().read_map_from_file(dir.file("ocp"), map);
    EXPECT_EQ(map, GetParam().expected);
}

const ParamMap three{ { "burstlength", "i:1" }, { "respaccept", "i:1" }, { "threads", "i:2" } };

INSTANTIATE_TEST_SUITE_P(
    Layouts, ReadMapLayout,
    ::testing::Values(
        LayoutCase{ "OnePairPerLine", "threads i:2\nburstlength i:1\nrespaccept i:1\n", three },
        LayoutCase{ "AllPairsOnOneLine", "threads i:2 burstlength\ti:1   respaccept i:1", three },
        LayoutCase{ "NameAndValueOnDifferentLines",
                    "threads\ni:2\n\nburstlength\n  i:1\nrespaccept\r\ni:1\r\n", three },
        // The second "threads" does not change the first one's value.
        LayoutCase{ "DuplicateNameKeepsFirst", "threads i:2\nthreads i:8\nburstlength i:1\n"
                                               "respaccept i:1\n", three },
        // "respaccept" has no value and is dropped.
        LayoutCase{ "TrailingNameIgnored", "threads i:2\nburstlength i:1\nrespaccept",
                    { { "burstlength", "i:1" }, { "threads", "i:2" } } },
        // CR is white space like LF; a byte-order mark was read as part of
        // the first name, which was then unknown
        LayoutCase{ "CarriageReturnLineEnds", "threads i:2\rburstlength i:1\rrespaccept i:1\r", three },
        LayoutCase{ "ByteOrderMark", "\xEF\xBB\xBFthreads i:2\nburstlength i:1\nrespaccept i:1\n", three },
        LayoutCase{ "BlanksAndTabsAtLineEnds", "threads i:2 \t\nburstlength i:1\t\nrespaccept i:1  \n",
                    three },
        LayoutCase{ "EmptyFile", "", {} },
        LayoutCase{ "OnlyWhiteSpace", " \n\t\n", {} }),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// Pairs are added to what the map already holds; a name already there keeps
// its value.
TEST(ReadMapFromFile, KeepsEntriesAlreadyInTheMap)
{
    TempDir dir;
    dir.write("ocp", "threads i:4\ndata_wdth i:32\n");
    ParamMap map{ { "threads", "i:1" } };
    vesk_macros().read_map_from_file(dir.file("ocp"), map);
    EXPECT_EQ(map, (ParamMap{ { "data_wdth", "i:32" }, { "threads", "i:1" } }));
}

// A file that cannot be opened ends the run with its message and status 1;
// so does a directory, which opens but cannot be read (not an empty map).
TEST(ReadMapFromFile, UnopenableFileEndsTheRun)
{
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0700), 0);
    for (const std::string& path : { dir.file("missing"), dir.file("sub") }) {
        ChildResult r = run_child([&] {
            ParamMap map;
            vesk_macros().read_map_from_file(path, map);
        });
        EXPECT_EQ(r.exit_code, 1) << path;
        EXPECT_EQ(r.out, "\n*** Error in vesk_macros::read_map_from_file(): Cannot open " + path + "\n");
    }
}

} // namespace
