// The model-building operations: configuration blocks of the processing
// elements, dependency records, the task partition, the tasks' remote
// receivers, the receive-address memory maps and the exploration's digits.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "application/PerTask.h"
#include "extension/vesk_macros.h"
#include "parsers/parser.h"
#include "parsers/scanAPP.h"
#include "parsers/scanCMM.h"
#include "support/child_run.h"

namespace {

const char* const pe_blocks = R"(
MODULE {
  peID = 0
  address = 0x000000 : 0x0FFFFF
  processor = 0
  synchronizer = 0
  resource_allocator = 0
  scheduler = 1
  monitor = yes
}
MODULE {
  peID = 1
  address = 0x100000 : 0x1FFFFF
  processor = 1
  synchronizer = 2
  resource_allocator = 3
  scheduler = 0
  monitor = no
  monitor = yes
}
MODULE {
  soc_comm_topology = 0
  soc_allocator = 0, 2
}
)";

// a.tg: 1 -> 2, both on PE#0.
const char* const graph_a = "HYPERPERIOD 0.1\nTOLERABLE_TIMING_PENALTY 1\n"
                            "TASK: (0 0) TTYPE: 0 EPST: 0 DTYPE: HARD DEADLINE: 0.1\n"
                            "TASK: (0 1) TTYPE: 0 EPST: 0 DTYPE: HARD DEADLINE: 0.1\n"
                            "EDGE: (0 0) --> (0 1) ETYPE: 0\n";
// b.tg: 1 -> 3 and 2 -> 3; 1 and 2 on PE#1, 3 on PE#0.
const char* const graph_b = "HYPERPERIOD 0.1\nTOLERABLE_TIMING_PENALTY 1\n"
                            "TASK: (0 0) TTYPE: 0 EPST: 0 DTYPE: HARD DEADLINE: 0.1\n"
                            "TASK: (0 1) TTYPE: 0 EPST: 0 DTYPE: HARD DEADLINE: 0.1\n"
                            "TASK: (0 2) TTYPE: 0 EPST: 0 DTYPE: HARD DEADLINE: 0.1\n"
                            "EDGE: (0 0) --> (0 2) ETYPE: 1\n"
                            "EDGE: (0 1) --> (0 2) ETYPE: 0\n";
// c.tg: 1 -> 2, 1 -> 3, 1 -> 4; 1 and 4 on PE#0, 2 and 3 on PE#1.
const char* const graph_c = "HYPERPERIOD 0.1\nTOLERABLE_TIMING_PENALTY 1\n"
                            "TASK: (0 0) TTYPE: 0 EPST: 0 DTYPE: HARD DEADLINE: 0.1\n"
                            "TASK: (0 1) TTYPE: 0 EPST: 0 DTYPE: HARD DEADLINE: 0.1\n"
                            "TASK: (0 2) TTYPE: 0 EPST: 0 DTYPE: HARD DEADLINE: 0.1\n"
                            "TASK: (0 3) TTYPE: 0 EPST: 0 DTYPE: HARD DEADLINE: 0.1\n"
                            "EDGE: (0 0) --> (0 3) ETYPE: 0\n"
                            "EDGE: (0 0) --> (0 2) ETYPE: 1\n"
                            "EDGE: (0 0) --> (0 1) ETYPE: 0\n";

const char* const partition = R"(
APPLICATION {
  NAME: "a.tg"
  TASK: 1, 0
  TASK: 2, 0
}
APPLICATION {
  NAME: "b.tg"
  TASK: 1, 1
  TASK: 2, 1
  TASK: 3, 0
}
APPLICATION {
  NAME: "c.tg"
  TASK: 1, 0
  TASK: 2, 1
  TASK: 3, 1
  TASK: 4, 0
}
)";

const char* const comm = "@COMM {\n# type  words\n  0  4\n  1  16\n}\n";

// The readers and tasks of a small platform, built like the model does.
struct Platform {
    TempDir dir;
    scanAPP apps;
    scanCMM comms;
    parser prt{ 2, 1 };
    std::vector<PerTask*> task_pool;

    Platform(const std::string& config, const std::vector<std::string>& graphs = { "a.tg", "b.tg", "c.tg" })
    {
        dir.write("a.tg", graph_a);
        dir.write("b.tg", graph_b);
        dir.write("c.tg", graph_c);
        dir.write("comm.cmm", comm);
        dir.write("arch.prt", config);
        for (const std::string& g : graphs)
            apps.scan(dir.file(g).c_str());
        comms.openfile(dir.file("comm.cmm").c_str());
        EXPECT_FALSE(prt.scan_file(dir.file("arch.prt").c_str(), true));
    }

