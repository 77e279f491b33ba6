// Whole-program tests of the output files: a run refuses, before it creates
// or truncates any file, an output that is an input file or another output
// (by any spelling, link or hard link) and an output it cannot create; FIFOs
// and the process's own descriptors keep working.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "program/program_runner.h"

namespace {

using Args = std::vector<std::string>;
using Constants = std::map<std::string, std::string>;

const char* const output_keys[] = { "pe_logfile",      "soc_logfile",  "app_logfile",
                                    "result_file",     "contention_file", "mem_map_file",
                                    "memory_file",     "vcd_file" };

// The test platform's configuration with its output constants replaced:
// every key keeps the platform's file unless the case names another one.
std::string configuration(const TempDir& dir, const Constants& overrides)
{
    Constants c = { { "pe_logfile", "pe.log" },          { "soc_logfile", "soc.log" },
                    { "app_logfile", "app.log" },        { "result_file", "result.txt" },
                    { "contention_file", "contention.txt" }, { "mem_map_file", "memory_map.txt" },
                    { "memory_file", "memory_profile.txt" }, { "vcd_file", "waveform" } };
    for (const auto& o : overrides)
        c[o.first] = o.second;
    std::string text;
    for (const char* key : output_keys)
        text += std::string(key) + " = \"" + c[key] + "\"\n";
    const std::string platform = dir.read("arch.prt");
    size_t pos = 0;
    while (pos < platform.size()) {
        size_t end = platform.find('\n', pos);
        end = end == std::string::npos ? platform.size() : end + 1;
        const std::string line = platform.substr(pos, end - pos);
        const bool output = std::any_of(std::begin(output_keys), std::end(output_keys),
                                        [&](const char* k) { return line.rfind(k, 0) == 0; });
        if (!output)
            text += line;
        pos = end;
    }
    return text;
}

// The platform's command line on the configuration c.prt; an iteration count
// of 0 leaves "-itr" out.
Args command(unsigned itr = 0, const std::string& ocp = "ocp.params",
             const Args& rsc = { "GPP0.rsc", "ASIC0.rsc" }, const std::string& cmm = "comm.cmm")
{
    Args a = { "-app", "mp3.tg", "gsm.tg", "-rsc" };
    a.insert(a.end(), rsc.begin(), rsc.end());
    a.insert(a.end(), { "-cmm", cmm, "-prt", "c.prt" });
    if (itr > 0)
        a.insert(a.end(), { "-itr", std::to_string(itr) });
    a.insert(a.end(), { ocp, "2", "100" });
    return a;
}

// Every entry below dir: its kind, and a regular file's bytes or a link's
// target.
std::map<std::string, std::string> snapshot(const std::string& dir, const std::string& rel = "")
{
    std::map<std::string, std::string> entries;
    DIR* d = opendir((dir + rel).c_str());
    if (!d)
        return entries;
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string r = rel + "/" + name;
        const std::string path = dir + r;
        struct stat st;
        lstat(path.c_str(), &st);
        if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t n = readlink(path.c_str(), target, sizeof target);
            entries[r] = "link " + std::string(target, n > 0 ? static_cast<size_t>(n) : 0);
        } else if (S_ISDIR(st.st_mode)) {
            entries[r] = "directory";
            const auto inner = snapshot(dir, r);
            entries.insert(inner.begin(), inner.end());
        } else if (S_ISREG(st.st_mode)) {
            FILE* f = fopen(path.c_str(), "rb");
            std::string bytes;
            char buf[4096];
            size_t n;
            while (f && (n = fread(buf, 1, sizeof buf, f)) > 0)
                bytes.append(buf, n);
            if (f)
                fclose(f);
            entries[r] = "file " + bytes;
        } else {
            entries[r] = "other";
        }
    }
    closedir(d);
    return entries;
}

void copy(const TempDir& dir, const std::string& from, const std::string& to)
{
    dir.write(to, dir.read(from));
}

