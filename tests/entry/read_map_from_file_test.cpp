// The OCP parameter file reader: token pairs in any line layout, the first
// value of a name kept, a last name without value ignored, warnings for
// pairs the channels do not take as meant.
#include <map>
#include <string>
#include <vector>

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
        // only a whole mark is skipped: a part of one stays in the first name
        LayoutCase{ "PartOfByteOrderMarkKept", "\xEF\xBBthreads i:2\nburstlength i:1\nrespaccept i:1\n",
                    { { "\xEF\xBBthreads", "i:2" }, { "burstlength", "i:1" }, { "respaccept", "i:1" } } },
        LayoutCase{ "BlanksAndTabsAtLineEnds", "threads i:2 \t\nburstlength i:1\t\nrespaccept i:1  \n",
                    three },
        LayoutCase{ "EmptyFile", "", {} },
        LayoutCase{ "OnlyWhiteSpace", " \n\t\n", {} }),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

struct WarningCase {
    const char* name;
    const char* text;
    std::vector<std::string> warnings; // the text after "<path>: " of each line, in order
    ParamMap expected;
};

void PrintTo(const WarningCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadMapWarning : public ::testing::TestWithParam<WarningCase> {};

// Pairs that the channels do not take as meant draw one warning line each,
// naming the file, the word and its value, in file order; the map is filled
// as before. Names the channels do not know (addr_wdth) and values of the
// typed form with another separator (i=2) draw none.
TEST_P(ReadMapWarning, WarnsInFileOrderAndFillsTheMap)
{
    TempDir dir;
    dir.write("ocp", GetParam().text);
    const std::string path = dir.file("ocp");
    std::string expected_out;
    for (const std::string& w : GetParam().warnings)
        expected_out += "\n*** Warning in OCP parameter file " + path + ": " + w + "\n";
    ParamMap map;
    testing::internal::CaptureStdout();
    vesk_macros::read_map_from_file(path, map);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected_out);
    EXPECT_EQ(map, GetParam().expected);
}

std::string not_taken(const std::string& value, const std::string& name)
{
    return "the value \"" + value + "\" of " + name +
           " is not taken; a value is written i:<decimal number from 0 to 4294967295>.";
}

std::string value_as_name(const std::string& value, const std::string& next)
{
    return "a value, \"" + value + "\", stands where a parameter name is expected (" + next +
           "); a word before it is missing or extra.";
}

std::string other_case(const std::string& name, const std::string& value, const std::string& known)
{
    return "the name \"" + name + "\" (" + value + ") differs from the parameter " + known +
           " only in letter case and is ignored.";
}

INSTANTIATE_TEST_SUITE_P(
    Warnings, ReadMapWarning,
    ::testing::Values(
        // "threads 2" used to be dropped without a word; the run then failed
        // much later on the first transfer of application 1.
        WarningCase{ "NumberValueWithoutType", "addr_wdth 32\nthreads 2\n",
                     { not_taken("2", "threads") },
                     { { "addr_wdth", "32" }, { "threads", "2" } } },
        WarningCase{ "FlagValueWithoutType", "datahandshake 1\nburstlength i=1\n",
                     { not_taken("1", "datahandshake") },
                     { { "burstlength", "i=1" }, { "datahandshake", "1" } } },
        WarningCase{ "ValueBeyond32Bits", "data_wdth i:4294967296\n",
                     { not_taken("i:4294967296", "data_wdth") },
                     { { "data_wdth", "i:4294967296" } } },
        // A later pair of a name is checked too, though the first one holds.
        WarningCase{ "RepeatedNameChecked", "threads i:2\nthreads two\n",
                     { not_taken("two", "threads") }, { { "threads", "i:2" } } },
        // The three words of a comment line shift every later pair by one.
        WarningCase{ "CommentLineShiftsThePairs", "# OCP set-up\nthreads i:2\nburstlength i:1\n",
                     { value_as_name("i:2", "followed by \"burstlength\""),
                       value_as_name("i:1", "at the end of the file") },
                     { { "#", "OCP" }, { "i:2", "burstlength" }, { "set-up", "threads" } } },
        WarningCase{ "NameInOtherCase", "Threads i:2\nBURSTLENGTH i:1\nrespAccept",
                     { other_case("Threads", "value \"i:2\"", "threads"),
                       other_case("BURSTLENGTH", "value \"i:1\"", "burstlength"),
                       other_case("respAccept", "at the end of the file", "respaccept") },
                     { { "BURSTLENGTH", "i:1" }, { "Threads", "i:2" } } },
        // a known parameter left without its value keeps its default
        WarningCase{ "KnownNameWithoutValue", "threads i:2\nrespaccept",
                     { "the parameter respaccept at the end of the file has no value and is ignored." },
                     { { "threads", "i:2" } } },
        WarningCase{ "MixedInFileOrder", "Addr_Wdth i:32\nRespAccept i:1\nthreads i:2 mthreadbusy on\n",
                     { other_case("RespAccept", "value \"i:1\"", "respaccept"),
                       not_taken("on", "mthreadbusy") },
                     { { "Addr_Wdth", "i:32" }, { "RespAccept", "i:1" }, { "mthreadbusy", "on" },
                       { "threads", "i:2" } } }),
    [](const ::testing::TestParamInfo<WarningCase>& info) { return std::string(info.param.name); });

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
