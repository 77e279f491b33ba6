// The I/O task against a scripted device and a recording synchronizer: what it
// hands the device, what it tells the synchronizer, and when (clock of 1 ns,
// rising edges at 0, 1, 2, ... ns).
#include <cstdlib>
#include <functional>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <systemc>

#include "application/io_task.h"
#include "base_cl/abs_iodev.h"
#include "base_cl/abs_synch.h"
#include "extension/performance_monitor.h"
#include "rtos/monitor.h"
#include "rtos/rtos_types.h"
#include "support/child_run.h"

using namespace sc_core;

namespace {

std::vector<std::string>& io_log()
{
    static std::vector<std::string> log;
    return log;
}

void note(const std::string& s)
{
    std::ostringstream o;
    o << sc_time_stamp() << " " << s;
    io_log().push_back(o.str());
}

std::string words(const word_queue_type* q, bool hex)
{
    if (!q)
        return "-";
    std::ostringstream o;
    if (hex)
        o << std::hex;
    word_queue_type rest(*q);
    for (size_t i = 0; !rest.empty(); ++i, rest.pop_front())
        o << (i ? "," : "") << rest.front();
    return o.str();
}

// Set by tests that tell the pieces of work apart: a finish then also
// shows the work type and thread it names.
bool show_pieces = false;

// Records every indication as text and deletes it.
class rec_synch : public abs_synch {
public:
    explicit rec_synch(sc_module_name n) : abs_synch(n) {}
    void synchronize(message_type* m) override
    {
        std::ostringstream o;
        o << "synch ";
        if (m->comm == READY)
            o << "READY type=" << m->type << " thr=" << m->threadID << " tper=" << m->tper
              << " tdl=" << m->tdl << " (" << m->text << ")";
        else if (m->comm == EXT_FINISHED)
            o << "EXT_FINISHED tnum=0x" << std::hex << m->tnum << " from=0x" << m->initiatorTaskID
              << " (" << m->text << ")";
        else
            o << "comm=" << m->comm << " tnum=0x" << std::hex << m->tnum << " (" << m->text << ")";
        if (show_pieces && m->comm == FINISHED)
            o << std::dec << " piece=" << m->type << "/" << m->threadID;
        note(o.str());
        delete m;
    }
    void initialize() override {}
};

// Holds the driver's RUN messages until the script finishes them; deletes
// SET_FLAG messages at once.
class rec_dev : public abs_iodev {
public:
    std::vector<io_message_type*> held;
    explicit rec_dev(sc_module_name n) : abs_iodev(n) {}
    void io_command(io_message_type* m) override
    {
        std::ostringstream o;
        if (m->comm == SET_FLAG) {
            o << "dev SET_FLAG type=" << m->type << " thr=" << m->threadID;
            note(o.str());
            delete m;
            return;
        }
        o << "dev RUN type=" << m->type << " thr=" << m->threadID << " n=" << m->dataUnits
          << " data=" << words(m->dataQ, false) << " addr=" << words(m->addrQ, true);
        note(o.str());
        held.push_back(m);
    }
    // The device's FINISHED for the oldest held RUN: a copy with the same queues.
    void finish()
    {
        io_message_type* m = held.front();
        held.erase(held.begin());
        io_message_type* f = new io_message_type(*m);
        f->comm = FINISHED;
        delete m;
        iodrv->io_command(f);
    }
    // Drops what it holds, as a device's initialize does (the queues are the driver's).
    void initialize() override
    {
        for (io_message_type* m : held)
            delete m;
        held.clear();
    }
};

struct Rig;
typedef std::function<void(Rig&)> Script;

// The I/O task of element 3 with its device and synchronizer, and a script
// process that plays the scheduler and the device's engines.
struct Rig : sc_module {
    sc_clock clk;
    io_task io;
    rec_synch synch;
    rec_dev dev;
    Script script;
    Script later;         // run when `go` is notified (between simulation runs)
    sc_event go;