struct RefusedCase {
    const char* name;
    Constants constants;
    Args args;
    std::string expected; // standard output after the banner (and the -itr line)
    std::function<void(const TempDir&)> setup = nullptr;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string same(const std::string& text)
{
    return "\n*** Error in configuration file: The output file " + text + ".\n";
}

std::string cannot(const std::string& name, const std::string& key)
{
    return "\n*** Error in configuration file: Cannot create the output file \"" + name +
           "\" named by " + key + ".\n";
}

class RefusedOutput : public ::testing::TestWithParam<RefusedCase> {};

// A refused run prints its error after the banner, exits with 1 and leaves
// the directory exactly as it was: every input byte for byte, the old logs of
// an earlier run kept, and no output file created.
TEST_P(RefusedOutput, ChangesNoFile)
{
    const RefusedCase& c = GetParam();
    TempDir dir;
    copy_platform(dir.path());
    dir.write("c.prt", configuration(dir, c.constants));
    dir.write("pe.log", "old pe log\n");
    dir.write("soc.log", "old soc log\n");
    dir.write("app.log", "old app log\n");
    if (c.setup)
        c.setup(dir);
    const auto before = snapshot(dir.path());

    const ChildResult r = run_vesk(dir.path(), c.args);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_code, 1);
    const bool itr = std::find(c.args.begin(), c.args.end(), "-itr") != c.args.end();
    EXPECT_EQ(r.out, banner() + (itr ? "Setting the framework for multiple runs!\n" : "") +
                         c.expected);
    EXPECT_EQ(snapshot(dir.path()), before);
}

std::string name_of(const ::testing::TestParamInfo<RefusedCase>& info)
{
    return info.param.name;
}

// Each output key over an input file of each kind; the per-iteration files
// also under the name an iteration of an exploration gives them.
INSTANTIATE_TEST_SUITE_P(
    InputOverwritten, RefusedOutput,
    ::testing::Values(
        RefusedCase{ "PeLogOnResourceFile", { { "pe_logfile", "ASIC0.rsc" } }, command(),
                     same("\"ASIC0.rsc\" named by pe_logfile is the resource file \"ASIC0.rsc\"") },
        RefusedCase{ "SocLogOnCommunicationFile", { { "soc_logfile", "comm.cmm" } }, command(),
                     same("\"comm.cmm\" named by soc_logfile is the communication file "
                          "\"comm.cmm\"") },
        RefusedCase{ "AppLogOnConfigurationFile", { { "app_logfile", "c.prt" } }, command(),
                     same("\"c.prt\" named by app_logfile is the configuration file \"c.prt\"") },
        RefusedCase{ "ResultOnTaskGraph", { { "result_file", "mp3.tg" } }, command(),
                     same("\"mp3.tg\" named by result_file is the task-graph file \"mp3.tg\"") },
        RefusedCase{ "ContentionOnOcpParameterFile", { { "contention_file", "ocp.params" } },
                     command(),
                     same("\"ocp.params\" named by contention_file is the OCP parameter file "
                          "\"ocp.params\"") },
        RefusedCase{ "MemoryMapOnSecondTaskGraph", { { "mem_map_file", "gsm.tg" } }, command(),
                     same("\"gsm.tg\" named by mem_map_file is the task-graph file \"gsm.tg\"") },
        RefusedCase{ "MemoryProfileOnResourceFile", { { "memory_file", "GPP0.rsc" } }, command(),
                     same("\"GPP0.rsc\" named by memory_file is the resource file \"GPP0.rsc\"") },
        // the kernel appends ".vcd" to the waveform's name
        RefusedCase{ "WaveformOnCommunicationFile", { { "vcd_file", "comm" } },
                     command(0, "ocp.params", { "GPP0.rsc", "ASIC0.rsc" }, "comm.vcd"),
                     same("\"comm.vcd\" named by vcd_file is the communication file "
                          "\"comm.vcd\""),
                     [](const TempDir& d) { copy(d, "comm.cmm", "comm.vcd"); } },
        RefusedCase{ "MemoryProfileOfIterationOnOcpParameterFile", { { "memory_file", "ocp" } },
                     command(4, "ocp_3"),
                     same("\"ocp_3\" named by memory_file in iteration 3 is the OCP parameter "
                          "file \"ocp_3\""),
                     [](const TempDir& d) { copy(d, "ocp.params", "ocp_3"); } },
        RefusedCase{ "WaveformOfIterationOnResourceFile", { { "vcd_file", "wave" } },
                     command(2, "ocp.params", { "GPP0.rsc", "wave_1.vcd" }),
                     same("\"wave_1.vcd\" named by vcd_file in iteration 1 is the resource file "
                          "\"wave_1.vcd\""),
                     [](const TempDir& d) { copy(d, "ASIC0.rsc", "wave_1.vcd"); } }),
    name_of);

