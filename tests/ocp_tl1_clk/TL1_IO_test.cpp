#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "extension/performance_monitor.h"
#include "ocp_test_bench.h"
#include "support/child_run.h"

using namespace sc_core;

namespace {

// The device routes by type alone: 1, 2 and 7 to the master, 3, 6 and 8 to
// the slave, whatever the comm; any other type ends the run.
TEST(OcpDevice, RoutesByTypeAlone)
{
    // a READY of type 7 reaches the master, which rejects its comm
    ChildResult r = run_child([] {
        ocp_bench b(good_params());
        sc_start(1, SC_NS);
        b.A.io_command(new io_message_type{ READY, NEXT_READ_DATA, false, 0, 0, nullptr, nullptr, nullptr });
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "\n*** Error in OCP_master()@A.master: Unknown commane received (2)\n");
    // a READY of type 6 or 8 reaches the slave
    for (uint32_t type : { NEXT_WRITE_DATA, NEXT_READ_REQUEST }) {
        r = run_child([&] {
            ocp_bench b(good_params());
            sc_start(1, SC_NS);
            b.A.io_command(new io_message_type{ READY, type, false, 0, 0, nullptr, nullptr, nullptr });
        });
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.out, "\n*** Error in OCP_slave()@A.slave: Unknown commane received (2)\n");
    }
    for (uint32_t type : { 0u, 4u, 5u, 9u }) {
        r = run_child([&] {
            ocp_bench b(good_params());
            sc_start(1, SC_NS);
            b.A.io_command(new io_message_type{ SET_FLAG, type, false, 0, 0, nullptr, nullptr, nullptr });
        });
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.out, "\n*** Error in TL1_IO::io_command() for A: Unknown type passed to IO task (" +
                             std::to_string(type) + ")\n");
    }
}