    void build_tasks()
    {
        for (uint32_t i = 0; i < apps.get_DB_size(); ++i) {
            const app_DB_type& app = apps.get_DB(i);
            for (uint32_t j = 0; j <= app.maxID; ++j)
                if (app.task_DB[j].used)
                    task_pool.push_back(new PerTask(app.task_DB[j].name, i, j, i, 100000, 100000, 0,
                                                    nullptr, false, nullptr));
        }
    }

    PerTask* task(uint32_t t, uint32_t a) const
    {
        for (PerTask* p : task_pool)
            if (p->get_taskID() == t && p->get_appID() == a)
                return p;
        return nullptr;
    }

    ~Platform()
    {
        for (PerTask* p : task_pool)
            delete p;
    }
};

// Every entry of a processing element's block lands in its field; a second
// "monitor" entry overrides the first.
TEST(GetPeData, ReadsTheElementsBlock)
{
    Platform p(pe_blocks);
    vesk_macros m;
    pe_data_type d0 = m.get_pe_data(0, p.prt);
    EXPECT_EQ(d0.addr_lo, 0x0u);
    EXPECT_EQ(d0.addr_hi, 0xFFFFFu);
    EXPECT_EQ(d0.processor, 0u);
    EXPECT_EQ(d0.sched, 1u);
    EXPECT_TRUE(d0.monitor);
    pe_data_type d1 = m.get_pe_data(1, p.prt);
    EXPECT_EQ(d1.addr_lo, 0x100000u);
    EXPECT_EQ(d1.addr_hi, 0x1FFFFFu);
    EXPECT_EQ(d1.processor, 1u);
    EXPECT_EQ(d1.synch, 2u);
    EXPECT_EQ(d1.alloc, 3u);
    EXPECT_EQ(d1.sched, 0u);
    EXPECT_TRUE(d1.monitor);
}

struct BlockFault {
    const char* name;
    const char* block;   // MODULE block of PE#3
    std::string expected;
    std::string where;   // the line after it, after "Configuration file <path>"
};

void PrintTo(const BlockFault& c, std::ostream* os)
{
    *os << c.name;
}

class GetPeDataFault : public ::testing::TestWithParam<BlockFault> {};

// A missing block or entry ends the run with status 1; the first missing
// entry in the fixed order is the one reported, followed by a line naming
// the configuration file and the block's line (line 25, after the 24 lines
// of pe_blocks).
TEST_P(GetPeDataFault, EndsTheRunWithItsText)
{
    Platform p(std::string(pe_blocks) + GetParam().block);
    ChildResult r = run_child([&] { vesk_macros().get_pe_data(3, p.prt); });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, GetParam().expected + "Configuration file " + p.dir.file("arch.prt") +
                         GetParam().where);
}

const std::string block_error = "\n*** Error in configuration file: MODULE-declaration error for PE3.";

INSTANTIATE_TEST_SUITE_P(
    Entries, GetPeDataFault,
    ::testing::Values(
        BlockFault{ "NoBlock", "",
                    "\n*** Error in confifuration file: No module-declaration found PE3. Usage: "
                    "''peID'' = 3\n",
                    ": no MODULE block has peID = 3.\n" },
        BlockFault{ "NoAddress", "MODULE {\n peID = 3\n processor = 0\n}\n",
                    block_error + " No address declaration found. Usage: ''address'' = "
                                  "<addr_lo>:<addr_hi>\n",
                    ", line 25: the MODULE block of PE#3 has no address entry.\n" },
        BlockFault{ "NoProcessor", "MODULE {\n peID = 3\n address = 0x300000 : 0x3FFFFF\n}\n",
                    block_error + " No processor type declaration found. Usage: ''processor'' = "
                                  "<type>\n",
                    ", line 25: the MODULE block of PE#3 has no processor entry.\n" },
        BlockFault{ "NoSynchronizer",
                    "MODULE {\n peID = 3\n address = 0x300000 : 0x3FFFFF\n processor = 0\n}\n",
                    block_error + " No synchronizer type declaration found. Usage: "
                                  "''synchronizer'' = <type>\n",
                    ", line 25: the MODULE block of PE#3 has no synchronizer entry.\n" },
        BlockFault{ "NoAllocator",
                    "MODULE {\n peID = 3\n address = 0x300000 : 0x3FFFFF\n processor = 0\n"
                    " synchronizer = 0\n}\n",
                    block_error + " No resource allocator type declaration found. Usage: "
                                  "''resource_allocator'' = <type>\n",
                    ", line 25: the MODULE block of PE#3 has no resource_allocator entry.\n" },
        BlockFault{ "NoScheduler",
                    "MODULE {\n peID = 3\n address = 0x300000 : 0x3FFFFF\n processor = 0\n"
                    " synchronizer = 0\n resource_allocator = 0\n}\n",
                    block_error + " No scheduler type declaration found. Usage: ''scheduler'' = "
                                  "<type>\n",
                    ", line 25: the MODULE block of PE#3 has no scheduler entry.\n" },
        // Entry names compare with case: "Monitor" is not "monitor".
        BlockFault{ "NoMonitor",
                    "MODULE {\n peID = 3\n address = 0x300000 : 0x3FFFFF\n processor = 0\n"
                    " synchronizer = 0\n resource_allocator = 0\n scheduler = 0\n Monitor = 1\n}\n",
                    block_error + " No monitor declaration found. Usage: ''monitor'' = "
                                  "[1|0]|[true|false]|[yes|no]\n",
                    ", line 25: the MODULE block of PE#3 has no monitor entry.\n" }),
    [](const ::testing::TestParamInfo<BlockFault>& info) { return std::string(info.param.name); });