// Two outputs on one file: the later key is named with the earlier one; a
// file of an iteration that does not exist yet is found by its name.
INSTANTIATE_TEST_SUITE_P(
    TwoOutputsOnOneFile, RefusedOutput,
    ::testing::Values(
        RefusedCase{ "PeLogAndResult", { { "pe_logfile", "result.txt" } }, command(),
                     same("\"result.txt\" named by result_file is the output file \"result.txt\" "
                          "named by pe_logfile") },
        RefusedCase{ "MemoryProfileAndWaveform",
                     { { "memory_file", "w.vcd" }, { "vcd_file", "w" } }, command(),
                     same("\"w.vcd\" named by vcd_file is the output file \"w.vcd\" named by "
                          "memory_file") },
        RefusedCase{ "IterationFileOnEarlierOutput",
                     { { "contention_file", "mem_3" }, { "memory_file", "mem" } }, command(4),
                     same("\"mem_3\" named by memory_file in iteration 3 is the output file "
                          "\"mem_3\" named by contention_file") },
        // an existing waveform of iteration 1 links to the memory profile of
        // iteration 2, which does not exist yet
        RefusedCase{ "IterationFileLinkedToOtherIterationFile",
                     { { "memory_file", "mem" }, { "vcd_file", "wave" } }, command(4),
                     same("\"wave_1.vcd\" named by vcd_file in iteration 1 is the output file "
                          "\"mem_2\" named by memory_file in iteration 2"),
                     [](const TempDir& d) { symlink("mem_2", d.file("wave_1.vcd").c_str()); } },
        RefusedCase{ "IterationFileLinkedToLaterIteration", { { "memory_file", "mem" } },
                     command(4),
                     same("\"mem_1\" named by memory_file in iteration 1 is the output file "
                          "\"mem_3\" named by memory_file in iteration 3"),
                     [](const TempDir& d) { symlink("mem_3", d.file("mem_1").c_str()); } },
        // old logs hard-linked to each other: writing one would wipe the other
        RefusedCase{ "HardLinkedOldLogs", { { "pe_logfile", "pe.log" } }, command(),
                     same("\"soc.log\" named by soc_logfile is the output file \"pe.log\" named "
                          "by pe_logfile"),
                     [](const TempDir& d) {
                         unlink(d.file("soc.log").c_str());
                         link(d.file("pe.log").c_str(), d.file("soc.log").c_str());
                     } },
        // one line for every output that is a file named before it
        RefusedCase{ "SeveralConflicts",
                     { { "pe_logfile", "mp3.tg" }, { "result_file", "x.txt" },
                       { "mem_map_file", "x.txt" } },
                     command(),
                     "\n*** Error in configuration file: The output file \"mp3.tg\" named by "
                     "pe_logfile is the task-graph file \"mp3.tg\".\n"
                     "*** Error in configuration file: The output file \"x.txt\" named by "
                     "mem_map_file is the output file \"x.txt\" named by result_file.\n" }),
    name_of);