// FINISHED is a copy of the RUN with the same queue pointers; freeing them is
// the driver's task. A READY points to the engine's own queue of the thread.
TEST(OcpDevice, NoticesCarryTheRightQueues)
{
    ChildResult r = run_child([] {
        ocp_bench b(good_params());
        io_message_type* w = test_driver::make_write(2, 2, 0x10, 0);
        const void* dq = w->dataQ;
        const void* aq = w->addrQ;
        b.DA.runs.push_back(w);
        sc_start(20, SC_NS);
        auto f = b.DA.of(FINISHED, WRITE);
        auto n = b.DB.of(READY, WRITE_DATA_READY);
        std::cout << f.size() << (f[0].dataQ == dq) << (f[0].addrQ == aq) << n.size()
                  << (n[0].dataQ == &b.B.pSlave->m_write_dataQ[2]) << (n[0].addrQ == &b.B.pSlave->m_write_addrQ[2]);
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "111111");
}

// Both buffer sizes set to unbounded and back are restored exactly.
TEST(OcpDevice, BufferSizesRoundTrip)
{
    ChildResult r = run_child([] {
        ocp_bench b(good_params());
        b.A.set_master_buffer_size(5);
        b.A.set_slave_buffer_size(9);
        unsigned m = b.A.get_master_buffer_size(), s = b.A.get_slave_buffer_size();
        b.A.set_master_buffer_size(0xFFFFFFFFu);
        b.A.set_slave_buffer_size(0xFFFFFFFFu);
        std::cout << std::hex << b.A.get_master_buffer_size() << " " << b.A.get_slave_buffer_size() << " ";
        b.A.set_master_buffer_size(m);
        b.A.set_slave_buffer_size(s);
        std::cout << std::dec << b.A.get_master_buffer_size() << " " << b.A.get_slave_buffer_size();
    });
    EXPECT_EQ(r.out, "ffffffff ffffffff 5 9");
}

// initialize between iterations drops a transfer still held by the master (no
// FINISHED, no error); the driver frees the transfer's queues itself, and a
// fresh transfer afterwards completes. The slave's side starts afresh too: the
// first word of the new burst is announced at once with its full length.
TEST(OcpDevice, InitializeDropsATransferAndTheNextOneCompletes)
{
    ChildResult r = run_child([] {
        ocp_bench b(good_params());
        // a write of 6 words of which the driver has queued only 2 so far
        io_message_type* w = test_driver::make_write(0, 6, 0x100, 0);
        *w->dataQ = word_queue_type{ 0, 1 };
        *w->addrQ = word_queue_type{ 0x100, 0x104 };
        word_queue_type* dq = w->dataQ;
        word_queue_type* aq = w->addrQ;
        b.DA.runs.push_back(w);
        sc_start(20, SC_NS);
        std::cout << b.DA.of(FINISHED, WRITE).size() << " " << b.DB.writes[0].size() << " ";
        b.A.initialize();
        b.B.initialize();
        b.DA.initialize();
        b.DB.initialize();
        delete dq;
        delete aq;
        b.DA.first_edge = 21;
        b.DA.runs.push_back(test_driver::make_write(0, 3, 0x200, 10));
        sc_start(20, SC_NS);
        for (auto& n : b.DA.of(FINISHED, WRITE))
            std::cout << "F" << n.units << "@" << n.edge << " ";
        for (auto& n : b.DB.of(READY, WRITE_DATA_READY))
            std::cout << "R" << n.units << "@" << n.edge << " ";
        for (auto& p : b.DB.writes[0])
            std::cout << std::hex << p.first << "=" << std::dec << p.second << " ";
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    // the cut transfer: 2 words at 3 and 5, then nothing; the fresh one is
    // handed at 21, its words are read at 23, 25, 27 and FINISHED comes at 28
    EXPECT_EQ(r.out, "0 2 F3@28 R6@3 R3@23 100=0 104=1 200=10 204=11 208=12 ");
}

// A request on the channel at re-initialisation belongs to the iteration
// that ended: the slave withholds the accept of the second word (its queue
// of 1 word is full) when both devices are initialised; that word is never
// filed in the next iteration, whose own transfer arrives alone.
TEST(OcpDevice, InitializeDropsTheRequestOnTheChannel)
{
    ChildResult r = run_child([] {
        ocp_bench b(good_params());
        b.B.set_slave_buffer_size(1);
        b.DB.take_words = false;
        io_message_type* w = test_driver::make_write(0, 3, 0x100, 0);
        word_queue_type* dq = w->dataQ;
        word_queue_type* aq = w->addrQ;
        b.DA.runs.push_back(w);
        sc_start(10, SC_NS);   // word 1 filed at 3; word 2 read at 5 and withheld
        b.A.initialize();
        b.B.initialize();
        b.DA.initialize();
        b.DB.initialize();
        delete dq;
        delete aq;
        b.DB.take_words = true;
        b.DA.first_edge = 11;
        b.DA.runs.push_back(test_driver::make_write(1, 2, 0x200, 10));
        sc_start(20, SC_NS);
        for (unsigned t = 0; t < 2; ++t)
            for (auto& p : b.DB.writes[t])
                std::cout << t << ":" << std::hex << p.first << "=" << std::dec << p.second << " ";
        for (auto& n : b.DA.of(FINISHED, WRITE))
            std::cout << "F" << n.thread << " ";
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "1:200=10 1:204=11 F1 ");
}

// A RUN handed over while the channel is in an OCP reset (sreset: the slave
// holds the reset for the first ten edges) is served once the reset ends.
TEST(OcpDevice, RunDuringResetIsServedAfterIt)
{
    ChildResult r = run_child([] {
        ocp_map m = good_params();
        m["sreset"] = "i:1";
        ocp_bench b(m);
        b.DA.runs.push_back(test_driver::make_write(1, 2, 0x40, 5));
        sc_start(40, SC_NS);
        for (auto& n : b.DA.of(FINISHED, WRITE))
            std::cout << "F@" << n.edge << " ";
        for (auto& p : b.DB.writes[1])
            std::cout << std::hex << p.first << "=" << std::dec << p.second << " ";
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    // the reset ends at the tenth edge (9 ns); the RUN of edge 1 is served from
    // 10: two words, FINISHED at 10 + 2 * 2
    EXPECT_EQ(r.out, "F@14 40=5 44=6 ");
}

} // namespace


namespace {

// The engines book data memory: the sending master takes one word off its
// element per word sent, the receiving slave adds one per word filed, and
// the responses are booked the other way round.
TEST(OcpDevice, DataMemoryBooking)
{
    ChildResult r = run_child([] {
        performance_monitor pm("performance_monitor", 2, 1, nullptr, nullptr);
        ocp_bench b(good_params(), false, false, 4, &pm);
        pm.clock(b.clk);
        pm.update_data_memory(1, 5, 0);
        b.DA.runs.push_back(test_driver::make_write(0, 3, 0x10, 0));
        b.DA.runs.push_back(test_driver::make_read(1, 2, 0x10));
        sc_start(40, SC_NS);
        std::cout << pm.data_memory[0] << " " << pm.data_memory[1];
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    // element 0: 5 - 3 written + 2 responses received; element 1: 3 written in - 2 responses out
    EXPECT_EQ(r.out, "4 1");
}

// Unbounded buffers (the flush run) never stall a thread nor mark it busy.
TEST(OcpDevice, UnboundedBuffersNeverStall)
{
    ChildResult r = run_child([] {
        ocp_map m = good_params();
        m["sthreadbusy"] = "i:1";
        ocp_bench b(m);
        b.B.set_slave_buffer_size(0xFFFFFFFFu);
        b.DB.take_words = false;
        b.DA.runs.push_back(test_driver::make_write(0, 40, 0x10, 0));
        sc_start(100, SC_NS);
        std::cout << b.DA.of(FINISHED, WRITE).size() << " " << b.B.pSlave->m_write_dataQ[0].size() << " "
                  << b.B.pSlave->m_curSThreadBusy;
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "1 40 0");
}

// A response RUN for a thread the slave does not have ends the run when its
// response phase starts.
TEST(OcpDevice, ResponseRunThreadOutOfRange)
{
    ChildResult r = run_child([] {
        ocp_bench b(good_params());
        b.DB.at_edge.push_back({ 2, new io_message_type{ RUN, RESPONSE, false, 7, 1, new word_queue_type, nullptr,
                                                         nullptr } });
        sc_start(10, SC_NS);
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "\n*** Error in TL1_Slave::start_response()@B.slave: The thread ID (7) is not below the"
                     " threads-parameter (4).\n");
}

} // namespace