// The dependency records copy each application's name, maxID, task flags
// and matrix (row successor, column predecessor).
TEST(CopyDb, CopiesEveryApplication)
{
    Platform p(pe_blocks);
    vesk_macros m;
    dm_type* dm = m.copy_db(p.apps);
    EXPECT_STREQ(dm[1].name, p.dir.file("b.tg").c_str());
    EXPECT_EQ(dm[1].maxID, 3u);
    EXPECT_FALSE(dm[1].task[0]);
    EXPECT_TRUE(dm[1].task[1] && dm[1].task[2] && dm[1].task[3]);
    EXPECT_EQ(dm[1].matrix[3][1], 1u);
    EXPECT_EQ(dm[1].matrix[3][2], 1u);
    EXPECT_EQ(dm[1].matrix[1][3], 0u);
    EXPECT_EQ(dm[2].maxID, 4u);
    EXPECT_EQ(dm[2].matrix[4][1], 1u);
}

// Each task gets the element of its TASK: line in the first APPLICATION
// block whose NAME occurs in the task graph's path.
TEST(SetTaskPeID, AppliesThePartition)
{
    Platform p(std::string(pe_blocks) + partition);
    p.build_tasks();
    vesk_macros().set_task_peID(p.apps, p.prt, p.task_pool, 2);
    EXPECT_EQ(p.task(1, 0)->get_pe(), 0u);
    EXPECT_EQ(p.task(1, 1)->get_pe(), 1u);
    EXPECT_EQ(p.task(3, 1)->get_pe(), 0u);
    EXPECT_EQ(p.task(2, 2)->get_pe(), 1u);
    EXPECT_EQ(p.task(4, 2)->get_pe(), 0u);
}

// The NAME is a substring match of the path, and the first matching block
// wins: "tg" matches a.tg before the block named "a.tg".
TEST(SetTaskPeID, FirstSubstringMatchWins)
{
    Platform p(std::string(pe_blocks) +
                   "APPLICATION {\n NAME: \"tg\"\n TASK: 1, 1\n TASK: 2, 1\n}\n" + partition,
               { "a.tg" });
    p.build_tasks();
    vesk_macros().set_task_peID(p.apps, p.prt, p.task_pool, 2);
    EXPECT_EQ(p.task(1, 0)->get_pe(), 1u);
    EXPECT_EQ(p.task(2, 0)->get_pe(), 1u);
}

struct PartitionFault {
    const char* name;
    const char* blocks;
    std::string (*expected)(const TempDir&);
};

void PrintTo(const PartitionFault& c, std::ostream* os)
{
    *os << c.name;
}

class SetTaskPeIDFault : public ::testing::TestWithParam<PartitionFault> {};