// Every spelling of one file: a path through "." or "..", a symbolic link
// (also one to a file that does not exist yet, and one given as the input), a
// hard link, and a linked directory on the way.
INSTANTIATE_TEST_SUITE_P(
    Spellings, RefusedOutput,
    ::testing::Values(
        RefusedCase{ "DotSlash", { { "result_file", "./mp3.tg" } }, command(),
                     same("\"./mp3.tg\" named by result_file is the task-graph file \"mp3.tg\"") },
        RefusedCase{ "DotDot", { { "result_file", "sub/../mp3.tg" } }, command(),
                     same("\"sub/../mp3.tg\" named by result_file is the task-graph file "
                          "\"mp3.tg\""),
                     [](const TempDir& d) { mkdir(d.file("sub").c_str(), 0755); } },
        RefusedCase{ "SymbolicLinkToInput", { { "result_file", "link.tg" } }, command(),
                     same("\"link.tg\" named by result_file is the task-graph file \"mp3.tg\""),
                     [](const TempDir& d) { symlink("mp3.tg", d.file("link.tg").c_str()); } },
        RefusedCase{ "InputGivenAsSymbolicLink", { { "pe_logfile", "ASIC0.rsc" } },
                     command(0, "ocp.params", { "GPP0.rsc", "asic.link" }),
                     same("\"ASIC0.rsc\" named by pe_logfile is the resource file \"asic.link\""),
                     [](const TempDir& d) { symlink("ASIC0.rsc", d.file("asic.link").c_str()); } },
        RefusedCase{ "SymbolicLinkToNewFile",
                     { { "pe_logfile", "dangling" }, { "result_file", "new.txt" } }, command(),
                     same("\"new.txt\" named by result_file is the output file \"dangling\" named "
                          "by pe_logfile"),
                     [](const TempDir& d) { symlink("new.txt", d.file("dangling").c_str()); } },
        RefusedCase{ "HardLink", { { "result_file", "hard.tg" } }, command(),
                     same("\"hard.tg\" named by result_file is the task-graph file \"mp3.tg\""),
                     [](const TempDir& d) {
                         link(d.file("mp3.tg").c_str(), d.file("hard.tg").c_str());
                     } },
        // ".." after a linked directory leaves the link's target, not the link
        RefusedCase{ "LinkedDirectoryThenDotDot", { { "result_file", "jump/../../mp3.tg" } },
                     command(),
                     same("\"jump/../../mp3.tg\" named by result_file is the task-graph file "
                          "\"mp3.tg\""),
                     [](const TempDir& d) {
                         mkdir(d.file("deep").c_str(), 0755);
                         mkdir(d.file("deep/inner").c_str(), 0755);
                         symlink("deep/inner", d.file("jump").c_str());
                     } },
        RefusedCase{ "IterationFilesInLinkedDirectory",
                     { { "contention_file", "mem_3" }, { "memory_file", "here/mem" } }, command(4),
                     same("\"here/mem_3\" named by memory_file in iteration 3 is the output file "
                          "\"mem_3\" named by contention_file"),
                     [](const TempDir& d) { symlink(".", d.file("here").c_str()); } },
        RefusedCase{ "IterationFileHardLinkedToInput", { { "memory_file", "mem" } }, command(2),
                     same("\"mem_0\" named by memory_file in iteration 0 is the task-graph file "
                          "\"gsm.tg\""),
                     [](const TempDir& d) {
                         link(d.file("gsm.tg").c_str(), d.file("mem_0").c_str());
                     } },
        RefusedCase{ "IterationFileLinkedToInput", { { "memory_file", "mem" } }, command(2),
                     same("\"mem_1\" named by memory_file in iteration 1 is the task-graph file "
                          "\"mp3.tg\""),
                     [](const TempDir& d) { symlink("mp3.tg", d.file("mem_1").c_str()); } }),
    name_of);

// An output that cannot be created is found before the first file is opened,
// also when it is named by a key opened after others, or only by an iteration.
INSTANTIATE_TEST_SUITE_P(
    NotCreatable, RefusedOutput,
    ::testing::Values(
        RefusedCase{ "ResultInMissingDirectory", { { "result_file", "nodir/result.txt" } },
                     command(), cannot("nodir/result.txt", "result_file") },
        RefusedCase{ "WaveformInMissingDirectory", { { "vcd_file", "nodir/wave" } }, command(),
                     cannot("nodir/wave.vcd", "vcd_file") },
        RefusedCase{ "IterationFileInMissingDirectory", { { "memory_file", "nodir/mem" } },
                     command(2), cannot("nodir/mem_0", "memory_file") },
        RefusedCase{ "MissingDirectoryBeforeDotDot", { { "result_file", "nodir/../result.txt" } },
                     command(), cannot("nodir/../result.txt", "result_file") },
        RefusedCase{ "LinkIntoMissingDirectory", { { "mem_map_file", "lost" } }, command(),
                     cannot("lost", "mem_map_file"),
                     [](const TempDir& d) { symlink("nodir/map.txt", d.file("lost").c_str()); } },
        RefusedCase{ "OutputIsDirectory", { { "mem_map_file", "out" } }, command(),
                     cannot("out", "mem_map_file"),
                     [](const TempDir& d) { mkdir(d.file("out").c_str(), 0755); } },
        RefusedCase{ "IterationFileIsDirectory", { { "memory_file", "mem" } }, command(2),
                     cannot("mem_1", "memory_file"),
                     [](const TempDir& d) { mkdir(d.file("mem_1").c_str(), 0755); } },
        // a descriptor the process does not have open, and a new file where
        // the kernel's file systems allow none, whatever the permissions say
        RefusedCase{ "ClosedDescriptor", { { "result_file", "/dev/fd/87" } }, command(),
                     cannot("/dev/fd/87", "result_file") },
        RefusedCase{ "NewFileInProc", { { "result_file", "/proc/vesk_result.txt" } }, command(),
                     cannot("/proc/vesk_result.txt", "result_file") }),
    name_of);

