#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "ocp_tl1_clk/OCP_TL1_Channel.h"
#include "ocp_tl1_clk/TL1_IO.h"
#include "soc_comm/SoC_comm_ocp20_tl1.h"
#include "support/child_run.h"
#include "test_elem_driver.h"

namespace {

typedef OCP_TL1_Channel<OCP_TL1_DataCl<unsigned int, unsigned int> > channel_type;

// The working OCP configuration of the examples.
std::map<std::string, std::string> ocp_params()
{
    return { { "threads", "i:8" },        { "data_wdth", "i:32" },    { "burstlength", "i:1" },
             { "burstprecise", "i:1" },   { "reqdata_together", "i:1" }, { "respaccept", "i:1" },
             { "writeresp_enable", "i:0" } };
}

// The whole communication model wired as the entry wires it, with n
// elements whose I/O devices are driven by test drivers. Element i owns the
// addresses [i * 0x100000, i * 0x100000 + 0xFFFFF].
struct model_bench {
    sc_core::sc_clock clk{ "Clk", 1, sc_core::SC_NS };
    std::vector<channel_type*> chm, chs;
    std::vector<TL1_IO*> io;
    std::vector<test_elem_driver*> drv;
    std::ostringstream commlog, contention;
    SoC_comm_ocp20_tl1* soc = nullptr;

    model_bench(uint32_t n, uint32_t allocator, uint32_t span)
    {
        for (uint32_t i = 0; i < n; ++i) {
            const std::string s = std::to_string(i);
            chm.push_back(new channel_type(("OCPM" + s).c_str(), clk));
            chs.push_back(new channel_type(("OCPS" + s).c_str(), clk));
            chm[i]->setConfiguration(ocp_params());
            chs[i]->setConfiguration(ocp_params());
            io.push_back(new TL1_IO(("io_dev" + s).c_str(), i, false, nullptr, nullptr));
            drv.push_back(new test_elem_driver(("io_task" + s).c_str()));
            io[i]->clock(clk);
            drv[i]->clock(clk);
            io[i]->connect_iodrv(drv[i]);
            drv[i]->connect_iodev(io[i]);
            io[i]->connect_OCP_Master(chm[i]);
            io[i]->connect_OCP_Slave(chs[i]);
            io[i]->set_master_buffer_size(16);
            io[i]->set_slave_buffer_size(16);
        }
        soc = new SoC_comm_ocp20_tl1("soc_comm", n, 8, false, &commlog, &contention);
        soc->clock(clk);
        soc->set_allocator(allocator, span);
        for (uint32_t i = 0; i < n; ++i) {
            soc->connect_OCP_Master(chs[i], i);
            soc->connect_OCP_Slave(chm[i], i);
            soc->set_master_buffer_size(16);
            soc->set_slave_buffer_size(16);
            soc->set_addr_map(i, i * 0x100000u, i * 0x100000u + 0xFFFFFu);
        }
    }

