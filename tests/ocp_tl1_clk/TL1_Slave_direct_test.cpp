#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ocp_test_bench.h"
#include "support/child_run.h"

using namespace sc_core;

namespace {

typedef OCPRequestGrp<unsigned, unsigned> req_type;

// One phase that the scripted master starts at a given edge (retried at the
// following edges while the channel cannot take it).
struct step {
    uint64_t edge;
    bool data;        // a data-handshake phase, else a request
    uint32_t cmd;     // request command
    uint32_t thread;
    uint32_t addr;
    uint32_t word;
};

// Plays a script of phases as the master of a channel, calling the channel
// directly, so that it can send what the master engine never sends (data
// before its request, RDEX, RDL).
struct script_master : sc_module {
    OCP_TL1_Channel<ocp_dc>& ch;
    std::vector<step> script;

    SC_HAS_PROCESS(script_master);
    script_master(sc_module_name n, OCP_TL1_Channel<ocp_dc>& c, sc_clock& clk) : sc_module(n), ch(c)
    {
        SC_THREAD(play);
        sensitive << clk.posedge_event();
    }

    void play()
    {
        for (const step& s : script) {
            while (edge_now() < s.edge)
                wait();
            if (s.data) {
                OCPDataHSGrp<unsigned> d;
                d.MData = s.word;
                d.MDataThreadID = s.thread;
                while (!ch.startOCPDataHS(d))
                    wait();
            } else {
                req_type q;
                q.MCmd = s.cmd;
                q.MThreadID = s.thread;
                q.MAddr = s.addr;
                q.HasMData = false;
                q.MData = s.word;
                while (!ch.startOCPRequest(q))
                    wait();
            }
        }
    }
};

// Device B's slave on channel "OCPM0", whose master is a script.
struct direct_bench {
    sc_clock clk;
    OCP_TL1_Channel<ocp_dc> ch;     // the script's master side, B's slave side
    OCP_TL1_Channel<ocp_dc> other;  // B's master side, unused
    TL1_IO B;
    test_driver DB;
    script_master M;
    std::vector<step>& script;

    direct_bench(const ocp_map& params, bool trace)
        : clk("Clk", 1, SC_NS, 0.5), ch("OCPM0", &clk), other("OCPS0", &clk), B("B", 1, trace, nullptr, nullptr),
          DB("DB"), M("M", ch, clk), script(M.script)
    {
        ch.setConfiguration(params);
        other.setConfiguration(params);
        B.clock(clk);
        DB.clock(clk);
        B.connect_OCP_Slave(&ch);
        B.connect_OCP_Master(&other);
        B.connect_iodrv(&DB);
        DB.connect_iodev(&B);
    }
};

std::string notes_of(const test_driver& d)
{
    std::ostringstream s;
    for (const auto& n : d.notes)
        s << n.comm << "/" << n.type << " t" << n.thread << " n" << n.units << " @" << n.edge << " ";
    return s.str();
}

ocp_map handshake_params()
{
    ocp_map m = good_params();
    m["datahandshake"] = "i:1";
    return m;
}

// With data handshake, a data phase that comes before its request is held,
// and the request that follows is filed at once with that word: the data
// phase is read at 2, the request at 4, where the driver is told of the word.
TEST(OcpSlaveDirect, DataBeforeItsRequestIsHeld)
{
    ChildResult r = run_child([] {
        direct_bench b(handshake_params(), false);
        b.script = { { 1, true, 0, 2, 0, 7 }, { 3, false, OCP_MCMD_WR, 2, 0x40, 0 } };
        sc_start(10, SC_NS);
        std::cout << notes_of(b.DB);
        for (auto& p : b.DB.writes[2])
            std::cout << std::hex << p.first << "=" << std::dec << p.second;
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "2/4 t2 n1 @4 40=7");
}

// A second data phase without a request while one is held ends the run.
TEST(OcpSlaveDirect, SecondUnmatchedDataPhaseIsAnError)
{
    ChildResult r = run_child([] {
        direct_bench b(handshake_params(), false);
        b.script = { { 1, true, 0, 0, 0, 7 }, { 3, true, 0, 0, 0, 8 } };
        sc_start(10, SC_NS);
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "\n*** Error in TL1_Slave::data_HS_thread_process()@B.slave: Check failed"
                     " (m_concurrentDataWaiting == false).\n");
}

// RDEX and RDL requests are traced and otherwise dropped: no notice, no
// address queued; the read that follows is served as usual.
TEST(OcpSlaveDirect, ReadExclusiveAndLinkedAreDropped)
{
    ChildResult r = run_child([] {
        direct_bench b(good_params(), true);
        b.DB.take_words = false;
        b.script = { { 1, false, OCP_MCMD_RDEX, 0, 0x10, 0 }, { 3, false, OCP_MCMD_RDL, 0, 0x14, 0 },
                     { 5, false, OCP_MCMD_RD, 0, 0x18, 0 } };
        sc_start(10, SC_NS);
        std::cout << "|" << notes_of(b.DB) << b.B.pSlave->m_read_addrQ[0].size();
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "\n\n      2 ns     |OCP| B.slave: receive SINGLE request.\n"
                     "               | S | Data handshake: no\n"
                     "               | L | MCmd: RDEX, MAddr: 0x10, MThreadID: 0x0\n"
                     "\n\n      4 ns     |OCP| B.slave: receive SINGLE request.\n"
                     "               | S | Data handshake: no\n"
                     "               | L | MCmd: RDL, MAddr: 0x14, MThreadID: 0x0\n"
                     "\n\n      6 ns     |OCP| B.slave: receive SINGLE request.\n"
                     "               | S | Data handshake: no\n"
                     "               | L | MCmd: RD, MAddr: 0x18, MThreadID: 0x0\n"
                     "|2/3 t0 n1 @6 1");
}

// A request whose thread is not below the slave's threads ends the run after
// its trace, before anything is filed.
TEST(OcpSlaveDirect, RequestThreadOutOfRange)
{
    ChildResult r = run_child([] {
        direct_bench b(good_params(), false);
        b.script = { { 1, false, OCP_MCMD_WR, 4, 0x10, 1 } };
        sc_start(10, SC_NS);
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "\n*** Error in TL1_Slave::request_thread_process()@B.slave: The thread ID (4) is not below"
                     " the threads-parameter (4).\n");
}

} // namespace
