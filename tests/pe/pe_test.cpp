// Two processing elements back to back over two OCP channels (element 0's
// master drives element 1's slave on "OCPM0", element 1's master drives
// element 0's slave on "OCPM1"; no network model). Application 0 has task
// A = 1 on element 0 and its successor B = 2 on element 1; A's 4 data words
// go to B's receive address 0x100000 + 2 * 0x100 + 1 = 0x100201.
#include <cstdlib>
#include <deque>
#include <functional>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <systemc>

#include "application/PerTask.h"
#include "application/application.h"
#include "application/io_task.h"
#include "extension/dependency_control.h"
#include "extension/performance_monitor.h"
#include "ocp_tl1_clk/TL1_IO.h"
#include "pe/PE_TL1.h"
#include "base_cl/abs_synch.h"
#include "rtos/EDF_sched.h"
#include "rtos/PI_alloc.h"
#include "rtos/RM_sched.h"
#include "support/child_run.h"

using namespace sc_core;

namespace {

typedef OCP_TL1_Channel<OCP_TL1_DataCl<unsigned int, unsigned int> > channel_type;

const std::map<std::string, std::string>& ocp_params()
{
    static const std::map<std::string, std::string> m{
        {"burstlength", "i:1"}, {"burstprecise", "i:1"}, {"reqdata_together", "i:1"},
        {"respaccept", "i:1"},  {"threads", "i:2"},
    };
    return m;
}

// Prints every change of the elements' state signals: "<time> PE<i> <task> <app>".
struct Watch : sc_module {
    PE_TL1* pe[2];
    SC_HAS_PROCESS(Watch);
    Watch(sc_module_name n, PE_TL1* p0, PE_TL1* p1) : sc_module(n), pe{p0, p1}
    {
        SC_METHOD(show0);
        sensitive << p0->taskID << p0->appID;
        dont_initialize();
        SC_METHOD(show1);
        sensitive << p1->taskID << p1->appID;
        dont_initialize();
    }
    void show(unsigned i)
    {
        std::cout << "\n" << sc_time_stamp() << " PE" << i << " ";
        if (pe[i]->taskID.read() == IO_TASK_PINCODE)
            std::cout << "IO";
        else
            std::cout << pe[i]->taskID.read();
        std::cout << " " << pe[i]->appID.read();
    }
    void show0() { show(0); }
    void show1() { show(1); }
};

// The whole test platform; everything is built in the child that runs it.
struct Platform {
    sc_clock clk;
    dm_type dm;
    dependency_control dc;
    performance_monitor perf;
    channel_type ch0, ch1;
    PE_TL1 pe0, pe1;
    PerTask A, B, C;
    std::deque<abs_task*> pool;
    Watch watch;

    // A -> B, and with `chain` also B -> C (C = 3 on element 0).
    static dm_type graph(bool chain)
    {
        dm_type d{};
        std::snprintf(d.name, sizeof d.name, "%s", "g");
        d.maxID = chain ? 3 : 2;
        d.matrix[2][1] = 1;
        d.task[1] = d.task[2] = true;
        if (chain) {
            d.matrix[3][2] = 1;
            d.task[3] = true;
        }
        return d;
    }

