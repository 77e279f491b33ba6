// Whole-program tests of the command line: usage texts, error texts and exit
// statuses, run in a temporary directory holding the test platform.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program/program_runner.h"

namespace {

const std::string usage =
    "Please check the arguments to the executable: \n"
    "\t <executable> -app <path>/mp3.tg <path>/gsm.tg \n"
    "\t -rsc <path>/GPP0.rsc <path>/ASIC0.rsc \n"
    "\t -cmm <path>/COMM.rsc \n"
    "\t -prt <path>/arch.prt \n"
    "\t <path>/ocp \n"
    "\t <num of PE> \n"
    "\t execttime\n";

const std::string itr_usage =
    "Please check the arguments to the executable: \n"
    "\t <executable> -app <path>/mp3.tg <path>/gsm.tg \n"
    "\t -rsc <path>/GPP0.rsc <path>/ASIC0.rsc \n"
    "\t -cmm <path>/COMM.rsc \n"
    "\t -prt <path>/arch.prt \n"
    "\t -itr <count> \n"
    "\t <path>/ocp \n"
    "\t <num of PE> \n"
    "\t execttime\n";

const std::string help =
    "Please check the arguments to the executable: \n"
    "<executable> -app <path>/mp3.tg <path>/gsm.tg \n"
    "\t -rsc <path>/GPP0.rsc <path>/ASIC0.rsc \n"
    "\t -cmm <path>/COMM.rsc \n"
    "\t -prt <path>/arch.prt \n"
    "\t -itr <count> (optional) \n"
    "\t <path>/ocp \n"
    "\t <num of PE> \n"
    "\t execttime\n";

const std::string itr_warn = "Setting the framework for multiple runs!\n";

// The usage text, then the line naming the option word that does not close a
// list of files.
std::string unclosed(const std::string& until, const std::string& files, const std::string& opener)
{
    return usage + "\n*** Error in command line: no \"" + until + "\" follows the " + files +
           " (the words after \"" + opener + "\" up to \"" + until + "\").\n";
}

std::string number_error(const std::string& what, const std::string& word, unsigned minimum)
{
    return "\n*** Error in command line: " + what + " \"" + word +
           "\" is not a decimal number from " + std::to_string(minimum) + " to 4294967295.\n";
}

using Args = std::vector<std::string>;

// The command line up to and including the configuration file.
Args head()
{
    return { "-app", "mp3.tg", "gsm.tg", "-rsc", "GPP0.rsc", "ASIC0.rsc", "-cmm", "comm.cmm",
             "-prt", "arch.prt" };
}

Args with(Args a, const Args& more)
{
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

struct FaultCase {
    const char* name;
    Args args;
    std::string expected; // standard output after the banner
    std::vector<std::pair<std::string, std::string>> files = {}; // written besides the platform files
};

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommandLineFault : public ::testing::TestWithParam<FaultCase> {};

// Every fault of the command line prints its text after the banner and ends
// with status 1 (an error is never reported as success).
TEST_P(CommandLineFault, PrintsItsTextAndExitsWithOne)
{
    TempDir dir;
    copy_platform(dir.path());
    const FaultCase& c = GetParam();
    for (const auto& f : c.files)
        dir.write(f.first, f.second);
    ChildResult r = run_vesk(dir.path(), c.args);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, banner() + c.expected);
}

// One case per step of the command line at which the words can run out or be
// wrong, in the order the words are read.
INSTANTIATE_TEST_SUITE_P(
    Steps, CommandLineFault,
    ::testing::Values(
        FaultCase{ "FirstWordNotApp", { "-rsc", "GPP0.rsc" }, usage },
        FaultCase{ "AppCaseMatters", { "-APP", "mp3.tg" }, usage },
        FaultCase{ "NothingAfterApp", { "-app" }, usage },
        FaultCase{ "EndInTaskGraphList", { "-app", "mp3.tg", "gsm.tg" },
                   unclosed("-rsc", "task-graph files", "-app") },
        FaultCase{ "NothingAfterRsc", { "-app", "mp3.tg", "-rsc" }, usage },
        FaultCase{ "EndInResourceList", { "-app", "mp3.tg", "-rsc", "GPP0.rsc" },
                   unclosed("-cmm", "resource files", "-rsc") },
        FaultCase{ "NothingAfterCmm", { "-app", "mp3.tg", "-rsc", "GPP0.rsc", "-cmm" }, usage },
        FaultCase{ "EndInCommunicationList",
                   { "-app", "mp3.tg", "-rsc", "GPP0.rsc", "-cmm", "comm.cmm" },
                   unclosed("-prt", "communication files", "-cmm") },
        FaultCase{ "NothingAfterPrt",
                   { "-app", "mp3.tg", "-rsc", "GPP0.rsc", "-cmm", "comm.cmm", "-prt" }, usage },
        FaultCase{ "EndAfterConfigurationFile", head(), usage },
        // An option word out of its place is a file name of the list being
        // read: "-cmm" after a task graph belongs to the task-graph list,
        // which "-rsc" never closes (the reader was handed "-cmm" and could
        // not open it).
        FaultCase{ "CmmTakenAsTaskGraph",
                   { "-app", "mp3.tg", "-cmm", "comm.cmm", "-prt", "arch.prt", "ocp.params", "2",
                     "1000" },
                   unclosed("-rsc", "task-graph files", "-app") },
        // The configuration reader's own messages; nothing follows them.
        FaultCase{ "ConfigurationFileMissing",
                   { "-app", "-rsc", "-cmm", "-prt", "nosuch.prt", "ocp.params", "2", "1000" },
                   "\n** Cannot open configuration file: nosuch.prt.\n" },
        FaultCase{ "ConfigurationFileFaulty",
                   { "-app", "-rsc", "-cmm", "-prt", "bad.prt", "ocp.params", "2", "1000" },
                   "\n*** Parsing ERROR(2): Expecting equal sign '='.\n"
                   "Please correct the task graph partition file: bad.prt and run the simulation "
                   "again.\n",
                   { { "bad.prt", "pe_screen_dump = 1\nresult_file \"r.txt\"\n" } } },
        // An output file that cannot be created is an error naming its path.
        FaultCase{ "OutputFileNotCreatable",
                   { "-app", "-rsc", "-cmm", "-prt", "out.prt", "ocp.params", "2", "1000" },
                   "\n*** Error in configuration file: Cannot create the output file "
                   "\"nodir/r.txt\" named by result_file.\n",
                   { { "out.prt", "pe_logfile = \"pe.log\"\nresult_file = \"nodir/r.txt\"\n" } } },
        FaultCase{ "ItrIsLastWord", with(head(), { "-itr" }), itr_usage },
        FaultCase{ "NothingAfterCount", with(head(), { "-itr", "2" }), itr_warn + usage },
        FaultCase{ "OcpFileMissing", with(head(), { "nosuch.params", "2", "1000" }),
                   "\n*** Error in vesk_macros::read_map_from_file(): Cannot open nosuch.params\n" },
        FaultCase{ "NothingAfterOcpFile", with(head(), { "ocp.params" }), usage },
        FaultCase{ "NothingAfterPeCount", with(head(), { "ocp.params", "2" }), usage },
        FaultCase{ "ItrNothingAfterPeCount", with(head(), { "-itr", "2", "ocp.params", "2" }),
                   itr_warn + usage }),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// The whole command line is checked before any file is read. A missing
// option word used to hand the next list's files, or the OCP parameter file,
// to the wrong reader, whose error then blamed that file's layout; a wrong
// word after the configuration file was found only after every file had
// been read, so a faulty file hid it.
INSTANTIATE_TEST_SUITE_P(
    CheckedBeforeFiles, CommandLineFault,
    ::testing::Values(
        FaultCase{ "MissingPrt",
                   { "-app", "mp3.tg", "gsm.tg", "-rsc", "GPP0.rsc", "ASIC0.rsc", "-cmm", "comm.cmm",
                     "ocp.params", "2", "1000" },
                   unclosed("-prt", "communication files", "-cmm") },
        FaultCase{ "MissingCmm",
                   { "-app", "mp3.tg", "-rsc", "GPP0.rsc", "-prt", "arch.prt", "ocp.params", "2",
                     "1000" },
                   unclosed("-cmm", "resource files", "-rsc") },
        FaultCase{ "BadNumberBeforeMissingTaskGraph",
                   { "-app", "nosuch.tg", "-rsc", "GPP0.rsc", "-cmm", "comm.cmm", "-prt", "arch.prt",
                     "ocp.params", "0", "1000" },
                   number_error("number of processing elements", "0", 1) },
        FaultCase{ "MissingTimeBeforeFaultyConfiguration",
                   { "-app", "-rsc", "-cmm", "-prt", "bad.prt", "ocp.params", "2" }, usage,
                   { { "bad.prt", "pe_screen_dump 1\n" } } },
        // "-itr" is read with the command line, so its notice comes before
        // a file's error.
        FaultCase{ "ItrNoticeBeforeFileError",
                   { "-app", "nosuch.tg", "-rsc", "GPP0.rsc", "-cmm", "comm.cmm", "-prt", "arch.prt",
                     "-itr", "2", "ocp.params", "2", "1000" },
                   itr_warn + "\n** Cannot open task graph : nosuch.tg.\n"
                              "\n*** Parser Error: couldn't open nosuch.tg for reading.\n" }),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// Number words must be plain decimal numbers within 32 bits; the processing
// element count must be at least 1. A bad word is named in the error, which
// comes before anything else is printed for that word.
INSTANTIATE_TEST_SUITE_P(
    NumberWords, CommandLineFault,
    ::testing::Values(
        FaultCase{ "CountNotANumber", with(head(), { "-itr", "two", "ocp.params", "2", "1000" }),
                   number_error("iteration count", "two", 0) },
        FaultCase{ "CountNegative", with(head(), { "-itr", "-1", "ocp.params", "2", "1000" }),
                   number_error("iteration count", "-1", 0) },
        FaultCase{ "CountWithSign", with(head(), { "-itr", "+4", "ocp.params", "2", "1000" }),
                   number_error("iteration count", "+4", 0) },
        FaultCase{ "CountEmptyWord", with(head(), { "-itr", "", "ocp.params", "2", "1000" }),
                   number_error("iteration count", "", 0) },
        FaultCase{ "CountBeyond32Bits",
                   with(head(), { "-itr", "4294967296", "ocp.params", "2", "1000" }),
                   number_error("iteration count", "4294967296", 0) },
        FaultCase{ "CountIsLastWordButBad", with(head(), { "-itr", "x" }),
                   number_error("iteration count", "x", 0) },
        FaultCase{ "PeCountZero", with(head(), { "ocp.params", "0", "1000" }),
                   number_error("number of processing elements", "0", 1) },
        FaultCase{ "PeCountTrailingLetter", with(head(), { "ocp.params", "2x", "1000" }),
                   number_error("number of processing elements", "2x", 1) },
        FaultCase{ "PeCountLeadingBlank", with(head(), { "ocp.params", " 2", "1000" }),
                   number_error("number of processing elements", " 2", 1) },
        FaultCase{ "TimeWithExponent", with(head(), { "ocp.params", "2", "1e3" }),
                   number_error("simulated time (ns)", "1e3", 0) },
        FaultCase{ "TimeFraction", with(head(), { "ocp.params", "2", "10.5" }),
                   number_error("simulated time (ns)", "10.5", 0) },
        FaultCase{ "TimeBeyond32Bits", with(head(), { "ocp.params", "2", "99999999999" }),
                   number_error("simulated time (ns)", "99999999999", 0) }),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// Input files that the readers refuse as a whole: the run ends before the
// model is built, where it used to run on (a graph that never completes, a
// negative frequency read as a huge one, so that no task takes any time, a
// negative execution figure read as a huge one, or a row that does not begin
// with a blank dropped, so that every later edge type takes its neighbour's
// words).
INSTANTIATE_TEST_SUITE_P(
    InputFiles, CommandLineFault,
    ::testing::Values(
        FaultCase{ "TaskGraphWithCycle",
                   { "-app", "cyc.tg", "-rsc", "GPP0.rsc", "-cmm", "comm.cmm", "-prt", "arch.prt",
                     "ocp.params", "2", "1000" },
                   "\n*** Parser Error: Task graph cyc.tg, line 5: a cycle of EDGEs through task 0.\n",
                   { { "cyc.tg", "HYPERPERIOD 0.1\nTOLERABLE_TIMING_PENALTY 1.5\n"
                                 "TASK: (0 0) TTYPE: 0 EPST: 0 DTYPE: HARD DEADLINE: 0.1\n"
                                 "TASK: (0 1) TTYPE: 1 EPST: 0 DTYPE: HARD DEADLINE: 0.1\n"
                                 "EDGE: (0 0) --> (0 1) ETYPE: 1\n"
                                 "EDGE: (0 1) --> (0 0) ETYPE: 1\n" } } },
        // the second of two task graphs is named, with the line counted in it
        FaultCase{ "SyntaxErrorInSecondTaskGraph",
                   { "-app", "mp3.tg", "bad.tg", "-rsc", "GPP0.rsc", "-cmm", "comm.cmm", "-prt",
                     "arch.prt", "ocp.params", "2", "1000" },
                   "\n        Error(2) : unknown found, starting from 'U'. Parsing will be terminated\n"
                   "*** Parser Error: Task graph bad.tg, line 2.\n",
                   { { "bad.tg", "HYPERPERIOD 0.1\nUNKNOWN\n" } } },
        FaultCase{ "NegativeFrequency",
                   { "-app", "mp3.tg", "-rsc", "neg.rsc", "-cmm", "comm.cmm", "-prt", "arch.prt",
                     "ocp.params", "2", "1000" },
                   "\n*** Parser Error: neg.rsc, line 3: a processor frequency of -200 is not "
                   "allowed.\n",
                   { { "neg.rsc", "@GPP0 {\n#price\n  0  0  -200\n# type\n  0  0  1000  12  1\n}\n" } } },
        // read as about 4.29 billion cycles: the run completed with "0 s MISS"
        FaultCase{ "NegativeExecutionFigure",
                   { "-app", "mp3.tg", "-rsc", "neg.rsc", "-cmm", "comm.cmm", "-prt", "arch.prt",
                     "ocp.params", "2", "1000" },
                   "\n*** Parser Error: neg.rsc, line 5: an execution figure of -1000 is not "
                   "allowed.\n",
                   { { "neg.rsc", "@GPP0 {\n#price\n  0  0  1000\n# type\n  0  0  -1000  12  1\n}\n" } } },
        // "0 8" was dropped and the later rows moved up one edge type each
        FaultCase{ "CommunicationRowFlushLeft",
                   { "-app", "mp3.tg", "-rsc", "GPP0.rsc", "-cmm", "left.cmm", "-prt", "arch.prt",
                     "ocp.params", "2", "1000" },
                   "\n*** Parser Error: left.cmm, line 3: a row begins with a blank and its fields are "
                   "separated by blanks, not tabs; any other line begins with \"#\", \"@\" or \"}\".\n",
                   { { "left.cmm", "@COMM {\n# type  words\n0 8\n  1  4\n  2  16\n  3  2\n}\n" } } }),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// A bare call prints the banner and the help text and ends with status 1.
TEST(CommandLine, BareCallPrintsHelpAndExitsWithOne)
{
    TempDir dir;
    ChildResult r = run_vesk(dir.path(), {});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, banner() + help);
}

// The kernel's own copyright banner is switched off by the program itself:
// the output starts with the framework's banner even when the environment
// does not ask for it.
TEST(CommandLine, OutputStartsWithFrameworkBanner)
{
    TempDir dir;
    copy_platform(dir.path());
    ChildResult r = run_vesk(dir.path(), with(head(), { "ocp.params", "2", "1000" }));
    EXPECT_EQ(r.out.rfind(banner(), 0), 0u) << r.out;
}

// A completed run ends with the run-time report and status 0.
TEST(CommandLine, CompletedRunEndsWithReportAndExitsWithZero)
{
    TempDir dir;
    copy_platform(dir.path());
    ChildResult r = run_vesk(dir.path(), with(head(), { "ocp.params", "2", "1000", "ignored" }));
    EXPECT_EQ(r.exit_code, 0) << r.out;
    const std::string masked = mask_run_times(r.out);
    const std::string tail = "\nSimulation runtime: \n"
                             "\tuser time : T\n"
                             "\tsys  time : T\n"
                             "\treal time : T\n"
                             "\nSimulation Finished!\n" +
                             std::string(76, '=') + "\n";
    ASSERT_GE(masked.size(), tail.size()) << r.out;
    EXPECT_EQ(masked.substr(masked.size() - tail.size()), tail) << r.out;
    EXPECT_EQ(masked.find("\nSimulated "), std::string::npos) << "no iteration line without -itr";
}

// "-itr 1" prints the notice and then runs exactly like a run without "-itr".
TEST(CommandLine, CountOneRunsLikeNoCount)
{
    TempDir dir;
    copy_platform(dir.path());
    ChildResult plain = run_vesk(dir.path(), with(head(), { "ocp.params", "2", "1000" }));
    ChildResult one = run_vesk(dir.path(), with(head(), { "-itr", "1", "ocp.params", "2", "1000" }));
    EXPECT_EQ(plain.exit_code, 0);
    EXPECT_EQ(one.exit_code, 0);
    std::string expected = mask_run_times(plain.out);
    ASSERT_FALSE(expected.empty());
    expected.insert(banner().size(), itr_warn);
    EXPECT_EQ(mask_run_times(one.out), expected);
}

// "-itr 0" runs no iteration: the report says 0 of 0 (two blanks before the
// count) right before the run-time lines, and the run ends with status 0.
TEST(CommandLine, CountZeroSimulatesNothing)
{
    TempDir dir;
    copy_platform(dir.path());
    ChildResult r = run_vesk(dir.path(), with(head(), { "-itr", "0", "ocp.params", "2", "1000" }));
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out.rfind(banner() + itr_warn, 0), 0u) << r.out;
    EXPECT_NE(mask_run_times(r.out).find("\nSimulated 0 of  0 iterations.\n"
                                         "\nSimulation runtime: \n"),
              std::string::npos)
        << r.out;
}

// "-rsc" right after "-app" is an empty task-graph list, which is accepted.
TEST(CommandLine, EmptyTaskGraphListIsAccepted)
{
    TempDir dir;
    copy_platform(dir.path());
    ChildResult r = run_vesk(dir.path(), { "-app", "-rsc", "GPP0.rsc", "ASIC0.rsc", "-cmm",
                                           "comm.cmm", "-prt", "arch.prt", "ocp.params", "2",
                                           "1000" });
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_NE(r.out.find("\nTotal 0 tasks created."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nSimulation end time:1 us\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Simulation Finished!"), std::string::npos) << r.out;
}

} // namespace
