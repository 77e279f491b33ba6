#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ocp_test_bench.h"
#include "support/child_run.h"

using namespace sc_core;

namespace {

std::string notes_of(const test_driver& d)
{
    std::ostringstream s;
    for (const auto& n : d.notes)
        s << n.comm << "/" << n.type << " t" << n.thread << " n" << n.units << (n.single ? "s" : "") << " @" << n.edge
          << "\n";
    return s.str();
}

// A read of A's driver: B's driver gets the read request with its addresses,
// answers with as many words, and A's driver gets them from the master's
// response queue. FINISHED of the read comes when its last request is out,
// before any response.
TEST(OcpTransfer, ReadGetsItsResponse)
{
    ChildResult r = run_child([] {
        ocp_bench b(good_params());
        b.DA.runs.push_back(test_driver::make_read(1, 3, 0x500));
        b.DB.response_word = 0x77;
        sc_start(40, SC_NS);
        std::cout << "A:\n" << notes_of(b.DA) << "B:\n" << notes_of(b.DB);
        for (uint32_t a : b.DB.read_addrs[1])
            std::cout << std::hex << a << " ";
        for (uint32_t w : b.DA.responses[1])
            std::cout << std::hex << w << " ";
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "A:\n17/2 t1 n3 @8\n2/5 t1 n0 @9\n2/5 t1 n0 @11\n2/5 t1 n0 @13\n"
                     "B:\n2/3 t1 n3 @3\n17/3 t1 n0 @13\n"
                     "500 504 508 77 77 77 ");
}

// With burstsinglereq a read burst is one request; the slave files its
// address once per word and announces the burst as a single request.
TEST(OcpTransfer, SingleRequestReadBurst)
{
    ChildResult r = run_child([] {
        ocp_map m = good_params();
        m["burstsinglereq"] = "i:1";
        ocp_bench b(m);
        b.DA.runs.push_back(test_driver::make_read(0, 3, 0x500));
        sc_start(40, SC_NS);
        std::cout << "A:\n" << notes_of(b.DA) << "B:\n" << notes_of(b.DB);
        for (uint32_t a : b.DB.read_addrs[0])
            std::cout << std::hex << a << " ";
        for (uint32_t w : b.DA.responses[0])
            std::cout << std::hex << w << " ";
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "A:\n17/2 t0 n3 @4\n2/5 t0 n0 @5\n2/5 t0 n0 @7\n2/5 t0 n0 @9\n"
                     "B:\n2/3 t0 n3s @3\n17/3 t0 n0 @9\n"
                     "500 500 500 55 55 55 ");
}

// The trace lines of both engines, byte for byte: a single write, a burst
// write (every request of the burst traced by the slave), and a read burst
// whose response phase starts the edge after B's driver has answered.
TEST(OcpTrace, MasterAndSlaveLines)
{
    ChildResult r = run_child([] {
        ocp_bench b(good_params(), true, true);
        b.DA.runs.push_back(test_driver::make_write(0, 1, 0x1a0, 7));
        b.DA.runs.push_back(test_driver::make_write(3, 2, 0xbeef0, 8));
        b.DA.runs.push_back(test_driver::make_read(2, 2, 0x40));
        sc_start(40, SC_NS);
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "\n\n      2 ns     |OCP| A.master: sent SINGLE request.\n"
                     "               | M | Data handshake: no\n"
                     "               | A | MCmd: WR, MAddr: 0x1a0, MThreadID: 0x0\n"
                     "               | S | No.of requests: 1\n"
                     "\n\n      3 ns     |OCP| B.slave: receive SINGLE request.\n"
                     "               | S | Data handshake: no\n"
                     "               | L | MCmd: WR, MAddr: 0x1a0, MThreadID: 0x0\n"
                     "\n\n      4 ns     |OCP| A.master: Request completed"
                     "\n\n      6 ns     |OCP| A.master: sent BURST request.\n"
                     "               | M | Data handshake: no\n"
                     "               | A | MCmd: WR, MAddr: 0xbeef0, MThreadID: 0x3\n"
                     "               | S | MBurstSeq: not supported, MBurstLength: 2, MBurstSingleReq: 0\n"
                     "\n\n      7 ns     |OCP| B.slave: receiving BURST request.\n"
                     "               | S | Data handshake: no\n"
                     "               | L | MCmd: WR, MAddr: 0xbeef0, MThreadID: 0x3\n"
                     "               | A | MBurstSeq: not supported, MBurstLength: 2, MBurstSingleReq: 0\n"
                     "\n\n      9 ns     |OCP| B.slave: receiving BURST request.\n"
                     "               | S | Data handshake: no\n"
                     "               | L | MCmd: WR, MAddr: 0xbeef4, MThreadID: 0x3\n"
                     "               | A | MBurstSeq: not supported, MBurstLength: 2, MBurstSingleReq: 0\n"
                     "\n\n     10 ns     |OCP| A.master: Request completed"
                     "\n\n     12 ns     |OCP| A.master: sent BURST request.\n"
                     "               | M | Data handshake: no\n"
                     "               | A | MCmd: RD, MAddr: 0x40, MThreadID: 0x2\n"
                     "               | S | MBurstSeq: not supported, MBurstLength: 2, MBurstSingleReq: 0\n"
                     "\n\n     13 ns     |OCP| B.slave: receiving BURST request.\n"
                     "               | S | Data handshake: no\n"
                     "               | L | MCmd: RD, MAddr: 0x40, MThreadID: 0x2\n"
                     "               | A | MBurstSeq: not supported, MBurstLength: 2, MBurstSingleReq: 0\n"
                     "\n\n     15 ns     |OCP| B.slave: receiving BURST request.\n"
                     "               | S | Data handshake: no\n"
                     "               | L | MCmd: RD, MAddr: 0x44, MThreadID: 0x2\n"
                     "               | A | MBurstSeq: not supported, MBurstLength: 2, MBurstSingleReq: 0\n"
                     "\n\n     16 ns     |OCP| A.master: Request completed"
                     "\n\n     16 ns     |OCP| B.slave: Starting response phase.\n"
                     "               | S | SThreadID: 0x2, dataUnits: 2\n"
                     "\n\n     17 ns     |OCP| A.master: Response data ready in buffer.\n"
                     "               | M | SThreadID: 0x2\n"
                     "\n\n     19 ns     |OCP| A.master: Response data ready in buffer.\n"
                     "               | M | SThreadID: 0x2\n"
                     "\n\n     19 ns     |OCP| B.slave: Finished response phase");
}

} // namespace

namespace {

// With writeresp_enable on, the slave files every write as WRNP, which it does
// not serve: the first write ends the run.
TEST(OcpSlave, WriteWithWriteRespEnableIsAnError)
{
    ChildResult r = run_child([] {
        ocp_map m = good_params();
        m["writeresp_enable"] = "i:1";
        ocp_bench b(m);
        b.DA.runs.push_back(test_driver::make_write(0, 2, 0x10, 0));
        sc_start(20, SC_NS);
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "\n*** Error in TL1_Slave::process_request()@B.slave: MCmd #5 not supported yet.\n");
}

// A burst that arrives while the driver has not asked for the next notice
// waits in the pending list and is announced, with its full length, at the
// driver's SET_FLAG. A driver that asks again in mid-burst (nothing pending)
// is told at the burst's next word how many words are still to come.
TEST(OcpSlave, PendingBurstsAndMidBurstNotices)
{
    ChildResult r = run_child([] {
        ocp_bench b(good_params());
        b.DB.take_words = false;
        // words of the first burst are filed at 3, 5, 7, 9; the second burst's at 13, 15
        b.DA.runs.push_back(test_driver::make_write(0, 4, 0x100, 0));
        b.DA.runs.push_back(test_driver::make_write(0, 2, 0x200, 0));
        b.DB.at_edge.push_back({ 4, test_driver::make_flag(NEXT_WRITE_DATA, 0) });
        b.DB.at_edge.push_back({ 20, test_driver::make_flag(NEXT_WRITE_DATA, 0) });
        b.DB.at_edge.push_back({ 22, test_driver::make_flag(NEXT_WRITE_DATA, 0) });
        sc_start(30, SC_NS);
        std::cout << notes_of(b.DB) << b.B.pSlave->m_write_dataQ[0].size();
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    // 3: first word, burst of 4; 5: the word after the SET_FLAG of 4, 2 still
    // to come; 20: the pending second burst; the SET_FLAG of 22 finds nothing
    EXPECT_EQ(r.out, "2/4 t0 n4 @3\n2/4 t0 n2 @5\n2/4 t0 n2 @20\n6");
}

// A write of a busy thread (its queue at the buffer size) stays unaccepted
// until the first edge at which the queue holds fewer words; the master's
// FINISHED waits for it.
TEST(OcpSlave, BusyThreadWithholdsTheAccept)
{
    ChildResult r = run_child([] {
        ocp_bench b(good_params());
        b.B.set_slave_buffer_size(2);
        b.DB.take_words = false;
        b.DA.runs.push_back(test_driver::make_write(1, 3, 0x100, 0));
        // words 1 and 2 are filed at 3 and 5; the queue is then full
        sc_start(20, SC_NS);
        std::cout << b.B.pSlave->m_write_dataQ[1].size() << " " << b.DA.of(FINISHED, WRITE).size() << " ";
        // the driver takes one word between the edges 19 and 20
        b.B.pSlave->m_write_dataQ[1].pop_front();
        b.B.pSlave->m_write_addrQ[1].pop_front();
        sc_start(10, SC_NS);
        for (auto& n : b.DA.of(FINISHED, WRITE))
            std::cout << "F@" << n.edge << " ";
        std::cout << b.B.pSlave->m_write_dataQ[1].size() << " " << b.B.pSlave->m_curSThreadBusy;
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    // the third request, read at 7, is accepted at 20 (the release finds 1
    // word); the master sees it at 21 and reports FINISHED
    EXPECT_EQ(r.out, "2 0 F@21 2 2");
}

// Samples a channel's SThreadBusy and SDataThreadBusy masks one delta after
// each rising edge.
struct mask_probe : sc_module {
    OCP_TL1_Channel<ocp_dc>& ch;
    sc_in<bool> clock;
    std::ostringstream seen;
    SC_HAS_PROCESS(mask_probe);
    mask_probe(sc_module_name n, OCP_TL1_Channel<ocp_dc>& c) : sc_module(n), ch(c), clock("clock")
    {
        SC_THREAD(run);
        sensitive << clock.pos();
    }
    void run()
    {
        while (true) {
            wait();
            wait(SC_ZERO_TIME);
            seen << edge_now() << ":" << ch.getSThreadBusy() << "/" << ch.getSDataThreadBusy() << " ";
        }
    }
};

// The word that fills a thread's queue sets its bit at once: the master sees
// it from the next edge, even though the driver takes the word one delta
// after the edge at which it was filed; the release clears it at that next
// edge, seen one edge later. Buffer of 1 word, words filed at 3 and 5.
TEST(OcpSlave, FullQueueMarksTheThreadBusyFromTheNextEdge)
{
    ChildResult r = run_child([] {
        ocp_map m = good_params();
        m["sthreadbusy"] = "i:1";
        m["sdatathreadbusy"] = "i:1";
        ocp_bench b(m);
        mask_probe probe("probe", b.chAB);
        probe.clock(b.clk);
        b.B.set_slave_buffer_size(1);
        b.DA.runs.push_back(test_driver::make_write(1, 2, 0x100, 0));
        sc_start(9, SC_NS);
        std::cout << probe.seen.str() << b.DB.writes[1].size();
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "0:0/0 1:0/0 2:0/0 3:0/0 4:2/2 5:0/0 6:2/2 7:0/0 8:0/0 2");
}

// A response RUN may come before its words: the response phase starts with
// an empty queue and plays each word back as the driver puts it in, then
// reports FINISHED once all announced words are out.
TEST(OcpSlave, ResponseWordsThatComeLater)
{
    ChildResult r = run_child([] {
        ocp_bench b(good_params());
        word_queue_type* q = new word_queue_type;
        b.DB.at_edge.push_back({ 2, new io_message_type{ RUN, RESPONSE, false, 0, 3, q, nullptr, nullptr } });
        sc_start(6, SC_NS);   // phase started at 3, nothing to send yet
        q->push_back(0x11);   // between the edges 5 and 6
        sc_start(6, SC_NS);
        q->push_back(0x22);   // between the edges 11 and 12
        q->push_back(0x33);
        sc_start(20, SC_NS);
        std::cout << notes_of(b.DB) << "|";
        for (uint32_t w : b.DA.responses[0])
            std::cout << std::hex << w << " ";
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    // words sent at 6, 12 and 14 (every second edge); FINISHED once the last
    // has had its edge on the channel
    EXPECT_EQ(r.out, "17/3 t0 n0 @15\n|11 22 33 ");
}

// Message errors of the slave.
TEST(OcpSlave, MessageErrors)
{
    struct c {
        io_message_type m;
        bool twice;
        std::string text;
    };
    const c cases[] = {
        { { RUN, RESPONSE, false, 0, 1, nullptr, nullptr, nullptr }, true,
          "\n*** Error in void TL1_Slave::OCP_slave()@B.slave: Message pointer conflict. A new message pointer"
          " has been received, while the previous message pointer is still in use. This indicates an uncovered"
          " condition.\nReceived message pointer charateristics:\ncomm: 1\ntype: 3\nPrevious message pointer"
          " charateristics:\ncomm: 1\ntype: 3\n" },
        { { RUN, WRITE, false, 0, 1, nullptr, nullptr, nullptr }, false,
          "\n*** Error in OCP_slave()@B.slave: Unknown type received for RUN (1)\n" },
        { { SET_FLAG, NEXT_READ_DATA, false, 0, 0, nullptr, nullptr, nullptr }, false,
          "\n*** Error in OCP_slave)@B.slave: Unknown type received for SET_FLAG (7)\n" },
        { { FINISHED, RESPONSE, false, 0, 0, nullptr, nullptr, nullptr }, false,
          "\n*** Error in OCP_slave()@B.slave: Unknown commane received (17)\n" },
        { { SET_FLAG, NEXT_WRITE_DATA, false, 4, 0, nullptr, nullptr, nullptr }, false,
          "\n*** Error in TL1_Slave::OCP_slave()@B.slave: The thread ID (4) is not below the threads-parameter"
          " (4).\n" },
        { { SET_FLAG, NEXT_READ_REQUEST, false, 9, 0, nullptr, nullptr, nullptr }, false,
          "\n*** Error in TL1_Slave::OCP_slave()@B.slave: The thread ID (9) is not below the threads-parameter"
          " (4).\n" },
    };
    for (const c& k : cases) {
        ChildResult r = run_child([&] {
            ocp_bench b(good_params());
            sc_start(1, SC_NS);
            b.B.pSlave->io_command(new io_message_type(k.m));
            if (k.twice)
                b.B.pSlave->io_command(new io_message_type(k.m));
        });
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.out, k.text);
    }
}

// A response RUN of 0 words gives the response-phase trace and FINISHED at
// the same edge, the first after the RUN, without any response.
TEST(OcpSlave, EmptyResponseRun)
{
    ChildResult r = run_child([] {
        ocp_bench b(good_params(), false, true);
        b.DB.at_edge.push_back({ 2, new io_message_type{ RUN, RESPONSE, false, 1, 0, new word_queue_type, nullptr,
                                                         nullptr } });
        sc_start(10, SC_NS);
        std::cout << "|" << notes_of(b.DB) << notes_of(b.DA);
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "\n\n      3 ns     |OCP| B.slave: Starting response phase.\n"
                     "               | S | SThreadID: 0x1, dataUnits: 0\n"
                     "\n\n      3 ns     |OCP| B.slave: Finished response phase|17/3 t1 n0 @3\n");
}

} // namespace