// Partition faults end the run with status 1 and their text.
TEST_P(SetTaskPeIDFault, EndsTheRunWithItsText)
{
    Platform p(std::string(pe_blocks) + GetParam().blocks, { "a.tg" });
    p.build_tasks();
    ChildResult r = run_child([&] { vesk_macros().set_task_peID(p.apps, p.prt, p.task_pool, 2); });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, GetParam().expected(p.dir));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SetTaskPeIDFault,
    ::testing::Values(
        PartitionFault{ "NoApplicationBlock", "APPLICATION {\n NAME: \"gsm\"\n TASK: 1, 0\n}\n",
                        [](const TempDir& d) {
                            return "\n*** Error in vesk_macros::task_partitioning(): No application "
                                   "declaration found for " +
                                   d.file("a.tg") + " in partitioning file.\nConfiguration file " +
                                   d.file("arch.prt") +
                                   ": no APPLICATION block has a NAME: that occurs in " +
                                   d.file("a.tg") + ".\n";
                        } },
        // Numbers from 0 instead of the stored numbers: task 2 has no line.
        PartitionFault{ "NumbersFromZero", "APPLICATION {\n NAME: \"a.tg\"\n TASK: 0, 0\n TASK: 1, 1\n}\n",
                        [](const TempDir& d) {
                            return "\n*** Error in vesk_macros::task_partitioning(): No declaration "
                                   "found for task 2 in application: " +
                                   d.file("a.tg") +
                                   ". Please correct the partitioning file.\nConfiguration file " +
                                   d.file("arch.prt") +
                                   ", line 25: the APPLICATION block \"a.tg\" has no TASK: line "
                                   "for task 2.\n";
                        } },
        PartitionFault{ "PeOutOfRange", "APPLICATION {\n NAME: \"a.tg\"\n TASK: 1, 2\n TASK: 2, 0\n}\n",
                        [](const TempDir& d) {
                            return "\n*** Error in vesk_macros::task_partitioning(): Task 1 in "
                                   "application: " +
                                   d.file("a.tg") +
                                   " has been assigned to a PE ID, which is out of range.\n"
                                   "PE ID : 2Valid PE ID range: 0...1. Please correct the "
                                   "partitioning file.\nConfiguration file " +
                                   d.file("arch.prt") +
                                   ", line 27: TASK: 1, 2 names PE#2; the command line's elements "
                                   "are PE#0 to PE#1.\n";
                        } }),
    [](const ::testing::TestParamInfo<PartitionFault>& info) { return std::string(info.param.name); });

// Only successors on other elements are listed, in ascending successor
// order, with the successor element's range and the words of the edge type.
TEST(TaskConfiguration, ListsRemoteSuccessors)
{
    Platform p(std::string(pe_blocks) + partition);
    p.build_tasks();
    vesk_macros m;
    m.set_task_peID(p.apps, p.prt, p.task_pool, 2);
    m.task_configuration(p.apps, p.comms, p.prt, p.task_pool, 2);

    // a.tg: 1 -> 2 on one element: nothing to send.
    EXPECT_TRUE(p.task(1, 0)->soc.empty());
    // b.tg: 1 (PE#1) -> 3 (PE#0), edge type 1: 16 words into PE#0's range.
    ASSERT_EQ(p.task(1, 1)->soc.size(), 1u);
    const soc_comm_nfo_type& s = p.task(1, 1)->soc[0];
    EXPECT_EQ(s.taskID, 3u);
    EXPECT_EQ(s.appID, 1u);
    EXPECT_EQ(s.addrLO, 0x0u);
    EXPECT_EQ(s.addrHI, 0xFFFFFu);
    EXPECT_EQ(s.transfer_size, 16u);
    EXPECT_EQ(s.transfer_type, 1u);
    // c.tg: 1 (PE#0) -> 2 and 3 (PE#1) in ascending order; 4 is local.
    ASSERT_EQ(p.task(1, 2)->soc.size(), 2u);
    EXPECT_EQ(p.task(1, 2)->soc[0].taskID, 2u);
    EXPECT_EQ(p.task(1, 2)->soc[0].transfer_size, 4u);
    EXPECT_EQ(p.task(1, 2)->soc[0].addrLO, 0x100000u);
    EXPECT_EQ(p.task(1, 2)->soc[1].taskID, 3u);
    EXPECT_EQ(p.task(1, 2)->soc[1].transfer_size, 16u);
    EXPECT_TRUE(p.task(4, 2)->soc.empty());

    // The lists are rebuilt from the current elements: with every task on
    // PE#0 nothing is sent.
    for (PerTask* t : p.task_pool)
        t->set_pe(0);
    m.task_configuration(p.apps, p.comms, p.prt, p.task_pool, 2);
    for (PerTask* t : p.task_pool)
        EXPECT_TRUE(t->soc.empty());
}

