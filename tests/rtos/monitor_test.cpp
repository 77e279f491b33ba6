#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <systemc>

#include "rtos/monitor.h"
#include "support/child_run.h"

namespace {

message_type msg(uint32_t id, uint32_t tnum, uint32_t comm, const char* text)
{
    message_type m{};
    m.messageID = id;
    m.tnum = tnum;
    m.comm = comm;
    m.text = text;
    return m;
}

enum class Op { application, allocator, scheduler };

struct LineCase {
    const char* name;
    Op op;
    message_type m;
    const char* expected;
};

void call(monitor& mon, Op op, message_type* m)
{
    switch (op) {
    case Op::application: mon.mon_application(m); break;
    case Op::allocator: mon.mon_allocator(m); break;
    case Op::scheduler: mon.mon_scheduler(m); break;
    }
}

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class MonitorLine : public ::testing::TestWithParam<LineCase> {};

// Each message kind's line at the start of an iteration: time "0 s" padded
// to 10 columns (seven blanks), element 1, labels as the senders give them.
TEST_P(MonitorLine, WritesTheLineByteForByte)
{
    const LineCase& c = GetParam();
    std::ostringstream log;
    monitor mon(1, false, &log);
    message_type m = c.m;
    call(mon, c.op, &m);
    EXPECT_EQ(log.str(), c.expected);
}

std::vector<LineCase> line_cases()
{
    message_type res = msg(RESOURCE_INDICATION, make_pincode(3, 1), REQUEST, "request");
    res.resourceID = 4;
    message_type io_res = msg(RESOURCE_INDICATION, IO_TASK_PINCODE, RELEASE, "release");
    io_res.resourceID = 0;
    return {
        { "ReadyGoesToScheduler", Op::application, msg(22, make_pincode(2, 0), READY, "ready"),
          "\n       0 s     PE#1: task(2,0) (ready) -> scheduler " },
        // a finished indication is preceded by an empty line
        { "FinishedHasEmptyLineBefore", Op::application, msg(22, make_pincode(1, 3), FINISHED, "finished"),
          "\n\n       0 s     PE#1: task(1,3) (finished) -> scheduler " },
        { "IoTaskIndication", Op::application, msg(22, IO_TASK_PINCODE, FINISHED, "IO task finished"),
          "\n\n       0 s     PE#1: task(IO) (IO task finished) -> scheduler " },
        { "ExtFinishedGoesToScheduler", Op::application, msg(22, 0, EXT_FINISHED, "external task finished"),
          "\n       0 s     PE#1: task(0,0) (external task finished) -> scheduler " },
        // codes the synchronizer keeps name it as the receiver
        { "ResumeStaysInSynchronizer", Op::application, msg(22, make_pincode(5, 2), RESUME, "resuming"),
          "\n       0 s     PE#1: task(5,2) (resuming) -> synchronizer " },
        { "RunningStaysInSynchronizer", Op::application, msg(22, make_pincode(5, 2), RUNNING, "running"),
          "\n       0 s     PE#1: task(5,2) (running) -> synchronizer " },
        { "PreemptedStaysInSynchronizer", Op::application, msg(22, make_pincode(5, 2), PREEMPTED, "preempt"),
          "\n       0 s     PE#1: task(5,2) (preempt) -> synchronizer " },
        { "Code26StaysInSynchronizer", Op::application, msg(22, make_pincode(5, 2), 26, "x"),
          "\n       0 s     PE#1: task(5,2) (x) -> synchronizer " },
        { "NocTransactionGoesToScheduler", Op::application, msg(22, make_pincode(5, 2), NOC_TRANSACTION, "NoC transaction"),
          "\n       0 s     PE#1: task(5,2) (NoC transaction) -> scheduler " },
        { "ResourceRequest", Op::application, res,
          "\n       0 s     PE#1: task(3,1) (request resource# 4)-> allocator " },
        { "IoTaskResourceRelease", Op::application, io_res,
          "\n       0 s     PE#1: task(IO) (release resource# 0)-> allocator " },
        // mon_application writes nothing for replies and commands
        { "ApplicationIgnoresReply", Op::application, msg(24, make_pincode(1, 0), GRANTED, "granted"), "" },
        { "ApplicationIgnoresCommand", Op::application, msg(25, make_pincode(1, 0), RUN, "run"), "" },
        // the allocator reply carries no element number
        { "AllocatorReply", Op::allocator, msg(24, make_pincode(1, 0), GRANTED, "granted"),
          "\n       0 s\t     allocator (granted)-> scheduler" },
        { "AllocatorIgnoresIndication", Op::allocator, msg(22, make_pincode(1, 0), READY, "ready"), "" },
        { "SchedulerRun", Op::scheduler, msg(25, make_pincode(2, 0), RUN, "run"),
          "\n       0 s     PE#1: scheduler (run) -> task(2,0)" },
        { "SchedulerToIoTask", Op::scheduler, msg(25, IO_TASK_PINCODE, RUN, "start request"),
          "\n       0 s     PE#1: scheduler (start request) -> task(IO)" },
        // every messageID but 26 is traced as a command
        { "SchedulerTracesAnyButTransfer", Op::scheduler, msg(22, make_pincode(4, 1), PAUSE, "preempt"),
          "\n       0 s     PE#1: scheduler (preempt) -> task(4,1)" },
        { "SchedulerIgnoresTransfer", Op::scheduler, msg(26, make_pincode(4, 1), 0, "request to SoC"), "" },
    };
}

INSTANTIATE_TEST_SUITE_P(Lines, MonitorLine, ::testing::ValuesIn(line_cases()),
                         [](const ::testing::TestParamInfo<LineCase>& i) { return std::string(i.param.name); });

// A transfer indication writes one line per successor, all with one time
// stamp; the address is the sender's pincode plus the receiver's lower
// address in hex (0x21 + 0x10000000), and the stream is decimal again after.
TEST(Monitor, TransferIndicationWritesOneLinePerSuccessor)
{
    std::vector<soc_comm_nfo_type> soc{
        { 3, 1, 0x10000000, 0x1FFFFFFF, 8, 1 },
        { 4, 1, 0x20000000, 0x2FFFFFFF, 16, 2 },
        { 5, 0, 0xA0, 0xFF, 1, 3 },
    };
    message_type m = msg(26, make_pincode(2, 1), 0, "request to SoC");
    m.soc = &soc;
    std::ostringstream log;
    monitor mon(0, false, &log);
    mon.mon_application(&m);
    log << 42;
    EXPECT_EQ(log.str(),
              "\n       0 s     PE#0: task(2,1) (request to SoC: task(3,1),addr=0x10000021,transfer size=8,transfer type=1)-> adaptor"
              "\n       0 s     PE#0: task(2,1) (request to SoC: task(4,1),addr=0x20000021,transfer size=16,transfer type=2)-> adaptor"
              "\n       0 s     PE#0: task(2,1) (request to SoC: task(5,0),addr=0xc1,transfer size=1,transfer type=3)-> adaptor"
              "42");
}

// An empty successor list writes nothing; a FINISHED code left in a
// transfer indication still writes its empty line first.
TEST(Monitor, TransferIndicationWithoutSuccessors)
{
    std::vector<soc_comm_nfo_type> soc;
    message_type m = msg(26, make_pincode(2, 1), 0, "request to SoC");
    m.soc = &soc;
    std::ostringstream log;
    monitor mon(0, false, &log);
    mon.mon_application(&m);
    EXPECT_EQ(log.str(), "");
    m.comm = FINISHED;
    mon.mon_application(&m);
    EXPECT_EQ(log.str(), "\n");
}

// The caller's formatting (hex, fill, left adjust, width) survives a line.
TEST(Monitor, RestoresStreamFormatting)
{
    std::vector<soc_comm_nfo_type> soc{ { 3, 1, 0x100, 0x1FF, 8, 1 } };
    message_type m = msg(26, make_pincode(2, 1), 0, "request to SoC");
    m.soc = &soc;
    std::ostringstream log;
    log << std::hex << std::left << std::setfill('*');
    const std::ios_base::fmtflags before = log.flags();
    monitor mon(7, false, &log);
    mon.mon_application(&m);
    EXPECT_EQ(log.flags(), before);
    EXPECT_EQ(log.fill(), '*');
    log.str("");
    log << std::setw(4) << 255;
    EXPECT_EQ(log.str(), "ff**");
}

// A monitor without screen dump and file writes nothing; with screen dump
// standard output gets exactly what the file gets.
TEST(Monitor, ScreenAndFileGetTheSameText)
{
    ChildResult quiet = run_child([] {
        monitor mon(0, false, nullptr);
        message_type m = msg(22, make_pincode(2, 0), READY, "ready");
        mon.mon_application(&m);
        mon.mon_scheduler(&m);
        m.messageID = 24;
        mon.mon_allocator(&m);
    });
    EXPECT_EQ(quiet.exit_code, 0);
    EXPECT_EQ(quiet.out, "");

    std::ostringstream log;
    monitor mon(2, false, &log);
    message_type m = msg(22, make_pincode(2, 0), READY, "ready");
    mon.mon_application(&m);
    ChildResult loud = run_child([] {
        monitor mon(2, true, nullptr);
        message_type m = msg(22, make_pincode(2, 0), READY, "ready");
        mon.mon_application(&m);
    });
    EXPECT_EQ(loud.exit_code, 0);
    EXPECT_EQ(loud.out, log.str());
}

// Time stamps are relative to the iteration's start and use the kernel's
// notation: 350 ns - 100 ns = 250 ns; 3100 ns - 100 ns = 3 us.
TEST(Monitor, TimeStampIsRelativeToTheOffset)
{
    ChildResult r = run_child([] {
        std::ostringstream log;
        monitor mon(0, false, &log);
        sc_core::sc_start(350, sc_core::SC_NS);
        mon.set_offset_time(sc_core::sc_time(100, sc_core::SC_NS));
        message_type m = msg(25, make_pincode(1, 0), RUN, "run");
        mon.mon_scheduler(&m);
        sc_core::sc_start(2750, sc_core::SC_NS);
        mon.mon_scheduler(&m);
        std::cout << log.str();
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "\n    250 ns     PE#0: scheduler (run) -> task(1,0)"
                     "\n      3 us     PE#0: scheduler (run) -> task(1,0)");
}

} // namespace