// Reads a FIFO until its last writer closes it.
class FifoReader {
public:
    explicit FifoReader(const std::string& path) : path_(path)
    {
        mkfifo(path.c_str(), 0644);
        thread_ = std::thread([this] {
            const int fd = open(path_.c_str(), O_RDONLY);
            char buf[4096];
            ssize_t n;
            while (fd >= 0 && (n = read(fd, buf, sizeof buf)) > 0)
                text_.append(buf, static_cast<size_t>(n));
            if (fd >= 0)
                close(fd);
        });
    }
    // Waits for the end of the text; a reader still waiting for a writer is
    // released by one that writes nothing.
    std::string text()
    {
        const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            close(fd);
        thread_.join();
        return text_;
    }

private:
    std::string path_;
    std::string text_;
    std::thread thread_;
};

const std::string result_header = "Profile\tTask Count\tPE#0\tPE#1\t";
const std::string utilisation_header = "PE Utilization:\nProfile\tPEU#0\tPEU#1\t\n";

// Outputs that are not regular files are not refused, also two on one of
// them: the result table and the utilisation table both reach it.
TEST(OutputFiles, TwoOutputsOnStandardOutput)
{
    TempDir dir;
    copy_platform(dir.path());
    dir.write("c.prt", configuration(dir, { { "pe_logfile", "/dev/stdout" },
                                            { "result_file", "/dev/stdout" } }));
    const ChildResult r = run_vesk(dir.path(), command());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.out.find(result_header), std::string::npos);
    EXPECT_NE(r.out.find(utilisation_header), std::string::npos);
}

TEST(OutputFiles, TwoOutputsOnFifo)
{
    TempDir dir;
    copy_platform(dir.path());
    dir.write("c.prt",
              configuration(dir, { { "pe_logfile", "pipe" }, { "result_file", "./pipe" } }));
    FifoReader reader(dir.file("pipe"));
    const ChildResult r = run_vesk(dir.path(), command());
    const std::string text = reader.text();
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(text.find(result_header), std::string::npos);
    EXPECT_NE(text.find(utilisation_header), std::string::npos);
}

// Names that only look like another output's are distinct files: with four
// iterations "mem_10" is no memory profile, "mem_03" has a leading zero, and
// the waveforms end in ".vcd". (Iteration 3 is skipped: it writes no
// profile.)
TEST(OutputFiles, SimilarNamesAreDistinct)
{
    TempDir dir;
    copy_platform(dir.path());
    dir.write("c.prt", configuration(dir, { { "memory_file", "mem" },
                                            { "vcd_file", "mem" },
                                            { "result_file", "mem_10" },
                                            { "contention_file", "mem_03" },
                                            { "mem_map_file", "mem_10.vcd" } }));
    const ChildResult r = run_vesk(dir.path(), command(4));
    EXPECT_EQ(r.exit_code, 0);
    for (const char* f : { "mem_0", "mem_2", "mem_0.vcd", "mem_2.vcd", "mem_03", "mem_10.vcd" })
        EXPECT_TRUE(dir.exists(f)) << f;
    EXPECT_EQ(dir.read("mem_10").rfind(result_header, 0), 0u);
}