// An edge to a task slot that the task graph does not declare (slot 2, below
// the largest task 3) cannot be served: the run ends naming it. The reader
// refuses such a file, so the slot is cleared after reading to reach the
// builder's own check.
TEST(TaskConfiguration, UndeclaredSuccessorEndsTheRun)
{
    Platform p(std::string(pe_blocks) + "APPLICATION {\n NAME: \"d.tg\"\n TASK: 1, 0\n TASK: 3, 1\n}\n", {});
    p.dir.write("d.tg", "HYPERPERIOD 0.1\nTOLERABLE_TIMING_PENALTY 1\n"
                        "TASK: (0 0) TTYPE: 0 EPST: 0 DTYPE: HARD DEADLINE: 0.1\n"
                        "TASK: (0 1) TTYPE: 0 EPST: 0 DTYPE: HARD DEADLINE: 0.1\n"
                        "TASK: (0 2) TTYPE: 0 EPST: 0 DTYPE: HARD DEADLINE: 0.1\n"
                        "EDGE: (0 0) --> (0 1) ETYPE: 0\n");
    p.apps.scan(p.dir.file("d.tg").c_str());
    const_cast<app_DB_type&>(p.apps.get_DB(0)).task_DB[2].used = false;
    p.build_tasks();
    vesk_macros m;
    m.set_task_peID(p.apps, p.prt, p.task_pool, 2);
    ChildResult r = run_child([&] { m.task_configuration(p.apps, p.comms, p.prt, p.task_pool, 2); });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "\n*** Error in vesk_macros::task_configuration(): task 2 in application: " +
                         p.dir.file("d.tg") +
                         " is a successor of task 1 but is not declared in the task graph.\n");
}

// The adapters keep one thread record per application for 8 applications:
// application 8 may run, but not send data between elements.
TEST(TaskConfiguration, NinthApplicationCannotSendBetweenElements)
{
    std::string blocks = pe_blocks;
    for (int i = 0; i <= 8; ++i)
        blocks += "APPLICATION {\n NAME: \"g" + std::to_string(i) + ".tg\"\n TASK: 1, 0\n TASK: 2, " +
                  (i == 8 ? "1" : "0") + "\n}\n";
    Platform p(blocks, {});
    for (int i = 0; i <= 8; ++i) {
        const std::string name = "g" + std::to_string(i) + ".tg";
        p.dir.write(name, graph_a);
        p.apps.scan(p.dir.file(name).c_str());
    }
    p.build_tasks();
    vesk_macros m;
    m.set_task_peID(p.apps, p.prt, p.task_pool, 2);
    ChildResult r = run_child([&] { m.task_configuration(p.apps, p.comms, p.prt, p.task_pool, 2); });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "\n*** Error in vesk_macros::task_configuration(): task 1 in application: " +
                         p.dir.file("g8.tg") +
                         " (application 8) sends data from PE#0 to PE#1; only applications 0 to 7 "
                         "can exchange data between PEs.\n");

    // With both of its tasks on one element it runs like any other.
    p.task(2, 8)->set_pe(0);
    m.task_configuration(p.apps, p.comms, p.prt, p.task_pool, 2);
    EXPECT_TRUE(p.task(1, 8)->soc.empty());
}

// A receive address beyond the receiving element's range would reach
// another element: b.tg's task 3 on PE#0 (0x0 to 0x2FF) receives task 1's
// data at 0x10301.
TEST(MemoryMap, AddressOutsideTheElementsRangeEndsTheRun)
{
    std::string blocks = pe_blocks;
    blocks.replace(blocks.find("0x0FFFFF"), 8, "0x0002FF");
    Platform p(blocks + partition, { "a.tg", "b.tg" });
    p.build_tasks();
    vesk_macros m;
    m.set_task_peID(p.apps, p.prt, p.task_pool, 2);
    ChildResult r = run_child([&] { m.create_memory_map(p.apps, p.prt, p.task_pool, 2); });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "\n*** Error in vesk_macros::create_memory_map(): the receive address 0x10301 "
                     "of task 3 in application: " +
                         p.dir.file("b.tg") + " lies outside the address range 0x0...0x2ff of PE#0.\n");
}

