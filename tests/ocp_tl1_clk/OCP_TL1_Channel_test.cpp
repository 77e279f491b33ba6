#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ocp_test_bench.h"
#include "support/child_run.h"

using namespace sc_core;

namespace {

// Plays both sides of one channel from one process, so that the results show
// the channel's own timing rules and nothing of the kernel's process order.
class channel_probe : public sc_module {
public:
    sc_in<bool> clock;
    OCP_TL1_Channel<ocp_dc>* ch;
    std::ostringstream log;
    std::ostringstream events;

    SC_HAS_PROCESS(channel_probe);
    channel_probe(sc_module_name n, OCP_TL1_Channel<ocp_dc>* c) : sc_module(n), clock("clock"), ch(c)
    {
        SC_THREAD(run);
        sensitive << clock.pos();
        SC_THREAD(watch_reset);
    }

private:
    void put(const char* what, bool v) { log << what << "=" << v << " "; }
    void edge(uint64_t e)
    {
        while (edge_now() < e)
            wait();
        log << "\n" << e << ": ";
    }

    void watch_reset()
    {
        while (true) {
            wait(ch->ResetStartEvent());
            events << "start@" << sc_time_stamp() << " ";
            wait(ch->ResetEndEvent());
            events << "end@" << sc_time_stamp() << " ";
        }
    }

    void run()
    {
        OCPRequestGrp<unsigned, unsigned> q, got;
        OCPResponseGrp<unsigned> rsp, rgot;
        wait();
        edge(1);
        q.MAddr = 0x10;
        put("start", ch->startOCPRequest(q));
        put("busy", ch->getSBusy());
        put("get", ch->getOCPRequest(got, false));
        put("acc", ch->getSCmdAccept());
        edge(2);
        put("get", ch->getOCPRequest(got, false));
        put("get", ch->getOCPRequest(got, false));
        log << "addr=" << got.MAddr << " ";
        ch->putSCmdAccept(false);
        q.MAddr = 0x20;
        put("start", ch->startOCPRequest(q));
        edge(3);
        put("acc", ch->getSCmdAccept());
        put("busy", ch->getSBusy());
        ch->putSCmdAccept(true);
        put("acc", ch->getSCmdAccept());
        edge(4);
        put("acc", ch->getSCmdAccept());
        put("busy", ch->getSBusy());
        put("start", ch->startOCPRequest(q));
        put("acc", ch->getSCmdAccept());
        ch->putNextSThreadBusy(5);
        log << "stb=" << ch->getSThreadBusy() << " ";
        edge(5);
        log << "stb=" << ch->getSThreadBusy() << " ";
        ch->putNextSThreadBusy(1);
        ch->putNextSThreadBusy(2);
        edge(6);
        log << "stb=" << ch->getSThreadBusy() << " ";
        // respaccept on: a response read without accept stays until putMRespAccept
        put("rstart", ch->startOCPResponse(rsp));
        edge(7);
        put("rget", ch->getOCPResponse(rgot, false));
        put("rstart", ch->startOCPResponse(rsp));
        ch->putMRespAccept();
        edge(8);
        put("rstart", ch->startOCPResponse(rsp));
        ch->SResetAssert();
        put("reset", ch->getReset());
        put("rstart", ch->startOCPResponse(rsp));
        edge(9);
        ch->SResetDeassert();
        put("reset", ch->getReset());
        wait(SC_ZERO_TIME);
        wait(SC_ZERO_TIME);
        log << "\n" << events.str();
    }
};

// The channel's timing and once-only rules: a phase started at edge e is read
// from e+1 on and only once; an accept given at e is seen from e+1 on; a
// withheld accept keeps the channel busy; a thread-busy mask put at e is seen
// from e+1 on (the last put of an edge wins); a response is accepted by
// putMRespAccept (respaccept on); no phase starts during a reset, whose events come
// one delta after the assert and the deassert.
TEST(OcpChannel, PhasesAcceptsMasksAndReset)
{
    ChildResult r = run_child([] {
        sc_clock clk("Clk", 1, SC_NS, 0.5);
        OCP_TL1_Channel<ocp_dc> ch("OCPM0", &clk);
        ch.setConfiguration(good_params());
        channel_probe p("probe", &ch);
        p.clock(clk);
        sc_start(20, SC_NS);
        std::cout << p.log.str();
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "\n1: start=1 busy=1 get=0 acc=0 "
                     "\n2: get=1 get=0 addr=16 start=0 "
                     "\n3: acc=0 busy=1 acc=0 "
                     "\n4: acc=1 busy=0 start=1 acc=0 stb=0 "
                     "\n5: stb=5 "
                     "\n6: stb=2 rstart=1 "
                     "\n7: rget=1 rstart=0 "
                     "\n8: rstart=1 reset=1 rstart=0 "
                     "\n9: reset=0 "
                     "\nstart@8 ns end@9 ns ");
}

struct param_case {
    ocp_map params;
    unsigned threads;
    unsigned data_wdth;
    bool cmdaccept, respaccept, burstlength;
};

// The typed value form: letter i, any one separator, a decimal number; other
// forms and unknown names keep the defaults.
TEST(OcpParameters, TypedValuesAndDefaults)
{
    const std::pair<ocp_map, param_case> cases[] = {
        { {}, { {}, 1, 32, true, false, false } },
        { { { "threads", "i:8" }, { "data_wdth", "i=64" }, { "burstlength", "i 1" } }, { {}, 8, 64, true, false, true } },
        { { { "cmdaccept", "i:0" }, { "respaccept", "i:7" } }, { {}, 1, 32, false, true, false } },
        { { { "threads", "8" }, { "data_wdth", "i:" }, { "burstlength", "x:1" } }, { {}, 1, 32, true, false, false } },
        { { { "threads", "i:-3" }, { "data_wdth", "i:1x" }, { "nosuch", "i:1" } }, { {}, 1, 32, true, false, false } },
        { { { "threads", "i:4294967296" } }, { {}, 1, 32, true, false, false } },
        { { { "threads", "i::5" } }, { {}, 1, 32, true, false, false } },
    };
    for (const auto& c : cases) {
        OCPParameters p;
        p.setOCPParams(c.first);
        EXPECT_EQ(p.threads, c.second.threads);
        EXPECT_EQ(p.data_wdth, c.second.data_wdth);
        EXPECT_EQ(p.cmdaccept, c.second.cmdaccept);
        EXPECT_EQ(p.respaccept, c.second.respaccept);
        EXPECT_EQ(p.burstlength, c.second.burstlength);
    }
}

} // namespace