    // Flush run and re-initialisation between iterations, as the entry does.
    void next_iteration(uint32_t itr)
    {
        for (TL1_IO* d : io) {
            d->set_master_buffer_size(0xFFFFFFFFu);
            d->set_slave_buffer_size(0xFFFFFFFFu);
        }
        soc->flush_mode();
        sc_core::sc_start(1000, sc_core::SC_NS);
        for (TL1_IO* d : io) {
            d->set_master_buffer_size(16);
            d->set_slave_buffer_size(16);
        }
        soc->flush_done();
        for (size_t i = 0; i < io.size(); ++i) {
            drv[i]->initialize();
            io[i]->initialize();
            io[i]->set_offset_time(sc_core::sc_time_stamp());
        }
        soc->initialize(itr);
        soc->set_offset_time(sc_core::sc_time_stamp());
    }
};

std::string words(const std::vector<uint32_t>& v)
{
    std::ostringstream s;
    s << std::hex;
    for (uint32_t w : v)
        s << w << " ";
    return s.str();
}

void dump(model_bench& b)
{
    for (size_t i = 0; i < b.drv.size(); ++i) {
        std::cout << "<<data" << i << ">>" << words(b.drv[i]->got_data) << "<<end>>";
        std::cout << "<<addr" << i << ">>" << words(b.drv[i]->got_addr) << "<<end>>";
        std::cout << "<<log" << i << ">>" << b.drv[i]->log.str() << "<<end>>";
    }
    std::cout << "<<refused>>" << b.soc->get_refuse_count() << "<<end>>";
    std::cout << "<<commlog>>" << b.commlog.str() << "<<end>>";
    std::cout << "<<contention>>" << b.contention.str() << "<<end>>";
}

// A write of 6 words from element 0 into element 1's range crosses the bus:
// element 1's slave receives the same addresses and data, in order, and
// element 0's master reports its request finished. No contention.
TEST(SoC_comm_ocp20_tl1, BusWriteArrivesAtDestinationSlave)
{
    ChildResult r = run_child([] {
        model_bench b(2, 0, 0);
        b.drv[0]->write_at(2, 0, 6, 0x100010, 0x500);
        sc_core::sc_start(100, sc_core::SC_NS);
        dump(b);
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(section(r.out, "data1"), "500 501 502 503 504 505 ");
    EXPECT_EQ(section(r.out, "addr1"), "100010 100014 100018 10001c 100020 100024 ");
    EXPECT_NE(section(r.out, "log0").find("FINISHED 1 t0"), std::string::npos) << r.out;
    EXPECT_EQ(section(r.out, "refused"), "0");
    EXPECT_NE(section(r.out, "commlog").find("  GRANT"), std::string::npos) << r.out;
}

// Elements 0 and 2 write to element 1 at the same edge on a bus of three:
// the words of both writes arrive complete, each thread's words in order,
// and the bus is refused once (the second request while the first holds it).
TEST(SoC_comm_ocp20_tl1, BusContentionBothWritesArrive)
{
    ChildResult r = run_child([] {
        model_bench b(3, 0, 0);
        b.drv[0]->write_at(2, 0, 4, 0x100000, 0x10);
        b.drv[2]->write_at(2, 1, 4, 0x100100, 0x20);
        sc_core::sc_start(200, sc_core::SC_NS);
        dump(b);
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    std::string data = section(r.out, "data1");
    EXPECT_EQ(data.size(), std::string("10 11 12 13 20 21 22 23 ").size()) << data;
    EXPECT_NE(data.find("10 11 12 13"), std::string::npos) << data;
    EXPECT_NE(data.find("20 21 22 23"), std::string::npos) << data;
    EXPECT_EQ(section(r.out, "refused"), "1");
    EXPECT_NE(section(r.out, "commlog").find("***REFUSE***"), std::string::npos) << r.out;
}

// On a 2x2 mesh element 0 writes to element 3 (two hops: X then Y) and
// element 1 to element 2 at the same time; both arrive intact.
TEST(SoC_comm_ocp20_tl1, MeshWritesCrossTwoHops)
{
    ChildResult r = run_child([] {
        model_bench b(4, 1, 2);
        b.drv[0]->write_at(2, 0, 5, 0x300000, 0x70);
        b.drv[1]->write_at(2, 0, 3, 0x200040, 0x90);
        sc_core::sc_start(200, sc_core::SC_NS);
        dump(b);
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(section(r.out, "data3"), "70 71 72 73 74 ");
    EXPECT_EQ(section(r.out, "addr3"), "300000 300004 300008 30000c 300010 ");
    EXPECT_EQ(section(r.out, "data2"), "90 91 92 ");
    EXPECT_NE(section(r.out, "commlog").find("LINK RELEASED"), std::string::npos) << r.out;
}

// A read by element 0 from element 3's range: the request travels as a
// READ message with the addresses, element 3's slave gets the reads and its
// driver answers (address + 1), the words come back as a RESPONSE message and
// reach element 0's master in order; on the bus and on the 2x2 mesh.
class CommRead : public ::testing::TestWithParam<int> {};

TEST_P(CommRead, ReadResponseComesBack)
{
    const int allocator = GetParam();
    ChildResult r = run_child([allocator] {
        model_bench b(4, allocator, 2);
        b.drv[0]->read_at(2, 1, 3, 0x300020);
        sc_core::sc_start(200, sc_core::SC_NS);
        std::cout << "<<read0>>" << words(b.drv[0]->got_read) << "<<end>>";
        dump(b);
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(section(r.out, "read0"), "300021 300025 300029 ") << r.out;
    EXPECT_NE(section(r.out, "log3").find("FINISHED 3 t1"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(BusAndMesh, CommRead, ::testing::Values(0, 1));

// Writes still under way at the flush between iterations. 12 words drain
// during the 1000 ns flush run. With 400 words (one word per two edges on
// the channels) the model cannot drain: the first transfer holds the bus or
// its first link for 400 edges, so the other waits (paused on the bus) and is
// handed its resource during the flush, when deliveries are discarded; the
// re-initialisation drops it from the adapters, buffer, scheduler and
// discard queue. Either way the counters restart at 0 and in the next
// iteration the same elements exchange fresh writes intact, on the bus and
// on the mesh.
class CommFlush : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(CommFlush, NextIterationRunsClean)
{
    const int allocator = std::get<0>(GetParam());
    const uint32_t n = std::get<1>(GetParam());
    ChildResult r = run_child([allocator, n] {
        model_bench b(4, allocator, 2);
        b.drv[0]->write_at(2, 0, n, 0x300000, 0x100);
        b.drv[3]->write_at(2, 0, n, 0x000000, 0x200);
        sc_core::sc_start(6, sc_core::SC_NS);
        b.next_iteration(1);
        std::cout << "<<after_init>>" << b.soc->get_refuse_count() << "<<end>>";
        for (test_elem_driver* d : b.drv) {
            d->got_data.clear();
            d->got_addr.clear();
        }
        const uint64_t now = sc_core::sc_time_stamp().value() / 1000;
        b.drv[0]->write_at(now + 2, 0, 3, 0x300040, 0x600);
        b.drv[3]->write_at(now + 2, 0, 2, 0x000040, 0x700);
        sc_core::sc_start(200, sc_core::SC_NS);
        dump(b);
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(section(r.out, "after_init"), "0");
    EXPECT_EQ(section(r.out, "data3"), "600 601 602 ");
    EXPECT_EQ(section(r.out, "data0"), "700 701 ");
}

INSTANTIATE_TEST_SUITE_P(BusAndMesh, CommFlush,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::Values(12, 400)));

// An allocator type other than 0 and 1 is refused with its text, status 1.
TEST(SoC_comm_ocp20_tl1, UnknownAllocatorIsFatal)
{
    ChildResult r = run_child([] {
        sc_core::sc_clock clk("Clk", 1, sc_core::SC_NS);
        SoC_comm_ocp20_tl1 soc("soc_comm", 2, 8, false, nullptr, nullptr);
        soc.set_allocator(2, 0);
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "\n*** Error in SoC_comm_ocp20_tl1::set_allocator(): Unkown allocator selection (2)\n");
}

// The calls that need an allocator are refused before set_allocator.
TEST(SoC_comm_ocp20_tl1, CallsBeforeSetAllocatorAreFatal)
{
    ChildResult r = run_child([] {
        SoC_comm_ocp20_tl1 soc("soc_comm", 2, 8, false, nullptr, nullptr);
        soc.get_refuse_count();
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "\n*** Error in SoC_comm_ocp20_tl1::get_refuse_count(): No allocator selected "
                     "(set_allocator() has not been called).\n");
}

}  // namespace