// The listing: b.tg's task 3 on PE#0 (lower address 0) receives from its
// predecessors 1 and 2 on PE#1 at 0 + 1*0x10000 + 3*0x100 + 1 and + 2;
// c.tg's tasks 2 and 3 on PE#1 (0x100000) receive from task 1 of
// application 2; tasks whose predecessors are local show no address.
TEST(MemoryMap, ListsTheReceiveAddressesOfEveryElement)
{
    Platform p(std::string(pe_blocks) + partition);
    p.build_tasks();
    vesk_macros m;
    m.set_task_peID(p.apps, p.prt, p.task_pool, 2);
    m.create_memory_map(p.apps, p.prt, p.task_pool, 2);
    std::ostringstream file;
    file << std::hex << std::setfill('*');
    ChildResult r = run_child([&] { m.dump_memory_map(p.apps, true, nullptr, 2, 7); });
    m.dump_memory_map(p.apps, false, &file, 2, 7);

    const std::string a = p.dir.file("a.tg"), b = p.dir.file("b.tg"), c = p.dir.file("c.tg");
    const std::string expected = "\nTask memory map for iteration: 7\n" + std::string(37, '-') +
                                 "\n   PE#0:"
                                 "\n   Task(  1," + a + ") : "
                                 "\n   Task(  2," + a + ") : "
                                 "\n   Task(  3," + b + ") : 0x10301,0x10302"
                                 "\n   Task(  1," + c + ") : "
                                 "\n   Task(  4," + c + ") : "
                                 "\n"
                                 "\n   PE#1:"
                                 "\n   Task(  1," + b + ") : "
                                 "\n   Task(  2," + b + ") : "
                                 "\n   Task(  2," + c + ") : 0x120201"
                                 "\n   Task(  3," + c + ") : 0x120301"
                                 "\n";
    EXPECT_EQ(r.out, expected);
    // The file gets the same text whatever its formatting, which it keeps.
    std::string text = file.str();
    EXPECT_EQ(text, expected);
    EXPECT_EQ(file.fill(), '*');
    EXPECT_TRUE(file.flags() & std::ios::hex);
}

// An element without tasks writes nothing; with neither the screen nor a
// file nothing at all is written.
TEST(MemoryMap, ElementWithoutTasksWritesNothing)
{
    Platform p(std::string(pe_blocks) + partition, { "a.tg" });
    p.build_tasks();
    vesk_macros m;
    m.set_task_peID(p.apps, p.prt, p.task_pool, 2);
    m.create_memory_map(p.apps, p.prt, p.task_pool, 2);
    ChildResult quiet = run_child([&] { m.dump_memory_map(p.apps, false, nullptr, 2, 0); });
    EXPECT_EQ(quiet.out, "");
    ChildResult r = run_child([&] { m.dump_memory_map(p.apps, true, nullptr, 2, 0); });
    EXPECT_EQ(r.out, "\nTask memory map for iteration: 0\n" + std::string(37, '-') +
                         "\n   PE#0:\n   Task(  1," + p.dir.file("a.tg") + ") : \n   Task(  2," +
                         p.dir.file("a.tg") + ") : \n");
}

struct DigitCase {
    uint32_t base;
    uint32_t i;
    std::vector<uint32_t> digits; // arr[0..2] after the call; arr starts 9, 9, 9
};

class BaseConvert : public ::testing::TestWithParam<DigitCase> {};

// Only as many digits as i has are written, least significant first; the
// entries above keep their values.
TEST_P(BaseConvert, WritesTheDigitsOfTheNumber)
{
    uint32_t arr[3] = { 9, 9, 9 };
    vesk_macros().base_convert(arr, 3, GetParam().base, GetParam().i);
    EXPECT_EQ(std::vector<uint32_t>(arr, arr + 3), GetParam().digits);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, BaseConvert,
    ::testing::Values(DigitCase{ 2, 0, { 0, 9, 9 } }, DigitCase{ 2, 1, { 1, 9, 9 } },
                      DigitCase{ 2, 6, { 0, 1, 1 } }, DigitCase{ 2, 7, { 1, 1, 1 } },
                      DigitCase{ 3, 5, { 2, 1, 9 } }, DigitCase{ 10, 123, { 3, 2, 1 } },
                      DigitCase{ 1, 0, { 0, 9, 9 } }));

// A number with more digits than entries ends the run with status 1: 8 in
// base 2 needs 4; with base 1 only 0 fits.
TEST(BaseConvertFault, NumberTooLargeEndsTheRun)
{
    for (auto [base, i] : { std::pair<uint32_t, uint32_t>{ 2, 8 }, { 1, 1 }, { 10, 1000 } }) {
        ChildResult r = run_child([&] {
            uint32_t arr[3] = {};
            vesk_macros().base_convert(arr, 3, base, i);
        });
        EXPECT_EQ(r.exit_code, 1) << base << " " << i;
        EXPECT_EQ(r.out, "\n*** Error in base_convert() : Array size is too small.\n");
    }
}

} // namespace