    SC_HAS_PROCESS(Rig);
    Rig(sc_module_name n, const Script& s, unsigned threads = 10, monitor* mon = nullptr,
        performance_monitor* perf = nullptr)
        : sc_module(n), clk("clk", 1, SC_NS), io("io_drv", 3, IO_TASK_PINCODE, threads, mon, perf),
          synch("synch"), dev("dev"), script(s)
    {
        if (perf)
            perf->clock(clk);
        io.clock(clk);
        dev.clock(clk);
        io.connect_synch(&synch);
        io.connect_iodev(&dev);
        dev.connect_iodrv(&io);
        SC_THREAD(run);
        SC_THREAD(run_later);
    }
    void run()
    {
        if (script)
            script(*this);
    }
    void run_later()
    {
        wait(go);
        if (later)
            later(*this);
    }
    void edges(unsigned n)
    {
        for (unsigned i = 0; i < n; ++i)
            wait(clk.posedge_event());
    }
    // A scheduler command for the I/O task (the scheduler's RUN copy of its READY).
    void cmd(uint32_t comm, uint32_t type, uint32_t thread, uint32_t initiator = 0,
             std::vector<soc_comm_nfo_type>* soc = nullptr)
    {
        message_type* m = new message_type{};
        m->messageID = SCHEDULER_COMMAND;
        m->tnum = IO_TASK_PINCODE;
        m->comm = comm;
        m->type = type;
        m->threadID = thread;
        m->initiatorTaskID = initiator;
        m->soc = soc;
        m->text = "cmd";
        io.command(m);
    }
    // A device notice.
    void notice(uint32_t comm, uint32_t type, uint32_t thread, uint32_t n, word_queue_type* dataQ,
                word_queue_type* addrQ, const char* text = "notice")
    {
        io_message_type* m = new io_message_type{};
        m->comm = comm;
        m->type = type;
        m->threadID = thread;
        m->dataUnits = n;
        m->dataQ = dataQ;
        m->addrQ = addrQ;
        m->text = text;
        io.io_command(m);
    }
};

// Runs the rig for `ns` nanoseconds in a child; the child prints the log.
ChildResult run_rig(const Script& s, double ns = 40, unsigned threads = 10, bool traced = false)
{
    return run_child([&] {
        setenv("SC_COPYRIGHT_MESSAGE", "DISABLE", 1);
        monitor mon(3, true, nullptr);
        Rig rig("top", s, threads, traced ? &mon : nullptr);
        sc_start(ns, SC_NS);
        for (const std::string& l : io_log())
            std::cout << l << "\n";
    });
}

std::string lines(const std::vector<std::string>& v)
{
    std::string s;
    for (const std::string& l : v)
        s += l + "\n";
    return s;
}

// Receive address for app 2, prec 5, succ 3 on the element at 0x100000:
// 0x100000 + 2*0x10000 + 3*0x100 + 5 = 0x120305.
soc_comm_nfo_type write_to(uint32_t succ, uint32_t size, uint32_t hi = 0x1FFFFF,
                           uint32_t type = WRITE)
{
    return soc_comm_nfo_type{succ, 2, 0x100000, hi, size, type};
}

// Two remote successors: the second request reaches the device only after
// the first one's FINISHED (4 ns); one "IO task finished" after the second
// one's (6 ns). Data words are the package IDs, addresses the encoded
// receive address. (A script's first edge is the one at 0 ns.)
TEST(IoTask, SendsWritesOneAtATimeThenFinishes)
{
    ChildResult r = run_rig([](Rig& g) {
        static std::vector<soc_comm_nfo_type> soc{write_to(3, 3), write_to(4, 2)};
        g.edges(2);
        g.cmd(RUN, START_REQUEST, 2, make_pincode(5, 2), &soc);
        g.edges(3);
        g.dev.finish();
        g.edges(2);
        g.dev.finish();
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, lines({
                         "1 ns dev RUN type=1 thr=2 n=3 data=0,1,2 addr=120305,120305,120305",
                         "4 ns dev RUN type=1 thr=2 n=2 data=0,1 addr=120405,120405",
                         "6 ns synch comm=17 tnum=0xffffffff (IO task finished)",
                     }));
}

// The receive address may equal the successor's upper address; one above it
// is an error naming both in hexadecimal and the three numbers in decimal.
TEST(IoTask, ReceiveAddressAtUpperBoundIsAccepted)
{
    ChildResult r = run_rig([](Rig& g) {
        static std::vector<soc_comm_nfo_type> soc{write_to(3, 1, 0x120305)};
        g.cmd(RUN, START_REQUEST, 2, make_pincode(5, 2), &soc);
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, lines({"0 s dev RUN type=1 thr=2 n=1 data=0 addr=120305"}));
}

struct ErrorCase {
    const char* name;
    Script script;
    const char* expected;
};

class IoTaskError : public ::testing::TestWithParam<ErrorCase> {};

// Every error ends the run with its own text and exit status 1.
TEST_P(IoTaskError, PrintsTextAndExitsWithOne)
{
    ChildResult r = run_rig(GetParam().script);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, GetParam().expected);
}


// A write fetch of the given words (announced as n) on thread 1.
Script fetch_words(std::initializer_list<uint32_t> w, uint32_t n)
{
    std::vector<uint32_t> v(w);
    return [v, n](Rig& g) {
        static word_queue_type d, a;
        d.clear();
        for (uint32_t word : v)
            d.push_back(word);
        a = word_queue_type(v.size(), 0x10305);
        g.notice(READY, WRITE_DATA_READY, 1, n, &d, &a);
        g.cmd(RUN, WRITE_DATA_READY, 1);
    };
}

INSTANTIATE_TEST_SUITE_P(
    Texts, IoTaskError,
    ::testing::Values(
        ErrorCase{"AddressAboveUpperBound",
                  [](Rig& g) {
                      static std::vector<soc_comm_nfo_type> soc{write_to(3, 1, 0x120304)};
                      g.cmd(RUN, START_REQUEST, 2, make_pincode(5, 2), &soc);
                  },
                  "\n*** Error in io_task::prepare_request() : The encoded address (0x120305) exceeds "
                  "the upper address range (0x120304) for the target PE.\nDump:\nApplication ID     : "
                  "2\nPreceding task ID  : 5\nSucceeding task ID : 3\n"},
        ErrorCase{"AddressPastTheTopOfTheAddressSpace",
                  [](Rig& g) {
                      static std::vector<soc_comm_nfo_type> soc{
                          soc_comm_nfo_type{3, 2, 0xFFFF0000, 0xFFFFFFFF, 1, WRITE}};
                      g.cmd(RUN, START_REQUEST, 2, make_pincode(255, 15), &soc);
                  },
                  "\n*** Error in io_task::prepare_request() : The encoded address (0x1000e03ff) "
                  "exceeds the upper address range (0xffffffff) for the target PE.\nDump:\n"
                  "Application ID     : 15\nPreceding task ID  : 255\nSucceeding task ID : 3\n"},
        ErrorCase{"ResponseTransferType",
                  [](Rig& g) {
                      static std::vector<soc_comm_nfo_type> soc{write_to(3, 1, 0x1FFFFF, RESPONSE)};
                      g.cmd(RUN, START_REQUEST, 2, make_pincode(5, 2), &soc);
                  },
                  "\n**** ERROR in  io_task::prepare_request() : Unknown tranfer_type (3).\n"},
        ErrorCase{"SecondReadWhileResponsesOutstanding",
                  [](Rig& g) {
                      static std::vector<soc_comm_nfo_type> soc{write_to(3, 4, 0x1FFFFF, READ)};
                      g.cmd(RUN, START_REQUEST, 2, make_pincode(5, 2), &soc);
                      g.edges(2);
                      g.dev.finish();
                      g.edges(2);
                      g.cmd(RUN, START_REQUEST, 2, make_pincode(5, 2), &soc);
                  },
                  "\n*** Error in io_task::prepare_rd_request() in pe#3: A single request burst read "
                  "has been issued to a thread, which is in the middle of an incomplete response "
                  "phase.\nThreadID: 2, No.of responses remaining: 4"},
        ErrorCase{"FirstWriteWordNotZero", fetch_words({1}, 2),
                  "\n*** Error in io_task::fetch_write_data()@top.io_drv : Package ID check sum "
                  "error. Expected zero.\n"},
        ErrorCase{"WriteWordOutOfSequence", fetch_words({0, 1, 3}, 3),
                  "\n*** Error in io_task::fetch_write_data()@top.io_drv : Package ID check sum "
                  "error. Expected 2 got 3\n"},
        ErrorCase{"WriteWordRepeated", fetch_words({0, 0}, 2),
                  "\n*** Error in io_task::fetch_write_data()@top.io_drv : Package ID check sum "
                  "error. Expected 1 got 0\n"},
        ErrorCase{"MoreWriteWordsThanAnnounced",
                  [](Rig& g) {
                      // 2 announced, 3 queued: the first run stops after two,
                      // a second run without a new notice finds the third
                      static word_queue_type d{0, 1, 2}, a(3, 0x10305);
                      g.notice(READY, WRITE_DATA_READY, 1, 2, &d, &a);
                      g.cmd(RUN, WRITE_DATA_READY, 1);
                      g.edges(4);
                      g.cmd(RUN, WRITE_DATA_READY, 1);
                  },
                  "\n *** Error in void io_task::fetch_write_data() in pe#3: Number of datapackages "
                  "received exceeds the expected amount. ThreadID: 1"},
        ErrorCase{"ResponseWordDiffers",
                  [](Rig& g) {
                      static std::vector<soc_comm_nfo_type> soc{write_to(3, 3, 0x1FFFFF, READ)};
                      static word_queue_type q{0x52, 0x52, 0x53};
                      g.cmd(RUN, START_REQUEST, 2, make_pincode(5, 2), &soc);
                      g.notice(READY, READ_DATA_READY, 2, 0, &q, nullptr);
                      g.cmd(RUN, READ_DATA_READY, 2);
                  },
                  "\n*** Error in io_task::fetch_response_data()@top.io_drv : Package ID check sum "
                  "error. Expected 82 got 83\n"},
        // a paused response fetch keeps the first word as the check value
        ErrorCase{"ResponseWordDiffersAfterResume",
                  [](Rig& g) {
                      static std::vector<soc_comm_nfo_type> soc{write_to(3, 3, 0x1FFFFF, READ)};
                      static word_queue_type q{0x32, 0x32, 0x33};
                      g.cmd(RUN, START_REQUEST, 2, make_pincode(5, 2), &soc);
                      g.notice(READY, READ_DATA_READY, 2, 0, &q, nullptr);
                      g.cmd(RUN, READ_DATA_READY, 2);
                      g.edges(2);
                      wait(SC_ZERO_TIME);
                      wait(SC_ZERO_TIME);
                      g.cmd(PAUSE, READ_DATA_READY, 2);
                      g.edges(3);
                      g.cmd(RESUME, READ_DATA_READY, 2);
                  },
                  "\n*** Error in io_task::fetch_response_data()@top.io_drv : Package ID check sum "
                  "error. Expected 50 got 51\n"},
        ErrorCase{"MoreResponseWordsThanExpected",
                  [](Rig& g) {
                      // a read of 1 word answered by 2 equal words
                      static std::vector<soc_comm_nfo_type> soc{write_to(3, 1, 0x1FFFFF, READ)};
                      static word_queue_type q{0x52, 0x52};
                      g.cmd(RUN, START_REQUEST, 2, make_pincode(5, 2), &soc);
                      g.edges(2);
                      g.dev.finish();
                      g.notice(READY, READ_DATA_READY, 2, 0, &q, nullptr);
                      g.cmd(RUN, READ_DATA_READY, 2);
                      g.edges(4);
                      g.cmd(RUN, READ_DATA_READY, 2);
                  },
                  "\n *** Error in void MasterysC<TdataCl>::fetch_response_data() in pe#3: Number of "
                  "responses received exceeds the expected amount. ThreadID: 2"},
        ErrorCase{"MoreReadAddressesThanAnnounced",
                  [](Rig& g) {
                      static word_queue_type a{0x10305, 0x10305, 0x10305};
                      g.notice(READY, RESPONSE, 1, 2, nullptr, &a);
                      g.cmd(RUN, START_RESPONSE, 1, make_pincode(3, 1));
                  },
                  "\n*** Error in void io_task::start_response_tx() in pe#3: No.of responses "
                  "transmitted exceeds the expected amount.\n"},
        ErrorCase{"RunOfUnknownType", [](Rig& g) { g.cmd(RUN, 7, 0); },
                  "\n*** Error in io_task::rx_scheduler_comm() in pe#3: Unknown type received for "
                  "RUN (7)\n"},
        ErrorCase{"ResumeOfARequest", [](Rig& g) { g.cmd(RESUME, START_REQUEST, 0); },
                  "\n*** Error in io_task::rx_scheduler_comm() in pe#3: Unknown type received for "
                  "RESUME (11)\n"},
        ErrorCase{"PauseOfAResponse", [](Rig& g) { g.cmd(PAUSE, START_RESPONSE, 0); },
                  "\n*** Error in io_task::rx_scheduler_comm() in pe#3: Unknown type received for "
                  "PAUSE (9)\n"},
        ErrorCase{"UnknownSchedulerCommand", [](Rig& g) { g.cmd(READY, 4, 0); },
                  "\n*** Error in io_task::rx_scheduler_comm() in pe#3: Unknown command received "
                  "(2)\n"},
        ErrorCase{"ReadyOfUnknownType", [](Rig& g) { g.notice(READY, WRITE, 0, 1, nullptr, nullptr); },
                  "\n*** Error in io_task::rx_io_comm() in pe#3: Unknown type received for "
                  "READY(1)\n"},
        ErrorCase{"FinishedOfUnknownType",
                  [](Rig& g) { g.notice(FINISHED, WRITE_DATA_READY, 0, 1, nullptr, nullptr); },
                  "\n*** Error in io_task::rx_io_comm() in pe#3: Unknown type received for "
                  "FINISHED(4)\n"},
        ErrorCase{"UnknownDeviceCommand", [](Rig& g) { g.notice(RUN, WRITE, 0, 1, nullptr, nullptr); },
                  "\n*** Error in io_task::rx_io_comm() in pe#3: Unknown command received (1)\n"},
        // Thread records are indexed by application: 10 records, so thread 10
        // is refused wherever it comes from.
        ErrorCase{"CommandThreadOutOfRange", [](Rig& g) { g.cmd(RUN, WRITE_DATA_READY, 10); },
                  "\n*** Error in io_task::command() in pe#3: The OCP thread (application index) 10 "
                  "is out of range; the I/O task keeps 10 thread records.\n"},
        ErrorCase{"NoticeThreadOutOfRange",
                  [](Rig& g) {
                      static word_queue_type d{0}, a{0};
                      g.notice(READY, WRITE_DATA_READY, 12, 1, &d, &a);
                  },
                  "\n*** Error in io_task::io_command() in pe#3: The OCP thread (application index) "
                  "12 is out of range; the I/O task keeps 10 thread records.\n"},
        ErrorCase{"NoSynchronizer",
                  [](Rig& g) {
                      g.io.connect_synch(nullptr);
                      static word_queue_type d{0}, a{0};
                      g.notice(READY, WRITE_DATA_READY, 1, 1, &d, &a);
                  },
                  "\n *** Error in io_task::send_IOdevice_request_indication() in pe#3: synch is a "
                  "NULL pointer (synchronizer module not connected).\n"},
        ErrorCase{"NoSynchronizerAtFinish",
                  [](Rig& g) {
                      g.io.connect_synch(nullptr);
                      static std::vector<soc_comm_nfo_type> soc;
                      g.cmd(RUN, START_REQUEST, 2, make_pincode(5, 2), &soc);
                  },
                  "\n*** Error in io_task::send_finish_indication() in pe#3: synch is a NULL pointer "
                  "(synchronizer module not connected).\n"},
        ErrorCase{"NoDevice",
                  [](Rig& g) {
                      g.io.disconnect();
                      static std::vector<soc_comm_nfo_type> soc{write_to(3, 1)};
                      g.cmd(RUN, START_REQUEST, 2, make_pincode(5, 2), &soc);
                  },
                  "\n *** Error in io_task::start_request_tx in pe#3: iodev is a NULL pointer "
                  "(synchronizer module not connected).\n"},
        ErrorCase{"NoDeviceForAResponse",
                  [](Rig& g) {
                      static word_queue_type a{0x10305};
                      g.notice(READY, RESPONSE, 1, 1, nullptr, &a);
                      g.io.disconnect();
                      g.cmd(RUN, START_RESPONSE, 1, make_pincode(3, 1));
                  },
                  "\n *** Error in io_task::start_response_tx in pe#3: iodev is a NULL pointer "
                  "(synchronizer module not connected).\n"},
        // with no read request pending the response only sets its flag
        ErrorCase{"NoDeviceForAFlag",
                  [](Rig& g) {
                      g.io.disconnect();
                      g.cmd(RUN, START_RESPONSE, 1, make_pincode(3, 1));
                  },
                  "\n *** Error in io_task::set_IOdevice_flag() in pe#3: iodev is a NULL pointer "
                  "(synchronizer module not connected).\n"}),
    [](const ::testing::TestParamInfo<ErrorCase>& i) { return std::string(i.param.name); });

// A write of 4 words fetched in one run: the notice gives the READY
// indication (priority 1 under either scheduler: tper = tdl = 1); RUN at
// 1 ns; words read at edges 2..5 (the script looks just before the fetch
// does); the run ends one edge after the last word (6 ns) with the external
// finish for (receiving 3, sending 5) of app 1, then SET_FLAG
// NEXT_WRITE_DATA and "IO task finished".
TEST(IoTask, FetchesWriteDataOneWordPerEdge)
{
    ChildResult r = run_rig([](Rig& g) {
        static word_queue_type d{0, 1, 2, 3}, a(4, 0x10305);
        g.notice(READY, WRITE_DATA_READY, 1, 4, &d, &a, "write data ready");
        g.edges(2);
        g.cmd(RUN, WRITE_DATA_READY, 1);
        for (int i = 0; i < 5; ++i) {
            g.edges(1); // at the edge, before the fetch's step
            note("queue " + std::to_string(d.size()));
        }
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, lines({
                         "0 s synch READY type=4 thr=1 tper=1 tdl=1 (write data ready)",
                         "2 ns queue 4",
                         "3 ns queue 3",
                         "4 ns queue 2",
                         "5 ns queue 1",
                         "6 ns queue 0",
                         "6 ns synch EXT_FINISHED tnum=0x31 from=0x51 (external task finished)",
                         "6 ns dev SET_FLAG type=6 thr=1",
                         "6 ns synch comm=17 tnum=0xffffffff (IO task finished)",
                     }));
}

// Words that reach the slave more slowly than one per edge: the first run
// (words at 0 and 1 ns) stops at 2 ns on the empty queue (NEXT_WRITE_DATA,
// "IO task finished", no external finish); a notice for the busy record at
// 4 ns keeps its count and check value but still gives a READY; the second
// run continues with package ID 2 (words at 5 and 6 ns) and ends at 7 ns
// with the external finish for address 0x20704: receiving 7, sending 4, app 2.
TEST(IoTask, SlowWriteIsFetchedInSeveralRuns)
{
    ChildResult r = run_rig([](Rig& g) {
        static word_queue_type d{0, 1}, a(2, 0x20704);
        g.notice(READY, WRITE_DATA_READY, 3, 4, &d, &a, "write data ready");
        g.cmd(RUN, WRITE_DATA_READY, 3);
        g.edges(5);
        d.append(word_queue_type{2, 3});
        a.append(word_queue_type{0x20704, 0x20704});
        g.notice(READY, WRITE_DATA_READY, 3, 1, &d, &a, "write data ready");
        g.cmd(RUN, WRITE_DATA_READY, 3);
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, lines({
                         "0 s synch READY type=4 thr=3 tper=1 tdl=1 (write data ready)",
                         "2 ns dev SET_FLAG type=6 thr=3",
                         "2 ns synch comm=17 tnum=0xffffffff (IO task finished)",
                         "4 ns synch READY type=4 thr=3 tper=1 tdl=1 (write data ready)",
                         "7 ns synch EXT_FINISHED tnum=0x72 from=0x42 (external task finished)",
                         "7 ns dev SET_FLAG type=6 thr=3",
                         "7 ns synch comm=17 tnum=0xffffffff (IO task finished)",
                     }));
}

// PAUSE between two words (after the word of 0 ns): the fetch notices it at
// the next edge (1 ns) and stops without "IO task finished" and without
// NEXT_WRITE_DATA, since words of the transfer are still queued (the next
// notice could announce the next transfer); RESUME at 3 ns continues with
// package ID 1 (words at 4 and 5 ns) and the resumed run sends the finish
// at 6 ns.
TEST(IoTask, PauseAndResumeOfAWriteFetch)
{
    ChildResult r = run_rig([](Rig& g) {
        static word_queue_type d{0, 1, 2}, a(3, 0x10305);
        g.notice(READY, WRITE_DATA_READY, 1, 3, &d, &a, "write data ready");
        g.cmd(RUN, WRITE_DATA_READY, 1);
        g.edges(1);
        wait(SC_ZERO_TIME);
        wait(SC_ZERO_TIME);
        g.cmd(PAUSE, WRITE_DATA_READY, 1);
        g.edges(3);
        note("queue " + std::to_string(d.size()));
        g.cmd(RESUME, WRITE_DATA_READY, 1);
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, lines({
                         "0 s synch READY type=4 thr=1 tper=1 tdl=1 (write data ready)",
                         "3 ns queue 2",
                         "6 ns synch EXT_FINISHED tnum=0x31 from=0x51 (external task finished)",
                         "6 ns dev SET_FLAG type=6 thr=1",
                         "6 ns synch comm=17 tnum=0xffffffff (IO task finished)",
                     }));
}

// A scheduler message for another pincode, or not a command (messageID 22),
// is traced by the element's monitor and dropped without any other effect.
TEST(IoTask, IgnoresMessagesNotAddressedToIt)
{
    ChildResult r = run_rig([](Rig& g) {
        message_type* a = new message_type{};
        a->messageID = SCHEDULER_COMMAND;
        a->tnum = make_pincode(1, 0);
        a->comm = RUN;
        a->type = START_REQUEST;
        a->text = "cmd";
        g.io.command(a);
        message_type* b = new message_type{};
        b->messageID = TASK_INDICATION;
        b->tnum = IO_TASK_PINCODE;
        b->comm = RUN;
        b->type = 77;
        b->text = "run";
        g.io.command(b);
        note(g.io.pe_msg ? "current command" : "no current command");
    }, 40, 10, true);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "\n       0 s     PE#3: scheduler (cmd) -> task(1,0)"
                     "\n       0 s     PE#3: scheduler (run) -> task(IO)"
                     "0 s no current command\n");
}

// A read request: the notice resolves the edge from the sending task (5 of
// app 1) to the addressed task (3) at once; the response of RUN 9 (1 ns)
// goes to the device at once with a word (the launching task's pincode 0x31)
// per address already there, and gets the third when its address arrives
// (4 ns); the device's FINISHED (6 ns) gives NEXT_READ_REQUEST and "IO task
// finished". A second notice for the busy record is discarded.
TEST(IoTask, AnswersAReadRequest)
{
    ChildResult r = run_rig([](Rig& g) {
        static word_queue_type a{0x10305, 0x10305};
        g.notice(READY, RESPONSE, 1, 3, nullptr, &a, "request for read data");
        g.notice(READY, RESPONSE, 1, 9, nullptr, &a, "request for read data");
        g.edges(2);
        g.cmd(RUN, START_RESPONSE, 1, make_pincode(3, 1));
        g.edges(2);
        note("queue " + std::to_string(a.size()));
        a.push_back(0x10305);
        g.edges(3);
        note("response " + words(g.dev.held.front()->dataQ, true));
        g.dev.finish();
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, lines({
                         "0 s synch EXT_FINISHED tnum=0x31 from=0x51 (external task finished)",
                         "1 ns dev RUN type=3 thr=1 n=3 data=49,49 addr=-",
                         "3 ns queue 0",
                         "6 ns response 31,31,31",
                         "6 ns dev SET_FLAG type=8 thr=1",
                         "6 ns synch comm=17 tnum=0xffffffff (IO task finished)",
                     }));
}

// A response command for a thread without a pending read request sends only
// NEXT_READ_REQUEST and "IO task finished".
TEST(IoTask, ResponseWithoutPendingRequest)
{
    ChildResult r = run_rig([](Rig& g) { g.cmd(RUN, START_RESPONSE, 4, make_pincode(3, 4)); });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, lines({
                         "0 s dev SET_FLAG type=8 thr=4",
                         "0 s synch comm=17 tnum=0xffffffff (IO task finished)",
                     }));
}

// This element's read of 3 words: the request has addresses only; the
// device's FINISHED (1 ns) ends the request phase; the response words, all
// equal to the responder's pincode, pass: two read at 4 and 5 ns, the run
// ends on the empty queue at 6 ns; the third at 8 ns completes the read, which
// resolves the responder's edges with tnum 0 at 9 ns.
TEST(IoTask, ReadsAndChecksResponseData)
{
    ChildResult r = run_rig([](Rig& g) {
        static std::vector<soc_comm_nfo_type> soc{write_to(3, 3, 0x1FFFFF, READ)};
        static word_queue_type q{0x32, 0x32};
        g.cmd(RUN, START_REQUEST, 2, make_pincode(5, 2), &soc);
        g.edges(2);
        g.dev.finish();
        g.edges(2);
        g.notice(READY, READ_DATA_READY, 2, 0, &q, nullptr, "read response data ready");
        g.cmd(RUN, READ_DATA_READY, 2);
        g.edges(4);
        q.push_back(0x32);
        g.notice(READY, READ_DATA_READY, 2, 0, &q, nullptr, "read response data ready");
        g.cmd(RUN, READ_DATA_READY, 2);
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, lines({
                         "0 s dev RUN type=2 thr=2 n=3 data=- addr=120305,120305,120305",
                         "1 ns synch comm=17 tnum=0xffffffff (IO task finished)",
                         "3 ns synch READY type=5 thr=2 tper=1 tdl=1 (read response data ready)",
                         "6 ns dev SET_FLAG type=7 thr=2",
                         "6 ns synch comm=17 tnum=0xffffffff (IO task finished)",
                         "7 ns synch READY type=5 thr=2 tper=1 tdl=1 (read response data ready)",
                         "9 ns synch EXT_FINISHED tnum=0x0 from=0x32 (external task finished)",
                         "9 ns dev SET_FLAG type=7 thr=2",
                         "9 ns synch comm=17 tnum=0xffffffff (IO task finished)",
                     }));
}

// Re-initialisation between iterations: a request still held by the device
// and one still waiting are freed with their queues, every record is idle,
// and the sending thread goes back to waiting: the next iteration's request
// (RUN at 7 ns, two edges after the first run's last edge at 5 ns) goes out
// and finishes normally, and no stray "IO task finished" appears.
TEST(IoTask, InitializeFreesInFlightRequestsAndSendsAgain)
{
    ChildResult r = run_child([] {
        setenv("SC_COPYRIGHT_MESSAGE", "DISABLE", 1);
        static std::vector<soc_comm_nfo_type> soc{write_to(3, 2), write_to(4, 2)};
        Rig rig("top", [](Rig& g) {
            g.cmd(RUN, START_REQUEST, 2, make_pincode(5, 2), &soc);
            static word_queue_type d{0, 1}, a(2, 0x10305);
            g.notice(READY, WRITE_DATA_READY, 1, 4, &d, &a, "write data ready");
        });
        sc_start(5, SC_NS);
        rig.io.initialize();
        rig.dev.initialize();
        note(std::string("records ") + std::to_string(rig.io.writeDataQ_DB[1].writeDataCounter) +
             " " + std::to_string(rig.io.writeDataQ_DB[1].chk) + " requests " +
             std::to_string(rig.io.requestQ.size()));
        rig.later = [](Rig& g) {
            g.edges(2);
            g.cmd(RUN, START_REQUEST, 2, make_pincode(6, 2), &soc);
            g.edges(3);
            g.dev.finish();
            g.edges(1);
            g.dev.finish();
        };
        rig.go.notify(SC_ZERO_TIME);
        sc_start(10, SC_NS);
        for (const std::string& l : io_log())
            std::cout << l << "\n";
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, lines({
                         "0 s synch READY type=4 thr=1 tper=1 tdl=1 (write data ready)",
                         "0 s dev RUN type=1 thr=2 n=2 data=0,1 addr=120305,120305",
                         "5 ns records 0 0 requests 0",
                         "7 ns dev RUN type=1 thr=2 n=2 data=0,1 addr=120306,120306",
                         "10 ns dev RUN type=1 thr=2 n=2 data=0,1 addr=120406,120406",
                         "11 ns synch comm=17 tnum=0xffffffff (IO task finished)",
                     }));
}

// A response still with the device at re-initialisation (2 of 3 words
// produced): its queue is freed, the response process goes back to waiting,
// and the next iteration's read request is answered in full; no stray
// "IO task finished".
TEST(IoTask, InitializeDropsAResponseUnderWay)
{
    ChildResult r = run_child([] {
        setenv("SC_COPYRIGHT_MESSAGE", "DISABLE", 1);
        static word_queue_type a{0x10305, 0x10305};
        Rig rig("top", [](Rig& g) {
            g.notice(READY, RESPONSE, 1, 3, nullptr, &a, "request for read data");
            g.cmd(RUN, START_RESPONSE, 1, make_pincode(3, 1));
        });
        sc_start(5, SC_NS);
        rig.io.initialize();
        rig.dev.initialize();
        a.clear();
        note("records " + std::to_string(rig.io.readRequestQ_DB[1].requestCounter));
        rig.later = [](Rig& g) {
            g.edges(2);
            a = word_queue_type(1, 0x10406);
            g.notice(READY, RESPONSE, 1, 1, nullptr, &a, "request for read data");
            g.cmd(RUN, START_RESPONSE, 1, make_pincode(4, 1));
            g.edges(2);
            g.dev.finish();
        };
        rig.go.notify(SC_ZERO_TIME);
        sc_start(10, SC_NS);
        for (const std::string& l : io_log())
            std::cout << l << "\n";
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, lines({
                         "0 s synch EXT_FINISHED tnum=0x31 from=0x51 (external task finished)",
                         "0 s dev RUN type=3 thr=1 n=3 data=49,49 addr=-",
                         "5 ns records 0",
                         "7 ns synch EXT_FINISHED tnum=0x41 from=0x61 (external task finished)",
                         "7 ns dev RUN type=3 thr=1 n=1 data=65 addr=-",
                         "9 ns dev SET_FLAG type=8 thr=1",
                         "9 ns synch comm=17 tnum=0xffffffff (IO task finished)",
                     }));
}

// A read whose responses never came before the end of the iteration: after
// initialize its response record is idle, so the next iteration's read on
// the same thread goes out instead of ending the run with the outstanding-
// read error. The rig's second run starts at 3 ns.
TEST(IoTask, InitializeForgetsAnOutstandingRead)
{
    ChildResult r = run_child([] {
        setenv("SC_COPYRIGHT_MESSAGE", "DISABLE", 1);
        static std::vector<soc_comm_nfo_type> soc{write_to(3, 3, 0x1FFFFF, READ)};
        Rig rig("top", [](Rig& g) {
            g.cmd(RUN, START_REQUEST, 2, make_pincode(5, 2), &soc);
            g.edges(2);
            g.dev.finish();
        });
        sc_start(3, SC_NS);
        rig.io.initialize();
        rig.dev.initialize();
        rig.later = [](Rig& g) {
            g.cmd(RUN, START_REQUEST, 2, make_pincode(5, 2), &soc);
            g.edges(1);
            g.dev.finish();
        };
        rig.go.notify(SC_ZERO_TIME);
        sc_start(5, SC_NS);
        for (const std::string& l : io_log())
            std::cout << l << "\n";
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, lines({
                         "0 s dev RUN type=2 thr=2 n=3 data=- addr=120305,120305,120305",
                         "1 ns synch comm=17 tnum=0xffffffff (IO task finished)",
                         "3 ns dev RUN type=2 thr=2 n=3 data=- addr=120305,120305,120305",
                         "4 ns synch comm=17 tnum=0xffffffff (IO task finished)",
                     }));
}

// The address encoding and its decode agree for the largest fields the
// decode keeps (task 255, application 15) on an element at 0x300000.
TEST(IoTask, AddressEncodingRoundTrip)
{
    const uint64_t a = io_task::encode_address(0x300000, 15, 254, 255);
    EXPECT_EQ(a, 0x3FFEFFu);
    EXPECT_EQ(io_task::sending_pincode(uint32_t(a)), make_pincode(255, 15));
    EXPECT_EQ(io_task::receiving_pincode(uint32_t(a)), make_pincode(254, 15));
}

// What the I/O task tells the performance monitor, seen after each step:
// each request's type while it is with the device (1 write, 2 read) and busy;
// 5 and busy on RUN and RESUME of a response fetch; 0 but still busy on
// PAUSE (the preempting task marks its own work); 3 for a response, 4 for a
// write fetch; 0 and idle when a piece of work ends. The busy mark is the
// I/O task's own (owner 0xFFFFFFFF). Counts: the monitor samples two deltas
// after every edge: state 1 at 0 and 1 ns, 2 at 2 and 3 ns, 5 at 7 ns only
// (the RUN and the PAUSE of 4 ns both come before that edge's sample), 4 at
// 11 ns; busy from 0 to 7 ns (the pause included) and at 11 ns.
TEST(IoTask, ReportsItsStatesToThePerformanceMonitor)
{
    ChildResult r = run_child([] {
        setenv("SC_COPYRIGHT_MESSAGE", "DISABLE", 1);
        std::ostringstream log; // with a log the monitor counts busy edges
        static performance_monitor* perf;
        performance_monitor book("perf", 4, 1, &log, nullptr);
        perf = &book;
        auto state = [](const char* what) {
            std::ostringstream o;
            o << what << " " << perf->iotask_DB[3].type << (perf->pe_DB[3].idle ? " idle" : " busy");
            note(o.str());
        };
        Rig rig("top", [state](Rig& g) {
            static std::vector<soc_comm_nfo_type> soc{write_to(3, 2), write_to(4, 3, 0x1FFFFF, READ)};
            static word_queue_type q{0x32};
            g.cmd(RUN, START_REQUEST, 2, make_pincode(5, 2), &soc);
            wait(SC_ZERO_TIME); // the sending process has handed the write over
            state("write");
            g.edges(2);
            g.dev.finish();
            wait(SC_ZERO_TIME);
            state("read");
            g.edges(2);
            g.dev.finish();
            wait(SC_ZERO_TIME);
            state("requests sent");
            g.notice(READY, READ_DATA_READY, 2, 0, &q, nullptr, "read response data ready");
            g.cmd(RUN, READ_DATA_READY, 2);
            state("fetch");
            g.cmd(PAUSE, READ_DATA_READY, 2);
            state("pause");
            g.edges(3);
            g.cmd(RESUME, READ_DATA_READY, 2);
            state("resume");
            g.edges(4);
            state("fetched");
            g.cmd(RUN, START_RESPONSE, 1, make_pincode(3, 1));
            state("response");
            wait(SC_ZERO_TIME);
            state("responded");
            g.cmd(RUN, WRITE_DATA_READY, 1);
            state("write fetch");
            g.edges(3);
            state("write fetched");
        }, 10, nullptr, &book);
        sc_start(20, SC_NS);
        for (const std::string& l : io_log())
            if (l.find(" dev ") == std::string::npos && l.find(" synch ") == std::string::npos)
                std::cout << l << "\n";
        book.update_counts();
        std::cout << "counts";
        for (unsigned s = 0; s < performance_monitor::IOTASK_STATES; ++s)
            std::cout << " " << book.iotask_DB[3].count[s];
        std::cout << " busy " << book.pe_DB[3].count << " owner " << std::hex << book.pe_DB[3].owner
                  << "\n";
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, lines({
                         "0 s write 1 busy",
                         "2 ns read 2 busy",
                         "4 ns requests sent 0 idle",
                         "4 ns fetch 5 busy",
                         "4 ns pause 0 busy",
                         "7 ns resume 5 busy",
                         "11 ns fetched 0 idle",
                         "11 ns response 3 busy",
                         "11 ns responded 0 idle",
                         "11 ns write fetch 4 busy",
                         "14 ns write fetched 0 idle",
                         "counts 0 2 2 0 1 1 busy 9 owner ffffffff",
                     }));
}

// A PAUSE noticed after the word that completed the transfer: the paused run
// still resolves the edge (receiving 3, sending 5 of app 1) with its
// NEXT_WRITE_DATA and sends no "IO task finished"; the resumed run (RESUME
// at 4 ns) finds nothing left, sends NEXT_WRITE_DATA and the finish one edge
// later, and no second external finish. Words are read at 0 s and 1 ns.
TEST(IoTask, PauseAfterTheLastWordOfAWrite)
{
    ChildResult r = run_rig([](Rig& g) {
        static word_queue_type d{0, 1}, a(2, 0x10305);
        g.notice(READY, WRITE_DATA_READY, 1, 2, &d, &a, "write data ready");
        g.cmd(RUN, WRITE_DATA_READY, 1);
        g.edges(2);
        wait(SC_ZERO_TIME);
        wait(SC_ZERO_TIME);
        note("pause");
        g.cmd(PAUSE, WRITE_DATA_READY, 1);
        g.edges(3);
        g.cmd(RESUME, WRITE_DATA_READY, 1);
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, lines({
                         "0 s synch READY type=4 thr=1 tper=1 tdl=1 (write data ready)",
                         "1 ns pause",
                         "2 ns synch EXT_FINISHED tnum=0x31 from=0x51 (external task finished)",
                         "2 ns dev SET_FLAG type=6 thr=1",
                         "5 ns dev SET_FLAG type=6 thr=1",
                         "5 ns synch comm=17 tnum=0xffffffff (IO task finished)",
                     }));
}

// A RUN of a second piece of write-data work in the instant of the first
// one's PAUSE, before the paused run has seen it (words 0..5 of thread 1 to
// (receiving 3, sending 5) of app 1; words 0, 1 of thread 2 to (receiving 7,
// sending 4) of app 2; RUN of thread 1 at 0 s, word 0 read at 0 s; PAUSE and
// the second RUN at the 1 ns edge; RESUME of the first piece after the
// second one's finish). Each piece ends with one "IO task finished".
struct SecondRunCase {
    const char* name;
    uint32_t thread;                 // of the second RUN
    unsigned resume_ns;              // the RESUME's edge
    std::vector<std::string> expected;
};

void PrintTo(const SecondRunCase& c, std::ostream* os) { *os << c.name; }

class IoTaskSecondRun : public ::testing::TestWithParam<SecondRunCase> {};

TEST_P(IoTaskSecondRun, EachPieceEndsOnce)
{
    const uint32_t thread = GetParam().thread;
    const unsigned resume_ns = GetParam().resume_ns;
    ChildResult r = run_rig([thread, resume_ns](Rig& g) {
        static word_queue_type d1{0, 1, 2, 3, 4, 5}, a1(6, 0x10305), d2{0, 1}, a2(2, 0x20704);
        g.notice(READY, WRITE_DATA_READY, 1, 6, &d1, &a1);
        g.notice(READY, WRITE_DATA_READY, 2, 2, &d2, &a2);
        g.cmd(RUN, WRITE_DATA_READY, 1);
        g.edges(2);
        g.cmd(PAUSE, WRITE_DATA_READY, 1);
        g.cmd(RUN, WRITE_DATA_READY, thread);
        g.edges(resume_ns - 1);
        g.cmd(RESUME, WRITE_DATA_READY, 1);
    });
    std::vector<std::string> expected{"0 s synch READY type=4 thr=1 tper=1 tdl=1 (notice)",
                                      "0 s synch READY type=4 thr=2 tper=1 tdl=1 (notice)"};
    expected.insert(expected.end(), GetParam().expected.begin(), GetParam().expected.end());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, lines(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, IoTaskSecondRun,
    ::testing::Values(
        // the run of thread 1 gives way at its 1 ns sample, without SET_FLAG
        // (its words are still queued); thread 2's words at 2 and 3 ns, its
        // end at 4 ns; the RESUME at 5 ns starts a new run: words 1..5 at
        // 6..10 ns
        SecondRunCase{"OtherThread", 2, 5,
                      {"4 ns synch EXT_FINISHED tnum=0x72 from=0x42 (external task finished)",
                       "4 ns dev SET_FLAG type=6 thr=2",
                       "4 ns synch comm=17 tnum=0xffffffff (IO task finished)",
                       "11 ns synch EXT_FINISHED tnum=0x31 from=0x51 (external task finished)",
                       "11 ns dev SET_FLAG type=6 thr=1",
                       "11 ns synch comm=17 tnum=0xffffffff (IO task finished)"}},
        // the run under way does the second piece's work (words 0..5 at
        // 0..5 ns, its end at 6 ns); the first piece, resumed at 7 ns, finds
        // nothing left on its first edge (8 ns)
        SecondRunCase{"SameThread", 1, 7,
                      {"6 ns synch EXT_FINISHED tnum=0x31 from=0x51 (external task finished)",
                       "6 ns dev SET_FLAG type=6 thr=1",
                       "6 ns synch comm=17 tnum=0xffffffff (IO task finished)",
                       "8 ns dev SET_FLAG type=6 thr=1",
                       "8 ns synch comm=17 tnum=0xffffffff (IO task finished)"}}),
    [](const ::testing::TestParamInfo<SecondRunCase>& i) { return std::string(i.param.name); });

// Finishes owed by write-data pieces that ended their work while paused: a
// run whose first edge (0 s for thread 1, 2 ns for thread 2) finds its queue
// empty and brings a PAUSE ends there (SET_FLAG) and owes its finish, which
// names its piece (work type 4 and its thread).
const Script owe_on_thread_1 = [](Rig& g) {
    g.cmd(RUN, WRITE_DATA_READY, 1);
    g.edges(1);
    g.cmd(PAUSE, WRITE_DATA_READY, 1);
};

struct OwedCase {
    const char* name;
    Script steps;                      // after the notices of both threads at 0 s
    std::vector<std::string> expected; // after their READY indications
};

void PrintTo(const OwedCase& c, std::ostream* os) { *os << c.name; }

class IoTaskOwedFinish : public ::testing::TestWithParam<OwedCase> {};

TEST_P(IoTaskOwedFinish, EachPieceEndsOnce)
{
    Script steps = GetParam().steps;
    ChildResult r = run_rig([steps](Rig& g) {
        show_pieces = true;
        static word_queue_type d1, a1, d2{0, 1, 2, 3}, a2(4, 0x20704), d3, a3;
        g.notice(READY, WRITE_DATA_READY, 1, 1, &d1, &a1);
        g.notice(READY, WRITE_DATA_READY, 2, 4, &d2, &a2);
        g.notice(READY, WRITE_DATA_READY, 3, 1, &d3, &a3);
        steps(g);
    });
    std::vector<std::string> expected{"0 s synch READY type=4 thr=1 tper=1 tdl=1 (notice)",
                                      "0 s synch READY type=4 thr=2 tper=1 tdl=1 (notice)",
                                      "0 s synch READY type=4 thr=3 tper=1 tdl=1 (notice)",
                                      "0 s dev SET_FLAG type=6 thr=1"};
    expected.insert(expected.end(), GetParam().expected.begin(), GetParam().expected.end());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, lines(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, IoTaskOwedFinish,
    ::testing::Values(
        // thread 1 owes; thread 2's run (RUN at 1 ns, word 0 at 2 ns) is
        // paused at 2 ns, and thread 1's RESUME at 3 ns only sends its
        // owed finish: thread 2's run still stops at its 3 ns sample (words
        // left, so no SET_FLAG); its RESUME at 5 ns reads words 1..3 at
        // 6..8 ns and ends at 9 ns
        OwedCase{"ResumeOfAnOwingPieceLeavesAnotherPaused",
                 [](Rig& g) {
                     owe_on_thread_1(g);
                     g.edges(1);
                     g.cmd(RUN, WRITE_DATA_READY, 2);
                     g.edges(1);
                     g.cmd(PAUSE, WRITE_DATA_READY, 2);
                     g.edges(1);
                     g.cmd(RESUME, WRITE_DATA_READY, 1);
                     g.edges(2);
                     g.cmd(RESUME, WRITE_DATA_READY, 2);
                 },
                 {"3 ns synch comm=17 tnum=0xffffffff (IO task finished) piece=4/1",
                  "9 ns synch EXT_FINISHED tnum=0x72 from=0x42 (external task finished)",
                  "9 ns dev SET_FLAG type=6 thr=2",
                  "9 ns synch comm=17 tnum=0xffffffff (IO task finished) piece=4/2"}},
        // threads 1 and 3 both owe (thread 3's run: RUN at 1 ns, PAUSE at
        // its first edge, 2 ns); both RESUMEs in one instant (3 ns) send
        // both finishes
        OwedCase{"TwoOwedFinishesInOneInstant",
                 [](Rig& g) {
                     owe_on_thread_1(g);
                     g.edges(1);
                     g.cmd(RUN, WRITE_DATA_READY, 3);
                     g.edges(1);
                     g.cmd(PAUSE, WRITE_DATA_READY, 3);
                     g.edges(1);
                     g.cmd(RESUME, WRITE_DATA_READY, 1);
                     g.cmd(RESUME, WRITE_DATA_READY, 3);
                 },
                 {"2 ns dev SET_FLAG type=6 thr=3",
                  "3 ns synch comm=17 tnum=0xffffffff (IO task finished) piece=4/1",
                  "3 ns synch comm=17 tnum=0xffffffff (IO task finished) piece=4/3"}}),
    [](const ::testing::TestParamInfo<OwedCase>& i) { return std::string(i.param.name); });

// A finish owed at the end of an iteration is forgotten with the
// scheduler's paused pieces: after initialize (at 3 ns) the RESUME of the
// same thread starts a new run, which finds nothing on its first edge (4 ns)
// and finishes there.
TEST(IoTask, InitializeForgetsAnOwedFinish)
{
    ChildResult r = run_child([] {
        setenv("SC_COPYRIGHT_MESSAGE", "DISABLE", 1);
        static word_queue_type d, a;
        Rig rig("top", [](Rig& g) {
            g.notice(READY, WRITE_DATA_READY, 1, 1, &d, &a);
            owe_on_thread_1(g);
        });
        sc_start(3, SC_NS);
        rig.io.initialize();
        rig.later = [](Rig& g) { g.cmd(RESUME, WRITE_DATA_READY, 1); };
        rig.go.notify(SC_ZERO_TIME);
        sc_start(3, SC_NS);
        for (const std::string& l : io_log())
            std::cout << l << "\n";
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, lines({
                         "0 s synch READY type=4 thr=1 tper=1 tdl=1 (notice)",
                         "0 s dev SET_FLAG type=6 thr=1",
                         "4 ns dev SET_FLAG type=6 thr=1",
                         "4 ns synch comm=17 tnum=0xffffffff (IO task finished)",
                     }));
}

// The two fetches, each set up at 0 s with 6 words on its thread and its RUN:
// the write fetch with package IDs 0..5 to (receiving 3, sending 5) of app 1,
// the response fetch with an armed read of 6 words answered by responder 0x32.
struct FetchKind {
    const char* name;
    uint32_t type;           // work type of its RUN, PAUSE and RESUME
    uint32_t thread;
    uint32_t flag;           // its SET_FLAG type
    const char* ext;         // its external-finish indication
};

const FetchKind write_fetch{"Write", WRITE_DATA_READY, 1, NEXT_WRITE_DATA,
                            "EXT_FINISHED tnum=0x31 from=0x51 (external task finished)"};
const FetchKind response_fetch{"Response", READ_DATA_READY, 2, NEXT_READ_DATA,
                               "EXT_FINISHED tnum=0x0 from=0x32 (external task finished)"};

// What a fetch tells the synchronizer and the device, and when.
enum FetchEvent { EXT, FLAG, DONE };
struct FetchAt {
    unsigned ns;
    FetchEvent what;
};

typedef std::function<void(Rig&, const FetchKind&)> PauseSteps;

struct PauseCase {
    const char* name;
    PauseSteps steps;              // PAUSE and RESUME, from the RUN on
    std::vector<FetchAt> expected; // after the notice's READY
};

// gtest names the parameters of a failing case by these
void PrintTo(const FetchKind& f, std::ostream* os) { *os << f.name; }
void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

void send_pause(Rig& g, const FetchKind& f) { g.cmd(PAUSE, f.type, f.thread); }
void send_resume(Rig& g, const FetchKind& f) { g.cmd(RESUME, f.type, f.thread); }
// Past the fetch's sample of the current edge (it samples one delta after it).
void after_sample()
{
    wait(SC_ZERO_TIME);
    wait(SC_ZERO_TIME);
}

class IoTaskFetchPause
    : public ::testing::TestWithParam<std::tuple<FetchKind, PauseCase>> {};

// PAUSE and RESUME around one fetch of 6 words. The fetch reads a word at
// every edge's sample (0 to 5 ns unpaused), samples the pause flag at the
// edge after each word, and ends one edge after the last word. A PAUSE it
// has seen stops the run (no finish; SET_FLAG only once no word of the
// transfer is left); the RESUME starts a new run that reads from the edge
// after it. A RESUME that clears the flag before the fetch has seen it only
// clears it: the run goes on as if unpaused. A run that ends while paused
// (on its first edge, with nothing left) owes its finish, which the RESUME
// sends at once. Every sequence ends with exactly one "IO task finished". (The script's
// first edge is the one at 0 ns: edges(2) stops at the 1 ns edge, before
// the fetch's sample.)
TEST_P(IoTaskFetchPause, EndsWithExactlyOneFinish)
{
    const FetchKind f = std::get<0>(GetParam());
    const PauseCase& c = std::get<1>(GetParam());
    PauseSteps steps = c.steps;
    ChildResult r = run_rig([f, steps](Rig& g) {
        static word_queue_type d{0, 1, 2, 3, 4, 5}, a(6, 0x10305), q(6, 0x32);
        if (f.type == WRITE_DATA_READY) {
            g.notice(READY, WRITE_DATA_READY, f.thread, 6, &d, &a);
        } else {
            // as this element's read of 6 words arms it
            g.io.respDataQ_DB[f.thread] = respDataQ_DB_type{0xFFFFFFFF, 6, nullptr};
            g.notice(READY, READ_DATA_READY, f.thread, 0, &q, nullptr);
        }
        g.cmd(RUN, f.type, f.thread);
        steps(g, f);
    });
    std::vector<std::string> expected{"0 s synch READY type=" + std::to_string(f.type) +
                                      " thr=" + std::to_string(f.thread) +
                                      " tper=1 tdl=1 (notice)"};
    for (const FetchAt& e : c.expected) {
        const std::string t = std::to_string(e.ns) + " ns ";
        if (e.what == EXT)
            expected.push_back(t + "synch " + f.ext);
        else if (e.what == FLAG)
            expected.push_back(t + "dev SET_FLAG type=" + std::to_string(f.flag) +
                               " thr=" + std::to_string(f.thread));
        else
            expected.push_back(t + "synch comm=17 tnum=0xffffffff (IO task finished)");
    }
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, lines(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, IoTaskFetchPause,
    ::testing::Combine(
        ::testing::Values(write_fetch, response_fetch),
        ::testing::Values(
            // words at 0..5 ns, the end one edge later
            PauseCase{"Unpaused", [](Rig&, const FetchKind&) {},
                      {{6, EXT}, {6, FLAG}, {6, DONE}}},
            // PAUSE with the RUN, RESUME at the 1 ns edge: the fetch's first
            // sample of the flag (1 ns) finds it cleared, so the run never
            // stopped and has the only finish
            PauseCase{"PauseWithTheRunResumeAtTheNextEdge",
                      [](Rig& g, const FetchKind& f) {
                          send_pause(g, f);
                          g.edges(2);
                          send_resume(g, f);
                      },
                      {{6, EXT}, {6, FLAG}, {6, DONE}}},
            PauseCase{"PauseAndResumeWithTheRun",
                      [](Rig& g, const FetchKind& f) {
                          send_pause(g, f);
                          send_resume(g, f);
                      },
                      {{6, EXT}, {6, FLAG}, {6, DONE}}},
            // both at the 2 ns edge, before that edge's sample
            PauseCase{"PauseAndResumeAtOneEdge",
                      [](Rig& g, const FetchKind& f) {
                          g.edges(3);
                          send_pause(g, f);
                          send_resume(g, f);
                      },
                      {{6, EXT}, {6, FLAG}, {6, DONE}}},
            // both after the 1 ns sample: the 2 ns sample finds the flag clear
            PauseCase{"PauseAndResumeAfterASample",
                      [](Rig& g, const FetchKind& f) {
                          g.edges(2);
                          after_sample();
                          send_pause(g, f);
                          send_resume(g, f);
                      },
                      {{6, EXT}, {6, FLAG}, {6, DONE}}},
            PauseCase{"PauseAfterASampleResumeAtTheNextEdge",
                      [](Rig& g, const FetchKind& f) {
                          g.edges(2);
                          after_sample();
                          send_pause(g, f);
                          g.edges(1);
                          send_resume(g, f);
                      },
                      {{6, EXT}, {6, FLAG}, {6, DONE}}},
            // PAUSE seen at 1 ns after word 0; the RESUME later in that
            // instant restarts at the 2 ns edge: words 1..5 at 2..6 ns
            PauseCase{"PauseSeenResumeInTheSameInstant",
                      [](Rig& g, const FetchKind& f) {
                          g.edges(2);
                          send_pause(g, f);
                          after_sample();
                          send_resume(g, f);
                      },
                      {{7, EXT}, {7, FLAG}, {7, DONE}}},
            // stopped at 1 ns, RESUME at the 2 ns edge: words 1..5 at 3..7 ns
            PauseCase{"PauseSeenResumeAtTheNextEdge",
                      [](Rig& g, const FetchKind& f) {
                          g.edges(2);
                          send_pause(g, f);
                          g.edges(1);
                          send_resume(g, f);
                      },
                      {{8, EXT}, {8, FLAG}, {8, DONE}}},
            // an unseen PAUSE (cleared at 1 ns), then one seen at 2 ns after
            // words 0 and 1; RESUME at 4 ns: words 2..5 at 5..8 ns
            PauseCase{"SecondPauseAfterAnUnseenOne",
                      [](Rig& g, const FetchKind& f) {
                          send_pause(g, f);
                          g.edges(2);
                          send_resume(g, f);
                          g.edges(1);
                          send_pause(g, f);
                          g.edges(2);
                          send_resume(g, f);
                      },
                      {{9, EXT}, {9, FLAG}, {9, DONE}}},
            // PAUSE after the last word (5 ns): the stopped run at 6 ns
            // completes the transfer but sends no finish; the run resumed at
            // 8 ns finds nothing left and finishes one edge later
            PauseCase{"PauseAfterTheLastWord",
                      [](Rig& g, const FetchKind& f) {
                          g.edges(6);
                          after_sample();
                          send_pause(g, f);
                          g.edges(3);
                          send_resume(g, f);
                      },
                      {{6, EXT}, {6, FLAG}, {9, FLAG}, {9, DONE}}},
            // the stopped run's RESUME at 7 ns starts a run whose first edge
            // (8 ns) pauses it: it finds nothing left and ends there
            // (SET_FLAG) while paused, so its finish waits for the RESUME
            // at 9 ns, which sends it at once
            PauseCase{"PausedOnTheFirstEdgeOfARunWithNothingLeft",
                      [](Rig& g, const FetchKind& f) {
                          g.edges(7);
                          send_pause(g, f);
                          g.edges(1);
                          send_resume(g, f);
                          g.edges(1);
                          send_pause(g, f);
                          g.edges(1);
                          send_resume(g, f);
                      },
                      {{6, EXT}, {6, FLAG}, {8, FLAG}, {9, DONE}}},
            // every run is paused on its first edge, as by a task of
            // priority 0 that takes two cycles out of three: PAUSE at 1 ns
            // stops the run after word 0; each RESUME (2, 5, ... 17 ns)
            // starts a run that reads one word on its first edge (3, 6, 9,
            // 12, 15 ns) and stops one edge later; the run stopped at 16 ns
            // has completed the transfer; the one resumed at 17 ns finds
            // nothing left on its first edge (18 ns) and owes its finish,
            // sent by the RESUME at 20 ns
            PauseCase{"PausedOnTheFirstEdgeOfEveryRun",
                      [](Rig& g, const FetchKind& f) {
                          g.edges(2);
                          send_pause(g, f);
                          for (int i = 0; i < 6; ++i) {
                              g.edges(1);
                              send_resume(g, f);
                              g.edges(1);
                              send_pause(g, f);
                              g.edges(1);
                          }
                          g.edges(1);
                          send_resume(g, f);
                      },
                      {{16, EXT}, {16, FLAG}, {18, FLAG}, {20, DONE}}})),
    [](const ::testing::TestParamInfo<std::tuple<FetchKind, PauseCase>>& i) {
        return std::string(std::get<0>(i.param).name) + std::get<1>(i.param).name;
    });

} // namespace