    explicit Platform(bool trace = false, unsigned sched0 = 0, unsigned sched1 = 0, bool chain = false,
                      bool read = false)
        : clk("Clk", 1, SC_NS, 0.5), dm(graph(chain)), dc(&dm, 1, true, nullptr),
          perf("performance_monitor", 2, 1, nullptr, nullptr), ch0("OCPM0", clk), ch1("OCPM1", clk),
          pe0("PE_TL10", 0, &perf, &dc, trace, nullptr), pe1("PE_TL11", 1, &perf, &dc, false, nullptr),
          A("A", 0, 1, 0, 100, 100, 0, nullptr, false, &perf),
          B("B", 0, 2, 0, 100, 100, 0, nullptr, false, &perf),
          C("C", 0, 3, 0, 100, 100, 0, nullptr, false, &perf), watch("watch", &pe0, &pe1)
    {
        perf.clock(clk);
        ch0.setConfiguration(ocp_params());
        ch1.setConfiguration(ocp_params());
        for (PE_TL1* p : {&pe0, &pe1}) {
            p->clock(clk);
            p->set_master_buffer_size(16);
            p->set_slave_buffer_size(16);
        }
        pe0.set_scheduler(sched0);
        pe1.set_scheduler(sched1);
        pe0.connect_OCP_Master(&ch0);
        pe1.connect_OCP_Slave(&ch0);
        pe1.connect_OCP_Master(&ch1);
        pe0.connect_OCP_Slave(&ch1);
        pe0.set_address(0x000000, 0x0FFFFF);
        pe1.set_address(0x100000, 0x1FFFFF);

        A.clock(clk);
        B.clock(clk);
        A.set_pe(0);
        B.set_pe(1);
        A.set_execution_time(3, 3);
        B.set_execution_time(2, 2);
        unsigned lo, hi;
        pe1.get_address(lo, hi);
        if (read) {
            // A reads 3 words from B; B answers with its pincode
            A.push_soc_comm_nfo(2, 0, lo, hi, 3, READ);
        } else {
            A.push_soc_comm_nfo(2, 0, lo, hi, 4, WRITE);
            // the 4 words leave PE0's data memory and arrive in PE1's
            A.update_tx_datamem(4);
            B.update_rx_datamem(4);
        }
        dc.push_task_ptr(&A);
        dc.push_task_ptr(&B);
        pool = {&A, &B};
        C.clock(clk);
        if (chain) {
            C.set_pe(0);
            C.set_execution_time(1, 1);
            pe0.get_address(lo, hi);
            B.push_soc_comm_nfo(3, 0, lo, hi, 2, read ? RESPONSE : WRITE);
            if (!read) {
                B.update_tx_datamem(2);
                C.update_rx_datamem(2);
            } else {
                B.update_tx_datamem(3);
                C.update_rx_datamem(3);
            }
            dc.push_task_ptr(&C);
            pool.push_back(&C);
        }
    }

    void map()
    {
        pe0.map_tasks(&pool);
        pe1.map_tasks(&pool);
    }

