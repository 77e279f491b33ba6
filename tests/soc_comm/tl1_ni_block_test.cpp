#include <functional>
#include <iostream>
#include <string>

#include <gtest/gtest.h>

#include "ocp_tl1_clk/OCP_TL1_Channel.h"
#include "soc_comm/tl1_ni_block.h"
#include "support/child_run.h"

namespace {

typedef OCP_TL1_Channel<OCP_TL1_DataCl<unsigned int, unsigned int> > channel_type;

noc_message_type* noc(uint32_t comm, uint32_t to, uint32_t type, bool queues)
{
    noc_message_type* m = new noc_message_type{};
    m->comm = comm;
    m->to = to;
    m->type = type;
    m->dataUnits = 2;
    if (queues) {
        m->addrQ = new word_queue_type{ 0x10, 0x14 };
        m->dataQ = new word_queue_type{ 1, 2 };
    }
    return m;
}

// In flush mode a delivery copy, a pause and a resume all land in the
// discard queue and reach no adapter (no queued request, no stall);
// initialize deletes them and leaves the queue empty.
TEST(tl1_ni_block, FlushModeDiscardsUntilInitialize)
{
    ChildResult r = run_child([] {
        sc_core::sc_signal<bool> clk;
        tl1_ni_block ni("tl1_ni", 2, 8, false, nullptr);
        ni.clock(clk);
        ni.flush_mode();
        ni.ni_command(noc(RUN, 1, WRITE, true));
        ni.ni_command(noc(PAUSE, 0, WRITE, false));
        ni.ni_command(noc(RESUME, 1, WRITE, false));
        SoC_comm_inter_adapt* a0 = ni.node_db[0].io_drv;
        SoC_comm_inter_adapt* a1 = ni.node_db[1].io_drv;
        std::cout << ni.trash.size() << " " << a1->requestQ.size() << " " << a0->req_rx_stall[0]
                  << " " << ni.flush;
        ni.initialize();
        std::cout << " " << ni.trash.size() << " " << ni.flush;
        // out of flush mode, a pause reaches its adapter
        ni.ni_command(noc(PAUSE, 0, WRITE, false));
        std::cout << " " << a0->req_rx_stall[0];
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "3 0 0 1 0 0 1");
}

// flush_mode saves node 0's device sizes and makes every device unbounded;
// flush_done gives every device node 0's saved sizes, also a device whose
// own sizes differed.
TEST(tl1_ni_block, FlushDoneRestoresNodeZeroSizesEverywhere)
{
    ChildResult r = run_child([] {
        sc_core::sc_signal<bool> clk;
        tl1_ni_block ni("tl1_ni", 3, 8, false, nullptr);
        ni.clock(clk);
        ni.set_master_buffer_size(12);
        ni.set_slave_buffer_size(20);
        ni.node_db[2].io_dev->set_master_buffer_size(5);
        ni.flush_mode();
        for (auto& n : ni.node_db)
            std::cout << n.io_dev->get_master_buffer_size() << "/" << n.io_dev->get_slave_buffer_size()
                      << " ";
        ni.flush_done();
        for (auto& n : ni.node_db)
            std::cout << n.io_dev->get_master_buffer_size() << "/" << n.io_dev->get_slave_buffer_size()
                      << " ";
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "4294967295/4294967295 4294967295/4294967295 4294967295/4294967295 "
                     "12/20 12/20 12/20 ");
}

// set_addr_map of node 3 reaches the table of every adapter, node 3's own
// included.
TEST(tl1_ni_block, AddressMapReachesEveryAdapter)
{
    ChildResult r = run_child([] {
        sc_core::sc_signal<bool> clk;
        tl1_ni_block ni("tl1_ni", 4, 8, false, nullptr);
        ni.clock(clk);
        for (uint32_t i = 0; i < 3; ++i)
            ni.set_addr_map(i, i * 0x1000, i * 0x1000 + 0xFFF);
        ni.set_addr_map(3, 0x300000, 0x3FFFFF);
        for (auto& n : ni.node_db)
            std::cout << n.io_drv->get_target_nodeID(0x300004) << " ";
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "3 3 3 3 ");
}

struct NiError {
    const char* what;
    std::function<void(tl1_ni_block&, channel_type&)> act;
    std::string text;
};

void PrintTo(const NiError& c, std::ostream* os) { *os << c.what; }

class NiErrors : public ::testing::TestWithParam<NiError> {};

// A node number one past the last ends the program with its text, status 1.
TEST_P(NiErrors, NodeOutOfRange)
{
    const NiError& c = GetParam();
    ChildResult r = run_child([&] {
        sc_core::sc_clock clk("Clk", 1, sc_core::SC_NS);
        channel_type ch("OCPM0", clk);
        tl1_ni_block ni("tl1_ni", 2, 8, false, nullptr);
        ni.clock(clk);
        c.act(ni, ch);
    });
    EXPECT_EQ(r.exit_code, 1) << c.what;
    EXPECT_EQ(r.out, c.text) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, NiErrors,
    ::testing::Values(
        NiError{ "ni_command", [](tl1_ni_block& ni, channel_type&) { ni.ni_command(noc(RUN, 2, WRITE, false)); },
                 "\n*** Error in tl1_ni_block::ni_command()@tl1_ni: Message node ID (2) is out of range.\n" },
        NiError{ "master", [](tl1_ni_block& ni, channel_type& ch) { ni.connect_OCP_Master(&ch, 2); },
                 "\n*** Error in tl1_ni_block::connect_OCP_Master()@tl1_ni: Provided node ID (2) is out of "
                 "range.\n" },
        NiError{ "slave", [](tl1_ni_block& ni, channel_type& ch) { ni.connect_OCP_Slave(&ch, 5); },
                 "\n*** Error in tl1_ni_block::connect_OCP_Slave()@tl1_ni: Provided node ID (5) is out of "
                 "range.\n" }),
    [](const ::testing::TestParamInfo<NiError>& i) { return std::string(i.param.what); });

}  // namespace