// Two processor types on two elements give four assignments: an iteration
// count of 5 ends at iteration 4 before it opens its files, so "mem_4" is
// free for the result table, which receives the four rows.
TEST(OutputFiles, IterationBeyondAssignmentsIsNoConflict)
{
    TempDir dir;
    copy_platform(dir.path());
    dir.write("c.prt",
              configuration(dir, { { "memory_file", "mem" }, { "result_file", "mem_4" } }));
    const ChildResult r = run_vesk(dir.path(), command(5));
    EXPECT_EQ(r.exit_code, 1);
    const std::string end = "\n*** Error in base_convert() : Array size is too small.\n";
    ASSERT_GE(r.out.size(), end.size());
    EXPECT_EQ(r.out.substr(r.out.size() - end.size()), end);
    const std::string rows = dir.read("mem_4");
    EXPECT_EQ(rows.rfind(result_header, 0), 0u);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 5);
}

// A text edit of one platform file: the first occurrence of from becomes to.
struct Edit {
    const char* file;
    const char* from;
    const char* to;
};

struct SetUpFault {
    const char* name;
    std::vector<Edit> edits;
    std::string error; // the end of standard output
};

void PrintTo(const SetUpFault& c, std::ostream* os)
{
    *os << c.name;
}

class SetUpFaultRun : public ::testing::TestWithParam<SetUpFault> {};

// The output files are created only once the first iteration is set up, so
// a run refused while the model is built, the channels are checked or the
// first iteration's tasks are configured leaves the files of an earlier run
// byte for byte and creates none (before, every output had been truncated
// by then).
TEST_P(SetUpFaultRun, LeavesEarlierOutputs)
{
    const SetUpFault& c = GetParam();
    TempDir dir;
    copy_platform(dir.path());
    dir.write("c.prt", configuration(dir, {}));
    for (const char* f : { "pe.log", "soc.log", "app.log", "result.txt", "contention.txt",
                           "memory_map.txt", "memory_profile.txt", "waveform.vcd" })
        dir.write(f, std::string("earlier ") + f + "\n");
    for (const Edit& e : c.edits) {
        std::string text = dir.read(e.file);
        const size_t at = text.find(e.from);
        ASSERT_NE(at, std::string::npos) << e.file << ": " << e.from;
        dir.write(e.file, text.replace(at, std::string(e.from).size(), e.to));
    }
    const auto before = snapshot(dir.path());

    const ChildResult r = run_vesk(dir.path(), command());
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_code, 1);
    ASSERT_GE(r.out.size(), c.error.size()) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - c.error.size()), c.error) << r.out;
    EXPECT_EQ(snapshot(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Refused, SetUpFaultRun,
    ::testing::Values(
        // the model is built
        SetUpFault{ "ProcessorBeyondResourceFiles", { { "c.prt", "processor = 1", "processor = 5" } },
                    "\n*** FATAL ERROR in tg_parser::get_DB() : Index out of range.\n"
                    "Configuration file c.prt, MODULE block of PE#1: processor = 5 is not below "
                    "2, the number of resource files after \"-rsc\".\n" },
        SetUpFault{ "MissingModuleKey", { { "c.prt", "  scheduler = 1\n", "" } },
                    "\n*** Error in configuration file: MODULE-declaration error for PE1. No "
                    "scheduler type declaration found. Usage: ''scheduler'' = <type>\n"
                    "Configuration file c.prt, line 34: the MODULE block of PE#1 has no scheduler "
                    "entry.\n" },
        SetUpFault{ "TaskOnMissingElement", { { "c.prt", "TASK: 2, 1", "TASK: 2, 7" } },
                    "\n*** Error in vesk_macros::task_partitioning(): Task 2 in application: "
                    "mp3.tg has been assigned to a PE ID, which is out of range.\nPE ID : 7Valid "
                    "PE ID range: 0...1. Please correct the partitioning file.\nConfiguration file "
                    "c.prt, line 54: TASK: 2, 7 names PE#7; the command line's elements are PE#0 "
                    "to PE#1.\n" },
        // the channels are checked when the first iteration starts
        SetUpFault{ "OcpConfigurationRefused", { { "ocp.params", "burstlength i:1", "burstlength i:0" } },
                    "The channel configuration is read from the OCP parameter file ocp.params.\n" },
        // the first iteration's tasks are given their transfers
        SetUpFault{ "ZeroWordsBetweenElements", { { "comm.cmm", "  1  16", "  1  0" } },
                    " Task graph: mp3.tg, edge type: 1\n" }),
    [](const ::testing::TestParamInfo<SetUpFault>& info) { return std::string(info.param.name); });

} // namespace