    // Between iterations, as the entry does it in an exploration.
    void next_iteration(unsigned itr, bool flush)
    {
        if (flush) {
            pe0.flush_mode();
            pe1.flush_mode();
            sc_start(1000, SC_NS);
            pe0.flush_done();
            pe1.flush_done();
        }
        const sc_time now = sc_time_stamp();
        dc.initialize(itr);
        dc.setOffsetTime(now);
        perf.initialize(itr);
        perf.set_offset_time(now);
        for (PE_TL1* p : {&pe0, &pe1}) {
            p->initialize();
            p->set_offset_time(now);
            perf.update_data_memory(2, 0, p->pe_id);
        }
        for (PerTask* t : {&A, &B}) {
            t->initialize();
            t->set_offset_time(now);
        }
    }
};

ChildResult run_platform(const std::function<void()>& body)
{
    return run_child([&] {
        setenv("SC_COPYRIGHT_MESSAGE", "DISABLE", 1);
        body();
    });
}

// The road of one transfer across the elements, with times derived from the
// channel's two edges per word:
// - 0 ns: A released and run on PE0; B released on PE1 and parked in the
//   synchronizer (it waits for A): PE1's scheduler hears nothing.
// - 3 ns: A's 3 cycles end; PE0's I/O task runs (start request, app 11 + 1).
// - the master sends a word at 4, 6, 8, 10 ns; PE1's slave files them at 5,
//   7, 9, 11 ns. PE1's I/O task fetches one word per edge from the edge after
//   its RUN: words 0, 1 at 6 and 7 ns, its run ends on the empty queue at 8 ns;
//   the slave's next word (9 ns) announces the rest of the burst, words 2, 3
//   are read at 10 and 11 ns, all in sequence.
// - 12 ns: PE0's master sees the accept of its last word (sent at 10 ns,
//   accepted at 11 ns): FINISHED, and its I/O task finishes.
// - 12 ns: the check ends; the external finish resolves A -> B and B runs on
//   PE1 once the I/O task reports finished; B's 2 cycles end at 14 ns and the
//   task graph completes.
const char* const ONE_TRANSFER =
    "No.of tasks mapped to PE#0: 1. The (task, appID) are: (1, 0)\n"
    "No.of tasks mapped to PE#1: 1. The (task, appID) are: (2, 0)\n"
    "\n0 s PE0 1 1"
    "\n3 ns PE0 IO 12"
    "\n5 ns PE1 IO 5"
    "\n8 ns PE1 0 1"
    "\n9 ns PE1 IO 5"
    "\n12 ns PE0 0 1"
    "\n12 ns PE1 2 1"
    "\n     14 ns     Task graph g (AppID 0) completed."
    "\n14 ns PE1 0 1";

// A's data arrive at B's element, are checked word by word, resolve B's
// dependency, and B runs: the application completes. The I/O tasks' states
// in the performance monitor (sampled two deltas after each edge): PE0 sends
// from 3 ns until its FINISHED at 12 ns, 9 edges in state 1; PE1 fetches from
// 5 to 8 ns and from 9 to 12 ns, 6 edges in state 4. Both data memories are
// back to 0 words.
TEST(PeTwoElements, DataCrossTheElementsAndTheSuccessorRuns)
{
    ChildResult r = run_platform([] {
        Platform p;
        EXPECT_EQ(p.pe0.get_task_count(), 0u);
        p.map();
        EXPECT_EQ(p.pe0.get_task_count(), 1u);
        EXPECT_EQ(p.pe1.get_task_count(), 1u);
        sc_start(30, SC_NS);
        p.perf.update_counts();
        std::cout << "\nend " << p.pe1.io_drv->writeDataQ_DB[0].chk << " "
                  << p.pe1.io_drv->writeDataQ_DB[0].writeDataCounter << " states "
                  << p.perf.iotask_DB[0].count[1] << " " << p.perf.iotask_DB[1].count[4] << " "
                  << p.perf.iotask_DB[0].type << " " << p.perf.iotask_DB[1].type << " memory "
                  << p.perf.data_memory[0] << " " << p.perf.data_memory[1];
    });
    EXPECT_EQ(r.exit_code, 0);
    // the last word checked was package ID 3; nothing of the transfer is left
    EXPECT_EQ(r.out, std::string(ONE_TRANSFER) + "\nend 3 0 states 9 6 0 0 memory 0 0");
}

// The reverse direction: B's 2 words go back to C on element 0 through
// "OCPM1" (PE1's master, PE0's slave), to 0x000000 + 3 * 0x100 + 2 = 0x302.
// B ends at 14 ns and PE1's I/O task starts its request; PE1's master sends
// at 15 and 17 ns (FINISHED when it sees the last accept, 19 ns); PE0's slave
// files the words at 16 and 18 ns; PE0's I/O task, run at 16 ns, reads one
// word per edge from the next edge on, each step after the edge's own
// activity: word 0 at 17 ns, word 1 (filed at that same edge) at 18 ns; at
// 19 ns it resolves B -> C and finishes, and C runs its 1 cycle: the graph
// completes at 20 ns.
TEST(PeTwoElements, DataGoBackTheOtherWay)
{
    ChildResult r = run_platform([] {
        Platform p(false, 0, 0, true);
        p.map();
        sc_start(40, SC_NS);
        std::cout << "\nC received " << p.pe0.io_drv->writeDataQ_DB[0].chk;
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "No.of tasks mapped to PE#0: 2. The (task, appID) are: (1, 0)(3, 0)\n"
                     "No.of tasks mapped to PE#1: 1. The (task, appID) are: (2, 0)\n"
                     "\n0 s PE0 1 1"
                     "\n3 ns PE0 IO 12"
                     "\n5 ns PE1 IO 5"
                     "\n8 ns PE1 0 1"
                     "\n9 ns PE1 IO 5"
                     "\n12 ns PE0 0 1"
                     "\n12 ns PE1 2 1"
                     "\n14 ns PE1 IO 12"
                     "\n16 ns PE0 IO 5"
                     "\n19 ns PE1 0 1"
                     "\n19 ns PE0 3 1"
                     "\n     20 ns     Task graph g (AppID 0) completed."
                     "\n20 ns PE0 0 1"
                     "\nC received 1");
}

// A read across the elements: A's read request (3 addresses to B's receive
// address) resolves A -> B on PE1 as soon as it arrives, B runs, and B's
// completion launches the response (3 words, each B's pincode 0x20); PE0
// checks them and resolves B's edges towards its tasks (tnum 0): C runs and
// the graph completes. Times: the first read request is filed on PE1 at
// 5 ns and B runs at once (to 7 ns); PE0's read requests end at 10 ns, where
// its I/O task turns at once to the response words that began arriving at
// 9 ns (the READY waited behind the running request at equal priority);
// the last word is checked by 13 ns, C runs at 14 ns, the graph completes at
// 15 ns.
TEST(PeTwoElements, ReadAndResponseAcrossTheElements)
{
    ChildResult r = run_platform([] {
        Platform p(false, 0, 0, true, true);
        p.map();
        sc_start(60, SC_NS);
        std::cout << "\nchecked 0x" << std::hex << p.pe0.io_drv->respDataQ_DB[0].chk << std::dec
                  << " left " << p.pe0.io_drv->respDataQ_DB[0].respDataCounter;
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "No.of tasks mapped to PE#0: 2. The (task, appID) are: (1, 0)(3, 0)\n"
                     "No.of tasks mapped to PE#1: 1. The (task, appID) are: (2, 0)\n"
                     "\n0 s PE0 1 1"
                     "\n3 ns PE0 IO 12"
                     "\n5 ns PE1 2 1"
                     "\n7 ns PE1 IO 10"
                     "\n10 ns PE0 IO 6"
                     "\n13 ns PE1 0 1"
                     "\n14 ns PE0 3 1"
                     "\n     15 ns     Task graph g (AppID 0) completed."
                     "\n15 ns PE0 0 1"
                     "\nchecked 0x20 left 0");
}

struct CorruptCase {
    const char* name;
    unsigned word;      // package ID to replace before it is sent
    unsigned by;        // the value sent instead
    const char* expected;
};

class PeCheckSum : public ::testing::TestWithParam<CorruptCase> {};

// A word changed in the sending element's queue before its master sends it
// is caught by the receiving I/O task with the check-sum text naming the
// receiving I/O task, exit status 1.
TEST_P(PeCheckSum, WrongWordEndsTheRun)
{
    const CorruptCase c = GetParam();
    ChildResult r = run_platform([c] {
        Platform p;
        p.map();
        // At 3 ns, once A's request is with PE0's master (two deltas after the edge).
        sc_start(3, SC_NS);
        sc_start(SC_ZERO_TIME);
        sc_start(SC_ZERO_TIME);
        sc_start(SC_ZERO_TIME);
        io_message_type* m = p.pe0.io_dev->pMaster->pMsgRX_io;
        ASSERT_NE(m, nullptr);
        word_queue_type changed;
        for (word_queue_type& q = *m->dataQ; !q.empty(); q.pop_front())
            changed.push_back(q.front() == c.word ? c.by : q.front());
        *m->dataQ = changed;
        sc_start(30, SC_NS);
    });
    EXPECT_EQ(r.exit_code, 1);
    const std::string out = r.out;
    const size_t at = out.find("\n*** Error");
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_EQ(out.substr(at), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Words, PeCheckSum,
    ::testing::Values(
        CorruptCase{"FirstWordNotZero", 0, 5,
                    "\n*** Error in io_task::fetch_write_data()@PE_TL11.io_drv : Package ID check "
                    "sum error. Expected zero.\n"},
        CorruptCase{"ThirdWordWrong", 2, 7,
                    "\n*** Error in io_task::fetch_write_data()@PE_TL11.io_drv : Package ID check "
                    "sum error. Expected 2 got 7\n"}),
    [](const ::testing::TestParamInfo<CorruptCase>& i) { return std::string(i.param.name); });

// set_scheduler(1) makes EDF the connected scheduler: the synchronizer and
// the allocator send to it, it commands the container and the I/O task, and
// the rate-monotonic scheduler is disconnected; set_scheduler(0) switches
// back. With EDF on both elements the transfer runs as under RM (every task
// of this graph runs alone, priorities only decide the order of waiters).
TEST(PeTwoElements, SchedulerSwitching)
{
    ChildResult r = run_platform([] {
        Platform p(false, 1, 1);
        auto wired = [](PE_TL1& e, abs_sched* s) {
            return e.sched == s && e.synch->sched == s && e.pi_alloc->sched == s && s->app == e.app &&
                   s->iodrv == e.io_drv;
        };
        EXPECT_TRUE(wired(p.pe1, p.pe1.edf_sched));
        EXPECT_EQ(p.pe1.rm_sched->app, nullptr);
        EXPECT_EQ(p.pe1.rm_sched->iodrv, nullptr);
        p.pe1.set_scheduler(0);
        EXPECT_TRUE(wired(p.pe1, p.pe1.rm_sched));
        EXPECT_EQ(p.pe1.edf_sched->app, nullptr);
        p.pe1.set_scheduler(1);
        EXPECT_TRUE(wired(p.pe1, p.pe1.edf_sched));
        p.map();
        // while PE0's I/O task sends and PE1's fetches, EDF holds them running
        // and RM has neither a running task nor a ready list
        sc_start(6, SC_NS);
        for (PE_TL1* e : {&p.pe0, &p.pe1})
            std::cout << "\nPE" << e->pe_id << " edf 0x" << std::hex << e->edf_sched->tk.tnum << " rm 0x"
                      << e->rm_sched->tk.tnum << std::dec << " " << e->rm_sched->Q.size();
        sc_start(24, SC_NS);
    });
    EXPECT_EQ(r.exit_code, 0);
    std::string expected = ONE_TRANSFER;
    const std::string at = "\n5 ns PE1 IO 5";
    expected.insert(expected.find(at) + at.size(), "\nPE0 edf 0xffffffff rm 0x0 0\nPE1 edf 0xffffffff rm 0x0 0");
    EXPECT_EQ(r.out, expected);
}

// A scheduler kind other than 0 or 1 is refused with its text, exit status 1.
TEST(PeTwoElements, UnknownSchedulerKind)
{
    ChildResult r = run_platform([] {
        Platform p;
        p.pe1.set_scheduler(2);
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "\n*** Error in PE_TL1::set_scheduler for pe#1: Unkown scheduler selection (2)\n");
}

// An element without trace flag and log file has no monitor (nothing but the
// mapping lines and the controller's completion line is written above); a
// tracing one has one and writes its RTOS and OCP lines.
TEST(PeTwoElements, MonitorOnlyWhenTracing)
{
    ChildResult r = run_platform([] {
        Platform p(true);
        std::cout << "monitors " << (p.pe0.mon != nullptr) << " " << (p.pe1.mon != nullptr) << "\n";
        p.map();
        sc_start(30, SC_NS);
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out.rfind("monitors 1 0\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("     PE#0: task(1,0) (ready) -> scheduler "), std::string::npos);
    EXPECT_NE(r.out.find("\n      3 ns     PE#0: scheduler (start request) -> task(IO)"), std::string::npos);
    EXPECT_NE(r.out.find("|OCP| PE_TL10.io_dev.master: sent BURST request."), std::string::npos);
    EXPECT_EQ(r.out.find("     PE#1:"), std::string::npos);
    EXPECT_EQ(r.out.find("PE_TL11.io_dev"), std::string::npos);
}

// flush_mode makes both device buffers unbounded and flush_done restores the
// sizes set before, also sizes other than 16.
TEST(PeTwoElements, FlushKeepsBufferSizes)
{
    ChildResult r = run_platform([] {
        Platform p;
        p.pe0.set_master_buffer_size(5);
        p.pe0.set_slave_buffer_size(7);
        p.map();
        sc_start(30, SC_NS);
        p.pe0.flush_mode();
        std::cout << "\nflush " << std::hex << p.pe0.io_dev->get_master_buffer_size() << " "
                  << p.pe0.io_dev->get_slave_buffer_size() << std::dec;
        sc_start(1000, SC_NS);
        p.pe0.flush_done();
        std::cout << "\ndone " << p.pe0.io_dev->get_master_buffer_size() << " "
                  << p.pe0.io_dev->get_slave_buffer_size();
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, std::string(ONE_TRANSFER) + "\nflush ffffffff ffffffff\ndone 5 7");
}

// Iterations of an exploration: after a flush run and the re-initialisation
// every module restarts at the iteration's start time and the application
// completes again at the same relative time (14 ns) in the controller's
// line. The allocator is not re-initialised: its resource table stays.
TEST(PeTwoElements, SecondIterationAfterFlush)
{
    ChildResult r = run_platform([] {
        Platform p;
        p.pe0.pi_alloc->resourceDB[3].status = 1;
        p.pe0.pi_alloc->resourceDB[3].taskID_of_holding_task = 0x51;
        p.map();
        sc_start(30, SC_NS);
        p.next_iteration(1, true);
        std::cout << "\n--- " << sc_time_stamp() << " table " << p.pe0.pi_alloc->resourceDB[3].status
                  << " " << std::hex << p.pe0.pi_alloc->resourceDB[3].taskID_of_holding_task << std::dec;
        p.map();
        sc_start(30, SC_NS);
    });
    EXPECT_EQ(r.exit_code, 0);
    const std::string out = r.out;
    const size_t cut = out.find("\n--- ");
    ASSERT_NE(cut, std::string::npos) << out;
    EXPECT_EQ(out.substr(0, cut), ONE_TRANSFER);
    EXPECT_NE(out.find("\n--- 1030 ns table 1 51"), std::string::npos) << out;
    EXPECT_NE(out.find("\n     14 ns     Task graph g (AppID 0) completed.", cut), std::string::npos)
        << out;
}

// A transfer cut by the end of an iteration (no flush run: PE0's master holds
// A's request with two of its four words sent and accepted, PE1 has a
// partial write record, no word is on the channel): after initialize the
// next iteration sends and checks a whole transfer again, and the
// application completes.
TEST(PeTwoElements, TransferCutByInitializeIsSentAgain)
{
    ChildResult r = run_platform([] {
        Platform p;
        p.map();
        sc_start(8, SC_NS);
        std::cout << "\ncut " << (p.pe0.io_dev->pMaster->pMsgRX_io != nullptr) << " "
                  << p.pe1.io_drv->writeDataQ_DB[0].writeDataCounter;
        p.next_iteration(1, false);
        std::cout << "\nrecords " << p.pe1.io_drv->writeDataQ_DB[0].writeDataCounter << " "
                  << (p.pe0.io_dev->pMaster->pMsgRX_io != nullptr);
        p.map();
        sc_start(40, SC_NS);
    });
    EXPECT_EQ(r.exit_code, 0);
    const std::string out = r.out;
    EXPECT_NE(out.find("\ncut 1 2\nrecords 0 0"), std::string::npos) << out;
    EXPECT_NE(out.find("\n     14 ns     Task graph g (AppID 0) completed."), std::string::npos)
        << out;
    EXPECT_EQ(out.find("Error"), std::string::npos) << out;
}

// A transfer under way at the end of an iteration drains in the flush run:
// the RTOS has forgotten its tasks, but PE0's master sends the rest of A's
// words and PE1's I/O task reads and checks all four (last package ID 3,
// nothing left), so both devices are idle before initialize; the next
// iteration then completes at the usual relative time.
TEST(PeTwoElements, FlushDrainsATransferUnderWay)
{
    ChildResult r = run_platform([] {
        Platform p;
        p.map();
        sc_start(8, SC_NS);
        p.pe0.flush_mode();
        p.pe1.flush_mode();
        sc_start(1000, SC_NS);
        p.pe0.flush_done();
        p.pe1.flush_done();
        std::cout << "\ndrained " << p.pe1.io_drv->writeDataQ_DB[0].chk << " "
                  << p.pe1.io_drv->writeDataQ_DB[0].writeDataCounter << " "
                  << (p.pe0.io_dev->pMaster->pMsgRX_io != nullptr) << " " << p.pe0.io_drv->requestQ.size();
        p.next_iteration(1, false);
        p.map();
        sc_start(30, SC_NS);
    });
    EXPECT_EQ(r.exit_code, 0);
    const std::string out = r.out;
    EXPECT_NE(out.find("\ndrained 3 0 0 0"), std::string::npos) << out;
    EXPECT_NE(out.find("\n     14 ns     Task graph g (AppID 0) completed."), std::string::npos) << out;
    EXPECT_EQ(out.find("Error"), std::string::npos) << out;
}

// The trace of a traced element is written relative to the iteration's
// start: after the flush and set_offset_time the second iteration's
// synchronizer, monitor and OCP lines are those of the first, byte for byte
// (the watcher's lines, in absolute time, are left out of the comparison).
TEST(PeTwoElements, TraceTimesRestartWithTheIteration)
{
    ChildResult r = run_platform([] {
        Platform p(true);
        p.map();
        sc_start(30, SC_NS);
        p.next_iteration(1, true);
        std::cout << "\n--- ";
        p.map();
        sc_start(30, SC_NS);
    });
    EXPECT_EQ(r.exit_code, 0);
    auto trace = [](const std::string& s) {
        std::istringstream in(s);
        std::string line, kept;
        while (std::getline(in, line))
            if (line.find(" PE0 ") == std::string::npos && line.find(" PE1 ") == std::string::npos)
                kept += line + "\n";
        return kept;
    };
    const std::string out = r.out;
    const size_t cut = out.find("\n--- ");
    ASSERT_NE(cut, std::string::npos) << out;
    const std::string first = trace(out.substr(0, cut)), second = trace(out.substr(cut + 5));
    EXPECT_NE(first.find("      4 ns     |OCP| PE_TL10.io_dev.master: sent BURST request."),
              std::string::npos) << first;
    EXPECT_NE(first.find("       0 s           synchronizer: READY from task(1,0) received."),
              std::string::npos) << first;
    EXPECT_EQ(second, first);
}

} // namespace
