// Whole-program runs of the test platform (two elements on a bus, the
// applications mp3 and gsm): progress texts, result table, memory map and
// output files, the user-driven run, the exploration and their faults.
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "program/program_runner.h"

namespace {

// Timing penalty 1 in both task graphs of the test platform: every job takes
// its best case, so runs repeat exactly.
void fix_execution_times(const TempDir& dir)
{
    for (const char* tg : { "mp3.tg", "gsm.tg" }) {
        std::string text = dir.read(tg);
        text.replace(text.find("TOLERABLE_TIMING_PENALTY 1.5"), 28, "TOLERABLE_TIMING_PENALTY 1");
        dir.write(tg, text);
    }
}

using Args = std::vector<std::string>;

Args platform(const Args& tail)
{
    Args a{ "-app", "mp3.tg", "gsm.tg", "-rsc", "GPP0.rsc", "ASIC0.rsc", "-cmm", "comm.cmm", "-prt",
            "arch.prt" };
    a.insert(a.end(), tail.begin(), tail.end());
    return a;
}

// True when every text of parts occurs in out, in this order.
::testing::AssertionResult in_order(const std::string& out, const std::vector<std::string>& parts)
{
    size_t pos = 0;
    for (const std::string& p : parts) {
        size_t at = out.find(p, pos);
        if (at == std::string::npos)
            return ::testing::AssertionFailure() << "missing, or out of order: \"" << p << "\"\n"
                                                 << out;
        pos = at + p.size();
    }
    return ::testing::AssertionSuccess();
}

size_t count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

const std::string eq_rule(76, '=');
const std::string dash_rule(76, '-');

// The receive addresses of the test platform: mp3's task 3 on PE#0 (from 0x0)
// gets task 2's data at 0 + 0*0x10000 + 3*0x100 + 2; gsm's task 3 on PE#0
// gets task 1's at 0x10301; mp3's task 2 on PE#1 (from 0x100000) gets task
// 1's at 0x100201; the other tasks receive only from their own element.
std::string platform_memory_map(unsigned itr)
{
    return "\nTask memory map for iteration: " + std::to_string(itr) + "\n" + std::string(37, '-') +
           "\n   PE#0:"
           "\n   Task(  1,mp3.tg) : "
           "\n   Task(  3,mp3.tg) : 0x302"
           "\n   Task(  3,gsm.tg) : 0x10301"
           "\n"
           "\n   PE#1:"
           "\n   Task(  2,mp3.tg) : 0x100201"
           "\n   Task(  1,gsm.tg) : "
           "\n   Task(  2,gsm.tg) : "
           "\n";
}

// The user-driven run of the test platform: every set-up step in order, the
// memory map on the screen and in its file, one result row for the
// configured architecture, every output file, status 0.
TEST(ModelRun, UserDrivenRunOfTheExample)
{
    TempDir dir;
    copy_platform(dir.path());
    ChildResult r = run_vesk(dir.path(), platform({ "ocp.params", "2", "150000" }));
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_TRUE(in_order(r.out, { banner(), "\nDependency controller created",
                                  "\nPerformance monitor created",
                                  "\n4 (2 per PE) OCP2.0 channels created\n",
                                  "SoC communication model created",
                                  "\nLoaded application mp3.tg with 3 tasks. (Deadline: 0.1ms)",
                                  "\nLoaded application gsm.tg with 3 tasks. (Deadline: 0.2ms)",
                                  "\nTotal 6 tasks created.",
                                  "\nInitial task partitioning done (configuration file based)\n",
                                  "\nDoing user driven iteration!!\n", "\n" + eq_rule,
                                  "\nPlatform Archtecture (PE#0 to PE#1): GPP0(PE#0) ASIC0(PE#1) \n",
                                  "\nProgram memory database update (performance monitor).",
                                  "\nTask configuration done", "\nPE memory maps created\n",
                                  platform_memory_map(0), "\nTask mapping done",
                                  "\n    VCD files initialized", "\n" + dash_rule,
                                  "\nSimulation start time:0 s\n", "\nSimulation end time:150 us\n",
                                  "\nSoC communication contention: ", "\n" + eq_rule + "\n",
                                  "\nSimulation runtime: \n", "\nSimulation Finished!\n" }));
    EXPECT_EQ(r.out.find("\nSimulated "), std::string::npos);
    EXPECT_EQ(r.out.find("Warning"), std::string::npos) << "no kernel notices on the screen";

    EXPECT_EQ(dir.read("memory_map.txt"), platform_memory_map(0));
    const std::string result = dir.read("result.txt");
    EXPECT_EQ(result.substr(0, result.find('\n') + 1),
              "Profile\tTask Count\tPE#0\tPE#1\tET@app#0\tDeadline\tET@app#1\tDeadline\tTotal "
              "ET\tContention\n");
    // Both task graphs complete within the 150 us, so both meet their deadlines.
    const std::string row = result.substr(result.find('\n') + 1);
    EXPECT_EQ(row.rfind("0\t6\tGPP0\tASIC0\t", 0), 0u) << row;
    EXPECT_EQ(count(row, "\tMET\t"), 2u) << row;
    EXPECT_EQ(count(row, "\n"), 1u) << row;
    for (const char* f : { "pe.log", "soc.log", "app.log", "contention.txt", "memory_profile.txt",
                           "waveform.vcd" })
        EXPECT_TRUE(dir.exists(f)) << f;
    EXPECT_FALSE(dir.exists("memory_profile.txt_0")) << "no suffix in a user-driven run";
    EXPECT_NE(dir.read("app.log").find("Task graph mp3.tg (AppID 0) completed."), std::string::npos);
}

// The waveform file draws the clock at every change, 0.5 ns apart, in a
// 100 ps unit, and the kernel writes nothing about it to the screen.
TEST(ModelRun, WaveformDrawsTheClockEveryHalfNanosecond)
{
    TempDir dir;
    copy_platform(dir.path());
    ChildResult r = run_vesk(dir.path(), platform({ "ocp.params", "2", "3" }));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out.find("Warning"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Info"), std::string::npos) << r.out;
    const std::string vcd = dir.read("waveform.vcd");
    EXPECT_NE(vcd.find("$timescale\n     100 ps\n$end"), std::string::npos) << vcd.substr(0, 300);
    const std::string var = "$var wire    1  ";
    const size_t at = vcd.find(var);
    ASSERT_NE(at, std::string::npos);
    const std::string id = vcd.substr(at + var.size(), vcd.find(' ', at + var.size()) - at - var.size());
    EXPECT_EQ(vcd.substr(at + var.size() + id.size(), 14), "  clock       ");
    // Rising edges at 0, 1 and 2 ns, falling edges half-way.
    EXPECT_TRUE(in_order(vcd, { "$dumpvars\n1" + id + "\n", "#5\n0" + id + "\n", "#10\n1" + id + "\n",
                                "#15\n0" + id + "\n", "#20\n1" + id + "\n", "#25\n0" + id + "\n" }));
}

// The exploration of 2 elements and 2 types in counting order, element 0
// first: 00, 10, 01, 11. mp3's task 3 (type 2) cannot run on ASIC0: in
// iteration 1 it moves from PE#0 to PE#1 and stays there; in iteration 2
// it moves back to PE#0; in iteration 3 both elements are ASIC0 and the
// iteration is skipped, still writing its row with zero times.
TEST(ModelRun, ExplorationRunsEveryAssignmentInCountingOrder)
{
    TempDir dir;
    copy_platform(dir.path());
    ChildResult r = run_vesk(dir.path(), platform({ "-itr", "4", "ocp.params", "2", "20000" }));
    EXPECT_EQ(r.exit_code, 0) << "an exploration with skipped iterations completes";
    EXPECT_TRUE(in_order(
        r.out,
        { banner(), "Setting the framework for multiple runs!\n",
          "\nPlatform Archtecture #0: GPP0(PE#0) GPP0(PE#1) ", platform_memory_map(0),
          "\nSimulation start time:0 s\n", "\nSimulation end time:20 us\n",
          "Flush framework.\nInitialize framework.\n",
          "\nPlatform Archtecture #1: ASIC0(PE#0) GPP0(PE#1) ",
          "\n(!) Task(3,0) is not executable on PE#0 which is of type ASIC0"
          "\n    Now trying to map to PE#1",
          "\nSimulation start time:0 s\n", "Flush framework.\nInitialize framework.\n",
          "\nPlatform Archtecture #2: GPP0(PE#0) ASIC0(PE#1) ",
          "\n(!) Task(3,0) is not executable on PE#1 which is of type ASIC0"
          "\n    Now trying to map to PE#0",
          "\nPlatform Archtecture #3: ASIC0(PE#0) ASIC0(PE#1) ",
          "\n(!) Task(3,0) is not executable on PE#0 which is of type ASIC0"
          "\n    Now trying to map to PE#1"
          "\n(!) Task(3,0) is not executable on PE#1 which is of type ASIC0"
          "\n### Skipping iteration. Not possible to map task at all.\n",
          "\nTask memory map for iteration: 3", "\nSimulation stoped. See previous errors.\n",
          "Flush framework.\nInitialize framework.\n", "\nSimulated 3 of  4 iterations.\n",
          "\nSimulation Finished!\n" }));

    const std::string result = dir.read("result.txt");
    EXPECT_TRUE(in_order(result, { "\n0\t6\tGPP0\tGPP0\t", "\n1\t6\tASIC0\tGPP0\t",
                                   "\n2\t6\tGPP0\tASIC0\t",
                                   "\n3\t6\tASIC0\tASIC0\t0 s\tSKIPPED\t0 s\tSKIPPED\t0 s\t0\n" }))
        << result;
    // Per-iteration files carry the iteration number; the skipped one has none.
    for (const char* f : { "memory_profile.txt_0", "memory_profile.txt_1", "memory_profile.txt_2",
                           "waveform_0.vcd", "waveform_1.vcd", "waveform_2.vcd" })
        EXPECT_TRUE(dir.exists(f)) << f;
    EXPECT_FALSE(dir.exists("memory_profile.txt_3"));
    EXPECT_FALSE(dir.exists("waveform_3.vcd"));
    EXPECT_FALSE(dir.exists("memory_profile.txt"));
}

// 2 elements of 2 types give 4 assignments; iteration 4 has no assignment
// and ends the run after four rows.
TEST(ModelRun, CountBeyondTheAssignmentsEndsTheRun)
{
    TempDir dir;
    copy_platform(dir.path());
    ChildResult r = run_vesk(dir.path(), platform({ "-itr", "5", "ocp.params", "2", "1000" }));
    EXPECT_EQ(r.exit_code, 1);
    const std::string tail = "\n" + eq_rule + "\n*** Error in base_convert() : Array size is too small.\n";
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << r.out;
    EXPECT_EQ(count(dir.read("result.txt"), "\n"), 5u) << "the header and four rows reach the file";
}

// Three elements and two resource files: the iterations give the types
// 000, 100, 010, 110, 001, 101, 011, 111 (element 0 first); a count of 9
// ends the run at iteration 8 with the base_convert error after eight rows.
// Adds a third element (PE#2, GPP0, no task of the partition) to the test
// platform's configuration.
void add_third_element(const TempDir& dir)
{
    std::string prt = dir.read("arch.prt");
    const std::string topology = "MODULE {\n  soc_comm_topology = 0";
    ASSERT_NE(prt.find(topology), std::string::npos);
    prt.insert(prt.find(topology), "MODULE {\n  peID = 2\n  address = 0x200000 : 0x2FFFFF\n"
                                   "  processor = 0\n  synchronizer = 0\n  resource_allocator = 0\n"
                                   "  scheduler = 0\n  monitor = no\n}\n");
    dir.write("arch.prt", prt);
}

TEST(ModelRun, ThreeElementsTwoTypesCountInBaseTwo)
{
    TempDir dir;
    copy_platform(dir.path());
    add_third_element(dir);
    ChildResult r = run_vesk(dir.path(), platform({ "-itr", "9", "ocp.params", "3", "1000" }));
    EXPECT_EQ(r.exit_code, 1);
    const std::vector<std::string> types{ "000", "100", "010", "110", "001", "101", "011", "111" };
    std::vector<std::string> rows;
    for (unsigned itr = 0; itr < types.size(); ++itr) {
        std::string row = "\n" + std::to_string(itr) + "\t6\t";
        for (char t : types[itr])
            row += t == '0' ? "GPP0\t" : "ASIC0\t";
        rows.push_back(row);
    }
    const std::string result = dir.read("result.txt");
    EXPECT_TRUE(in_order(result, rows));
    EXPECT_EQ(count(result, "\n"), 9u) << "the header and eight rows";
    const std::string tail = "\n*** Error in base_convert() : Array size is too small.\n";
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
    EXPECT_EQ(r.out.find("Platform Archtecture #8"), std::string::npos);
}

// Each move looks afresh for the untried element with the fewest tasks of
// the last mapping. mp3's task 3 (type 2, not on ASIC0) sits on PE#0 after
// iteration 4, whose mapping left PE#0 3 tasks, PE#1 3 and PE#2 none. In
// iteration 5 (ASIC0, GPP0, ASIC0) it goes first to PE#2 (0 tasks), which
// cannot run it either, then to PE#1: 3 tasks are more than the 0 of the
// first choice, yet PE#1 is the one element left and is taken.
TEST(ModelRun, EveryMoveChoosesAfresh)
{
    TempDir dir;
    copy_platform(dir.path());
    add_third_element(dir);
    ChildResult r = run_vesk(dir.path(), platform({ "-itr", "6", "ocp.params", "3", "1000" }));
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_TRUE(in_order(r.out, { "\nPlatform Archtecture #4: GPP0(PE#0) GPP0(PE#1) ASIC0(PE#2) "
                                  "\n(!) Task(3,0) is not executable on PE#2 which is of type ASIC0"
                                  "\n    Now trying to map to PE#0\n",
                                  "\nPlatform Archtecture #5: ASIC0(PE#0) GPP0(PE#1) ASIC0(PE#2) "
                                  "\n(!) Task(3,0) is not executable on PE#0 which is of type ASIC0"
                                  "\n    Now trying to map to PE#2"
                                  "\n(!) Task(3,0) is not executable on PE#2 which is of type ASIC0"
                                  "\n    Now trying to map to PE#1\n",
                                  "\nSimulated 6 of  6 iterations.\n" }));
    EXPECT_EQ(r.out.find("### Skipping iteration"), std::string::npos) << r.out;
}

// With an iteration count of 2 the per-iteration files carry the suffixes
// _0 and _1.
TEST(ModelRun, TwoIterationsSuffixTheirFiles)
{
    TempDir dir;
    copy_platform(dir.path());
    ChildResult r = run_vesk(dir.path(), platform({ "-itr", "2", "ocp.params", "2", "1000" }));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.out.find("\nSimulated 2 of  2 iterations.\n"), std::string::npos);
    for (const char* f : { "memory_profile.txt_0", "memory_profile.txt_1", "waveform_0.vcd",
                           "waveform_1.vcd" })
        EXPECT_TRUE(dir.exists(f)) << f;
    EXPECT_FALSE(dir.exists("waveform.vcd"));
}

// The 1000 ns flush cannot drain a transfer of 1500 words; whatever is
// still in flight is dropped at the re-initialisation, and the next
// iteration runs exactly like the first. Two resource files with the same
// table (GPP0, GPP1) make every iteration time alike; a timing penalty of 1
// makes the execution times fixed. At 106000 ns mp3's second graph
// iteration has its first 1500-word transfer under way.
TEST(ModelRun, TransfersCutByTheIterationsEndAreDropped)
{
    TempDir dir;
    copy_platform(dir.path());
    fix_execution_times(dir);
    std::string gpp = dir.read("GPP0.rsc");
    gpp.replace(gpp.find("GPP0"), 4, "GPP1");
    dir.write("GPP1.rsc", gpp);
    dir.write("comm.cmm", "@COMM {\n# type  words\n  0  4\n  1  1500\n}\n");
    ChildResult r = run_vesk(dir.path(), { "-app", "mp3.tg", "gsm.tg", "-rsc", "GPP0.rsc", "GPP1.rsc",
                                           "-cmm", "comm.cmm", "-prt", "arch.prt", "-itr", "3",
                                           "ocp.params", "2", "106000" });
    EXPECT_EQ(r.exit_code, 0) << r.out;
    const std::string result = dir.read("result.txt");
    std::vector<std::string> times;
    for (size_t pos = result.find('\n') + 1; pos < result.size(); pos = result.find('\n', pos) + 1) {
        const std::string row = result.substr(pos, result.find('\n', pos) - pos);
        size_t third_tab = row.find('\t', row.find('\t', row.find('\t') + 1) + 1);
        times.push_back(row.substr(row.find('\t', third_tab + 1) + 1));
    }
    ASSERT_EQ(times.size(), 3u) << result;
    EXPECT_EQ(times[1], times[0]) << result;
    EXPECT_EQ(times[2], times[0]) << result;
    EXPECT_EQ(count(times[0], "MET"), 2u) << result;
}

// A user-driven run whose partition puts a task on a type that cannot run it
// is skipped: no simulation, the row still written, and status 1 since
// nothing was simulated.
TEST(ModelRun, SkippedUserDrivenRunExitsWithOne)
{
    TempDir dir;
    copy_platform(dir.path());
    std::string prt = dir.read("arch.prt");
    const std::string line = "  NAME: \"mp3\"\n  TASK: 1, 0\n  TASK: 2, 1\n  TASK: 3, 0\n";
    ASSERT_NE(prt.find(line), std::string::npos);
    prt.replace(prt.find(line), line.size(), "  NAME: \"mp3\"\n  TASK: 1, 0\n  TASK: 2, 1\n  TASK: 3, 1\n");
    dir.write("arch.prt", prt);
    ChildResult r = run_vesk(dir.path(), platform({ "ocp.params", "2", "1000" }));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(in_order(r.out, { "\n(!) Task(3,0) is not executable on PE#1 which is of type ASIC0"
                                  "\n### Skipping iteration. Please try a different partition.\n",
                                  "\nTask memory map for iteration: 0",
                                  "\nSimulation stoped. See previous errors.\n",
                                  "\nSoC communication contention: 0", "\nSimulation Finished!\n" }));
    EXPECT_EQ(r.out.find("Task configuration done"), std::string::npos) << "no progress texts";
    EXPECT_EQ(r.out.find("VCD files initialized"), std::string::npos);
    EXPECT_FALSE(dir.exists("waveform.vcd"));
    EXPECT_NE(dir.read("result.txt").find("\n0\t6\tGPP0\tASIC0\t0 s\tSKIPPED\t0 s\tSKIPPED\t0 s\t0\n"),
              std::string::npos);
}

// The pincode keeps the application in 4 bits: a 17th task graph is
// rejected before anything is built.
TEST(ModelRun, SeventeenApplicationsAreRejected)
{
    TempDir dir;
    copy_platform(dir.path());
    Args args{ "-app" };
    for (int i = 0; i < 17; ++i)
        args.push_back("mp3.tg");
    for (const char* w : { "-rsc", "GPP0.rsc", "ASIC0.rsc", "-cmm", "comm.cmm", "-prt", "arch.prt",
                           "ocp.params", "2", "1000" })
        args.push_back(w);
    ChildResult r = run_vesk(dir.path(), args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, banner() + "\n*** Error in command line: 17 task-graph files given; at most 16 "
                                "applications are supported.\n");
}

// An element traces its RTOS only when its block sets "monitor" and
// "pe_screen_dump" is on: PE#0 (monitor yes) writes its trace to the screen
// and to the PE log, PE#1 (monitor no) writes none. The utilisation row
// written after the run is a line of the log of its own either way.
TEST(ModelRun, MonitoredElementTracesWithScreenDump)
{
    TempDir dir;
    copy_platform(dir.path());
    for (bool dump : { false, true }) {
        std::string prt = dir.read("arch.prt");
        if (dump)
            prt.replace(prt.find("pe_screen_dump = no"), 19, "pe_screen_dump = yes");
        dir.write("on.prt", prt);
        ChildResult r = run_vesk(dir.path(), { "-app", "mp3.tg", "gsm.tg", "-rsc", "GPP0.rsc",
                                               "ASIC0.rsc", "-cmm", "comm.cmm", "-prt", "on.prt",
                                               "ocp.params", "2", "100" });
        EXPECT_EQ(r.exit_code, 0);
        const std::string line = "PE#0: task(1,0) (ready) -> scheduler";
        EXPECT_EQ(r.out.find(line) != std::string::npos, dump) << r.out;
        const std::string log = dir.read("pe.log");
        EXPECT_EQ(log.find(line) != std::string::npos, dump);
        EXPECT_EQ(r.out.find("PE#1: task("), std::string::npos) << r.out;
        // the utilisation table starts the log, and its row a line of its
        // own after the trace lines (which have no line end of their own)
        EXPECT_EQ(log.rfind("PE Utilization:\nProfile\tPEU#0\tPEU#1\t\n", 0), 0u) << log;
        ASSERT_GE(log.size(), 2u);
        const std::string last = log.substr(log.rfind('\n', log.size() - 2) + 1);
        EXPECT_EQ(last.rfind("0\t", 0), 0u) << log;
        EXPECT_EQ(count(last, "\t"), 3u) << log;
    }
}

// A FIFO has no position: the PE log written to one has the bytes of the
// same run written to a regular file, the utilisation header first with no
// empty line before it and each of the two rows on a line of its own after
// the trace lines of its iteration. A timing penalty of 1 makes the
// execution times fixed, so both runs are alike.
TEST(ModelRun, PeLogOnAFifoHasTheBytesOfAFile)
{
    TempDir dir;
    copy_platform(dir.path());
    fix_execution_times(dir);
    std::string prt = dir.read("arch.prt");
    prt.replace(prt.find("pe_screen_dump = no"), 19, "pe_screen_dump = yes");
    dir.write("file.prt", prt);
    prt.replace(prt.find("\"pe.log\""), 8, "\"pe.fifo\"");
    dir.write("fifo.prt", prt);
    auto args = [](const char* prt_file) {
        return Args{ "-app", "mp3.tg", "gsm.tg", "-rsc", "GPP0.rsc", "ASIC0.rsc", "-cmm", "comm.cmm",
                     "-prt", prt_file, "-itr", "2", "ocp.params", "2", "20000" };
    };
    ChildResult file_run = run_vesk(dir.path(), args("file.prt"));
    ASSERT_EQ(file_run.exit_code, 0) << file_run.out;
    const std::string log = dir.read("pe.log");

    // The reading end is open before the run, and a writing end of the test's
    // own keeps the reader from an end of file until the run is over.
    const std::string fifo = dir.file("pe.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int rd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(rd, 0);
    const int wr = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(wr, 0);
    fcntl(rd, F_SETFL, fcntl(rd, F_GETFL) & ~O_NONBLOCK);
    std::string piped;
    std::thread reader([rd, &piped] {
        char buf[4096];
        for (ssize_t n; (n = read(rd, buf, sizeof buf)) > 0;)
            piped.append(buf, static_cast<size_t>(n));
    });
    ChildResult fifo_run = run_vesk(dir.path(), args("fifo.prt"));
    close(wr);
    reader.join();
    close(rd);
    EXPECT_EQ(fifo_run.exit_code, 0) << fifo_run.out;
    EXPECT_EQ(piped, log);
    EXPECT_EQ(log.rfind("PE Utilization:\nProfile\tPEU#0\tPEU#1\t\n\n", 0), 0u) << log;
    const std::string trace = "\n       0 s     PE#0: ";
    EXPECT_TRUE(in_order(log, { trace, "\n0\t", trace, "\n1\t" })) << log;
}

// Only the used task slots become tasks; the "Loaded application" line
// still gives the largest task number: tasks 0 and 2 are stored as 1 and 3.
TEST(ModelRun, UnusedTaskSlotsBuildNoTask)
{
    TempDir dir;
    copy_platform(dir.path());
    dir.write("gap.tg", "HYPERPERIOD 0.1\nTOLERABLE_TIMING_PENALTY 1\n"
                        "TASK: (0 0) TTYPE: 0 EPST: 0 DTYPE: HARD DEADLINE: 0.1\n"
                        "TASK: (0 2) TTYPE: 0 EPST: 0 DTYPE: HARD DEADLINE: 0.05\n");
    std::string prt = dir.read("arch.prt");
    prt += "APPLICATION {\n  NAME: \"gap\"\n  TASK: 1, 0\n  TASK: 3, 1\n}\n";
    dir.write("gap.prt", prt);
    ChildResult r = run_vesk(dir.path(), { "-app", "gap.tg", "-rsc", "GPP0.rsc", "ASIC0.rsc", "-cmm",
                                           "comm.cmm", "-prt", "gap.prt", "ocp.params", "2", "100" });
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_TRUE(in_order(r.out, { "\nLoaded application gap.tg with 3 tasks. (Deadline: 0.1ms)",
                                  "\nTotal 2 tasks created." }));
    EXPECT_NE(r.out.find("\n   Task(  1,gap.tg) : \n\n   PE#1:\n   Task(  3,gap.tg) : \n"),
              std::string::npos)
        << r.out;
}

// An empty OCP parameter file leaves every channel at the kit's defaults,
// which the OCP master engines reject when the first iteration completes
// the elaboration: the first check that fails is burstlength.
TEST(ModelRun, EmptyOcpParameterFileIsRejectedAtElaboration)
{
    TempDir dir;
    copy_platform(dir.path());
    dir.write("empty.params", "");
    ChildResult r = run_vesk(dir.path(), platform({ "empty.params", "2", "1000" }));
    EXPECT_EQ(r.exit_code, 1);
    const std::string tail = "\nDoing user driven iteration!!\n\n" + eq_rule + "\n";
    ASSERT_NE(r.out.find(tail), std::string::npos) << r.out;
    const std::string error = r.out.substr(r.out.find(tail) + tail.size());
    EXPECT_NE(error.find("(m_OCPParamP->burstlength)"), std::string::npos) << error;
    EXPECT_EQ(error.find("Platform Archtecture"), std::string::npos) << error;
}

// A count of 0 builds the model and runs no iteration.
TEST(ModelRun, CountZeroBuildsTheModelOnly)
{
    TempDir dir;
    copy_platform(dir.path());
    ChildResult r = run_vesk(dir.path(), platform({ "-itr", "0", "ocp.params", "2", "1000" }));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(in_order(r.out, { "\nTotal 6 tasks created.",
                                  "\nInitial task partitioning done (configuration file based)\n",
                                  "\nSimulated 0 of  0 iterations.\n\nSimulation runtime: \n" }));
    EXPECT_EQ(r.out.find("Platform Archtecture"), std::string::npos);
    EXPECT_EQ(dir.read("result.txt"),
              "Profile\tTask Count\tPE#0\tPE#1\tET@app#0\tDeadline\tET@app#1\tDeadline\tTotal "
              "ET\tContention\n");
}

// A warning line about the OCP parameter file.
std::string ocp_warning(const std::string& file, const std::string& text)
{
    return "\n*** Warning in OCP parameter file " + file + ": " + text + "\n";
}

// The OCP parameter file of the test platform.
const std::string good_ocp = "threads i:2\ndata_wdth i:32\naddr_wdth i:32\nburstlength i:1\n"
                             "burstprecise i:1\nreqdata_together i:1\nrespaccept i:1\n"
                             "writeresp_enable i:0\n";

// Values the channels do not take and names in other letter case draw one
// warning line each, in file order, right after the banner; the run is the
// same as with the file without them (the first "threads" holds, the others
// keep their defaults).
TEST(ModelRun, OcpParameterWarningsLeaveTheRunAlone)
{
    TempDir dir;
    copy_platform(dir.path());
    ASSERT_EQ(dir.read("ocp.params"), good_ocp);
    dir.write("warn.params", good_ocp + "threads 2\ndatahandshake 1\nBurstLength i:0\n");
    ChildResult plain = run_vesk(dir.path(), platform({ "ocp.params", "2", "1000" }));
    ChildResult warned = run_vesk(dir.path(), platform({ "warn.params", "2", "1000" }));
    EXPECT_EQ(plain.exit_code, 0) << plain.out;
    EXPECT_EQ(warned.exit_code, 0) << warned.out;
    std::string expected = mask_run_times(plain.out);
    ASSERT_FALSE(expected.empty());
    const char* form = " is not taken; a value is written i:<decimal number from 0 to 4294967295>.";
    expected.insert(banner().size(),
                    ocp_warning("warn.params", std::string("the value \"2\" of threads") + form) +
                        ocp_warning("warn.params", std::string("the value \"1\" of datahandshake") + form) +
                        ocp_warning("warn.params", "the name \"BurstLength\" (value \"i:0\") differs "
                                                   "from the parameter burstlength only in letter "
                                                   "case and is ignored."));
    EXPECT_EQ(mask_run_times(warned.out), expected);
}

struct OcpFileFault {
    const char* name;
    std::string text;     // the OCP parameter file
    std::string warnings; // printed right after the banner
    std::string error;    // the output's end, before the file line
};

void PrintTo(const OcpFileFault& c, std::ostream* os)
{
    *os << c.name;
}

class OcpFileRun : public ::testing::TestWithParam<OcpFileFault> {};

// The OCP master's configuration errors are followed by a line naming the
// OCP parameter file (they used to name no file, so a file of garbage gave
// only the condition).
TEST_P(OcpFileRun, ConfigurationErrorNamesTheFile)
{
    const OcpFileFault& c = GetParam();
    TempDir dir;
    copy_platform(dir.path());
    dir.write("my.params", c.text);
    ChildResult r = run_vesk(dir.path(), platform({ "my.params", "2", "1000" }));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out.rfind(banner() + c.warnings + "\nDependency controller created", 0), 0u)
        << r.out;
    const std::string tail =
        c.error + "The channel configuration is read from the OCP parameter file my.params.\n";
    ASSERT_GE(r.out.size(), tail.size()) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << r.out;
}

std::string shifted(const std::string& value, const std::string& next)
{
    return ocp_warning("my.params", "a value, \"" + value +
                                        "\", stands where a parameter name is expected (" + next +
                                        "); a word before it is missing or extra.");
}

const std::string master = "\n*** Error in TL1_Master::end_of_elaboration()@PE_TL10.io_dev.master:";

INSTANTIATE_TEST_SUITE_P(
    Faults, OcpFileRun,
    ::testing::Values(
        OcpFileFault{ "Garbage", "garbage here\nmore\n", "",
                      master + " The OCP channel configuration is not supported "
                               "(m_OCPParamP->burstlength).\n" },
        // The format has no comments: the three words of the first line
        // shift every later pair by one, so no parameter is set.
        OcpFileFault{ "CommentLineShiftsThePairs", "# OCP set-up\n" + good_ocp,
                      shifted("i:2", "followed by \"data_wdth\"") +
                          shifted("i:32", "followed by \"addr_wdth\"") +
                          shifted("i:32", "followed by \"burstlength\"") +
                          shifted("i:1", "followed by \"burstprecise\"") +
                          shifted("i:1", "followed by \"reqdata_together\"") +
                          shifted("i:1", "followed by \"respaccept\"") +
                          shifted("i:1", "followed by \"writeresp_enable\"") +
                          shifted("i:0", "at the end of the file"),
                      master + " The OCP channel configuration is not supported "
                               "(m_OCPParamP->burstlength).\n" },
        OcpFileFault{ "ThreadsAbove32", "threads i:40\n" + good_ocp, "",
                      master + " The threads-parameter (40) exceeds 32, the number of threads that "
                               "the thread-busy masks can hold.\n" }),
    [](const ::testing::TestParamInfo<OcpFileFault>& info) { return std::string(info.param.name); });

struct ModelFault {
    const char* name;
    std::string from, to;   // a change of file
    Args tail;              // the command line after the configuration file; none: no -cmm file
    std::string expected;   // the output's end
    std::string file = "arch.prt";
    Args args = {};         // the whole command line, in place of tail
};

void PrintTo(const ModelFault& c, std::ostream* os)
{
    *os << c.name;
}

class ModelRunFault : public ::testing::TestWithParam<ModelFault> {};

// Faults of the model construction end the run with status 1 and their text.
TEST_P(ModelRunFault, EndsWithItsText)
{
    TempDir dir;
    copy_platform(dir.path());
    const ModelFault& c = GetParam();
    std::string text = dir.read(c.file);
    if (!c.from.empty()) {
        ASSERT_NE(text.find(c.from), std::string::npos);
        text.replace(text.find(c.from), c.from.size(), c.to);
        dir.write(c.file, text);
    }
    const Args args = !c.args.empty() ? c.args
                      : c.tail.empty() ? Args{ "-app", "mp3.tg", "gsm.tg", "-rsc", "GPP0.rsc",
                                             "ASIC0.rsc", "-cmm", "-prt", "arch.prt",
                                             "ocp.params", "2", "1000" }
                                     : platform(c.tail);
    ChildResult r = run_vesk(dir.path(), args);
    EXPECT_EQ(r.exit_code, 1);
    ASSERT_GE(r.out.size(), c.expected.size()) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - c.expected.size()), c.expected) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ModelRunFault,
    ::testing::Values(
        // The topology block must have soc_comm_topology 0.
        ModelFault{ "MissingTopology", "soc_comm_topology = 0", "soc_comm_topology = 1",
                    { "ocp.params", "2", "1000" },
                    "\n*** Error in configuration file: arch.prt\nMissing SoC communication "
                    "topology declaration.\n" },
        ModelFault{ "MissingAllocator", "soc_allocator = 0, 2", "soc_alloc = 0, 2",
                    { "ocp.params", "2", "1000" },
                    "\n*** Error in configuration file: arch.prt\nMissing SoC allocator "
                    "declaration. Usage: ''soc_allocator'' = <type>, <span>\n" },
        // The allocator entry needs its type and its span; a lone type (or a
        // lone quoted span) leaves the span unknown.
        ModelFault{ "AllocatorWithoutSpan", "soc_allocator = 0, 2", "soc_allocator = 1",
                    { "ocp.params", "2", "1000" },
                    "\n*** Error in configuration file: arch.prt\nIncomplete SoC allocator "
                    "declaration: 1 of 2 values. Usage: ''soc_allocator'' = <type>, <span>\n" },
        ModelFault{ "AllocatorSpanQuoted", "soc_allocator = 0, 2", "soc_allocator = 0, \"2\"",
                    { "ocp.params", "2", "1000" },
                    "\n*** Error in configuration file: arch.prt\nIncomplete SoC allocator "
                    "declaration: 1 of 2 values. Usage: ''soc_allocator'' = <type>, <span>\n" },
        // Only the first allocator entry counts, even when a later one is whole.
        ModelFault{ "FirstAllocatorEntryCounts", "soc_allocator = 0, 2",
                    "soc_allocator = 0\n  soc_allocator = 0, 2", { "ocp.params", "2", "1000" },
                    "\n*** Error in configuration file: arch.prt\nIncomplete SoC allocator "
                    "declaration: 1 of 2 values. Usage: ''soc_allocator'' = <type>, <span>\n" },
        // Three elements, but the file declares blocks for PE#0 and PE#1 only.
        ModelFault{ "NoBlockForAnElement", "", "", { "ocp.params", "3", "1000" },
                    "\n*** Error in confifuration file: No module-declaration found PE2. Usage: "
                    "''peID'' = 2\nConfiguration file arch.prt: no MODULE block has peID = 2.\n" },
        // No communication file: the model has no transfer sizes. The line
        // after the reader's text names the empty list.
        ModelFault{ "NoCommunicationFile", "", "", {},
                    "\n*** FATAL ERROR in CMM parser::getDataDB() : Index out of range.\n"
                    "No communication file is given after \"-cmm\"; the first one gives the data "
                    "words of every edge type.\n" },
        // The largest count is refused at once, before tables of that size.
        // An element's settings and the interconnect's allocator refused by
        // their modules: a line after the module's text names the block of
        // the configuration file they come from (they used to name none).
        ModelFault{ "UnknownScheduler", "scheduler = 1", "scheduler = 2", { "ocp.params", "2", "1000" },
                    "\n*** Error in PE_TL1::set_scheduler for pe#1: Unkown scheduler selection (2)\n"
                    "Configuration file arch.prt, line 34: the MODULE block of PE#1.\n" },
        ModelFault{ "MeshTooWide", "soc_allocator = 0, 2", "soc_allocator = 1, 33",
                    { "ocp.params", "2", "1000" },
                    "\n*** Error in SoC_comm_alloc_mesh::set_span()@alloc_mesh: A mesh of 2 nodes "
                    "with span 33 exceeds the largest grid of 32 x 32 nodes.\nConfiguration file "
                    "arch.prt, line 45: the MODULE block of the interconnect (soc_allocator).\n" },
        ModelFault{ "HugeElementCount", "", "", { "ocp.params", "4294967295", "1000" },
                    "\n*** Error in confifuration file: No module-declaration found PE2. Usage: "
                    "''peID'' = 2\nConfiguration file arch.prt: no MODULE block has peID = 2.\n" },
        // A processor type beyond the resource files: the line after the
        // reader's text names the file, the element, the number and the
        // count (it used to name nothing).
        ModelFault{ "UnknownProcessorType", "processor = 1", "processor = 2",
                    { "ocp.params", "2", "1000" },
                    "\n*** FATAL ERROR in tg_parser::get_DB() : Index out of range.\n"
                    "Configuration file arch.prt, MODULE block of PE#1: processor = 2 is not below "
                    "2, the number of resource files after \"-rsc\".\n" },
        ModelFault{ "LargestProcessorType", "processor = 0", "processor = 0xFFFFFFFF",
                    { "ocp.params", "2", "1000" },
                    "\n*** FATAL ERROR in tg_parser::get_DB() : Index out of range.\n"
                    "Configuration file arch.prt, MODULE block of PE#0: processor = 4294967295 is "
                    "not below 2, the number of resource files after \"-rsc\".\n" },
        ModelFault{ "NoResourceFile", "", "", {},
                    "\n*** FATAL ERROR in tg_parser::get_DB() : Index out of range.\n"
                    "No resource file is given after \"-rsc\"; every processing element needs a "
                    "processor type.\n",
                    "arch.prt",
                    { "-app", "mp3.tg", "gsm.tg", "-rsc", "-cmm", "comm.cmm", "-prt", "arch.prt",
                      "ocp.params", "2", "1000" } },
        // With one element, the partition's PE#1 is out of range.
        ModelFault{ "PartitionBeyondTheElements", "", "", { "ocp.params", "1", "1000" },
                    "has been assigned to a PE ID, which is out of range.\nPE ID : 1Valid PE ID "
                    "range: 0...0. Please correct the partitioning file.\nConfiguration file "
                    "arch.prt, line 54: TASK: 2, 1 names PE#1; the command line's elements are "
                    "PE#0 to PE#0.\n" },
        // Edge type 1 carries 0 words: the first transfer set up, mp3's task 0
        // on PE#0 to its task 1 on PE#1 (stored numbers 1 and 2), is refused,
        // naming its file and edge type.
        ModelFault{ "ZeroWordEdgeBetweenElements", "  1  16", "  1  0", { "ocp.params", "2", "1000" },
                    "\n*** Error in PerTask::push_soc_comm_nfo() :  Zero data transfer size is not "
                    "allowed for a task having inter-dependency.\n Preceeding task ID: 1\n Suceeding  "
                    "task ID: 2\n Application ID    : 0\n Task graph: mp3.tg, edge type: 1\n",
                    "comm.cmm" },
        ModelFault{ "MemoryProfileNotCreatable", "\"memory_profile.txt\"", "\"nodir/mem.txt\"",
                    { "ocp.params", "2", "1000" },
                    "\n*** Error in configuration file: Cannot create the output file "
                    "\"nodir/mem.txt\" named by memory_file.\n" },
        ModelFault{ "WaveformNotCreatable", "\"waveform\"", "\"nodir/wave\"",
                    { "ocp.params", "2", "1000" },
                    "\n*** Error in configuration file: Cannot create the output file "
                    "\"nodir/wave.vcd\" named by vcd_file.\n" }),
    [](const ::testing::TestParamInfo<ModelFault>& info) { return std::string(info.param.name); });

} // namespace
