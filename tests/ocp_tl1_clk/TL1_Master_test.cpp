#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ocp_test_bench.h"
#include "support/child_run.h"

using namespace sc_core;

namespace {

std::string param_error(const std::string& cond)
{
    return "\n*** Error in TL1_Master::end_of_elaboration()@A.master: The OCP channel configuration is not"
           " supported (" + cond + ").\n";
}

ocp_map with(ocp_map m, const ocp_map& more)
{
    for (auto& kv : more)
        m[kv.first] = kv.second;
    return m;
}

struct check_case {
    ocp_map params;
    std::string condition;
};

// Each parameter check at the end of elaboration names its condition and
// ends the run with status 1; the checks run in a fixed order, so with the
// defaults the first to fail is burstlength.
TEST(OcpMaster, ParameterChecksNameTheirCondition)
{
    const ocp_map g = good_params();
    const check_case cases[] = {
        { {}, "m_OCPParamP->burstlength" },
        { { { "burstlength", "x:1" } }, "m_OCPParamP->burstlength" },
        { with(g, { { "addr", "i:0" } }), "m_OCPParamP->addr" },
        { with(g, { { "write_enable", "i:0" } }), "m_OCPParamP->write_enable" },
        { with(g, { { "read_enable", "i:0" } }), "m_OCPParamP->read_enable" },
        { with(g, { { "mdata", "i:0" } }), "m_OCPParamP->mdata" },
        { with(g, { { "sdata", "i:0" } }), "m_OCPParamP->sdata" },
        { with(g, { { "resp", "i:0" } }), "m_OCPParamP->resp" },
        { with(g, { { "resplast", "i:1" } }), "!m_OCPParamP->resplast" },
        { with(g, { { "burstseq", "i:1" } }), "m_OCPParamP->burstseq_unkn_enable" },
        { with(g, { { "burstprecise", "i:0" } }), "m_OCPParamP->burstprecise" },
        { with(g, { { "data_wdth", "i:12" } }), "(m_OCPParamP->data_wdth)%8 == 0" },
        { with(g, { { "sthreadbusy_exact", "i:1" } }), "!m_OCPParamP->cmdaccept" },
        { with(g, { { "sthreadbusy_exact", "i:1" }, { "cmdaccept", "i:0" }, { "datahandshake", "i:1" },
                    { "dataaccept", "i:1" } }),
          "!m_OCPParamP->dataaccept" },
        { with(g, { { "sdatathreadbusy_exact", "i:1" }, { "dataaccept", "i:1" } }), "!m_OCPParamP->dataaccept" },
        { with(g, { { "mthreadbusy_exact", "i:1" } }), "!m_OCPParamP->respaccept" },
        { with(g, { { "sthreadbusy_exact", "i:1" }, { "cmdaccept", "i:0" } }), "m_OCPParamP->sthreadbusy" },
        { with(g, { { "mthreadbusy_exact", "i:1" }, { "respaccept", "i:0" } }), "m_OCPParamP->mthreadbusy" },
        { with(g, { { "respaccept", "i:0" } }), "m_OCPParamP->respaccept" },
        { with(g, { { "reqdata_together", "i:0" } }), "m_OCPParamP->reqdata_together" },
    };
    for (const check_case& c : cases) {
        ChildResult r = run_child([&] {
            ocp_bench b(c.params);
            sc_start(1, SC_NS);
        });
        EXPECT_EQ(r.exit_code, 1) << c.condition;
        EXPECT_EQ(r.out, param_error(c.condition));
    }
}

// A set that passes every check elaborates and runs; mdata may be off with
// data handshake, and mthreadbusy may stand in for respaccept.
TEST(OcpMaster, AcceptedParameterSets)
{
    const ocp_map g = good_params();
    const ocp_map sets[] = {
        g,
        with(g, { { "mdata", "i:0" }, { "datahandshake", "i:1" } }),
        with(g, { { "respaccept", "i:0" }, { "mthreadbusy", "i:1" } }),
        with(g, { { "burstseq", "i:1" }, { "burstseq_unkn_enable", "i:1" }, { "threads", "i:32" } }),
    };
    for (const ocp_map& m : sets) {
        ChildResult r = run_child([&] {
            ocp_bench b(m);
            sc_start(5, SC_NS);
        });
        EXPECT_EQ(r.exit_code, 0) << r.out;
        EXPECT_EQ(r.out, "");
    }
}

// More threads than the 32 bits of a thread-busy mask can hold are refused
// at the end of elaboration.
TEST(OcpMaster, ThreadsAbove32AreRejected)
{
    ChildResult r = run_child([] {
        ocp_bench b(with(good_params(), { { "threads", "i:33" } }));
        sc_start(1, SC_NS);
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "\n*** Error in TL1_Master::end_of_elaboration()@A.master: The threads-parameter (33)"
                     " exceeds 32, the number of threads that the thread-busy masks can hold.\n");
}

// When the channel is told the OCP parameter file its map came from, each
// configuration error of the master is followed by a line naming that file.
TEST(OcpMaster, ConfigurationErrorsNameTheParameterFile)
{
    struct error_case {
        ocp_map params;
        std::string error;
    };
    const error_case cases[] = {
        { {}, param_error("m_OCPParamP->burstlength") },
        { with(good_params(), { { "threads", "i:33" } }),
          "\n*** Error in TL1_Master::end_of_elaboration()@A.master: The threads-parameter (33)"
          " exceeds 32, the number of threads that the thread-busy masks can hold.\n" },
    };
    for (const error_case& c : cases) {
        ChildResult r = run_child([&] {
            ocp_bench b(c.params);
            b.chAB.setConfiguration(c.params, "dir/ocp.params");
            sc_start(1, SC_NS);
        });
        EXPECT_EQ(r.exit_code, 1) << c.error;
        EXPECT_EQ(r.out, c.error +
                             "The channel configuration is read from the OCP parameter file "
                             "dir/ocp.params.\n");
    }
}

// Buffer sizes of 0 are reported at the end of elaboration, by the engine
// that has one.
TEST(OcpMaster, ZeroBufferSizes)
{
    ChildResult r = run_child([] {
        ocp_bench b(good_params());
        b.A.set_master_buffer_size(0);
        sc_start(1, SC_NS);
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "\n*** Error in A.master: master_buffer_size is zero.\n");
    r = run_child([] {
        ocp_bench b(good_params());
        b.B.set_slave_buffer_size(0);
        sc_start(1, SC_NS);
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "\n*** Error in B.slave: slave_buffer_size is zero.\n");
}

// A RUN whose thread equals the threads-parameter ends the run with the
// MThreadID error when it is served (the edge after the RUN).
TEST(OcpMaster, ThreadOfRunOutOfRange)
{
    ChildResult r = run_child([] {
        ocp_bench b(good_params(2));
        b.DA.runs.push_back(test_driver::make_write(2, 1, 0x10, 0));
        sc_start(10, SC_NS);
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "\n*** Error in TL1_Master::request_thread_process()@A.master: The provided value for"
                     " MThreadID exceeds the threads-parameter. MThreadID: 2, threads: 2. Please increase"
                     " threads-parameter in the OCP channel configuration file.");
}

// Message errors of the master: conflict, wrong type, wrong comm, and a
// SET_FLAG for a thread it does not have.
TEST(OcpMaster, MessageErrors)
{
    struct c {
        io_message_type* (*make)();
        bool second_run;
        std::string text;
    };
    const c cases[] = {
        { [] { return test_driver::make_write(0, 1, 0, 0); }, true,
          "\n*** Error in TL1_Master::OCP_master()@A.master: Message pointer conflict. A new message pointer has"
          " been received, while the previous message pointer is still in use. This indicates an uncovered"
          " condition.\nReceived message pointer charateristics:\ncomm: 1\ntype: 1\nPrevious message pointer"
          " charateristics:\ncomm: 1\ntype: 1\n" },
        { [] { return new io_message_type{ READY, NEXT_READ_DATA, false, 0, 0, nullptr, nullptr, nullptr }; },
          false, "\n*** Error in OCP_master()@A.master: Unknown commane received (2)\n" },
        { [] { return new io_message_type{ SET_FLAG, NEXT_READ_DATA, false, 4, 0, nullptr, nullptr, nullptr }; },
          false,
          "\n*** Error in OCP_master()@A.master: The thread ID of SET_FLAG (4) is not below the"
          " threads-parameter (4).\n" },
    };
    for (const c& k : cases) {
        ChildResult r = run_child([&] {
            ocp_bench b(good_params());
            sc_start(1, SC_NS);
            b.A.pMaster->io_command(k.make());
            if (k.second_run)
                b.A.pMaster->io_command(k.make());
        });
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.out, k.text);
    }
    ChildResult r = run_child([] {
        ocp_bench b(good_params());
        sc_start(1, SC_NS);
        b.A.pMaster->io_command(new io_message_type{ SET_FLAG, NEXT_WRITE_DATA, false, 0, 0, nullptr, nullptr,
                                                      nullptr });
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "\n*** Error in OCP_master()@A.master: Unknown type received (6)\n");
}

} // namespace

namespace {

// Without cmdaccept and with sthreadbusy the master looks at SThreadBusy
// before each transfer: a thread whose bit is set gets the busy notice and
// waits until the bit is clear.
TEST(OcpMaster, BusyThreadNoticeAndWait)
{
    ChildResult r = run_child([] {
        ocp_map m = good_params();
        m["cmdaccept"] = "i:0";
        m["sthreadbusy"] = "i:1";
        ocp_bench b(m, true, false);
        b.B.set_slave_buffer_size(2);
        b.DB.take_words = false;
        b.DA.runs.push_back(test_driver::make_write(0, 2, 0x10, 0));
        b.DA.runs.push_back(test_driver::make_write(0, 1, 0x20, 2));
        sc_start(20, SC_NS);
        b.B.pSlave->m_write_dataQ[0].pop_front();
        b.B.pSlave->m_write_addrQ[0].pop_front();
        sc_start(10, SC_NS);
        std::cout << "|";
        for (auto& n : b.DA.of(FINISHED, WRITE))
            std::cout << "F@" << n.edge << " ";
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    // Without accepts a word goes every second edge (2, 4). The second word,
    // filed at 5, fills B's queue: SThreadBusy is published at 5 and seen from
    // 6, when the next RUN is served. The driver takes a word between the
    // edges 19 and 20; the bit is cleared at 20 and seen at 21.
    EXPECT_EQ(r.out, "\n\n      2 ns     |OCP| A.master: sent BURST request.\n"
                     "               | M | Data handshake: no\n"
                     "               | A | MCmd: WR, MAddr: 0x10, MThreadID: 0x0\n"
                     "               | S | MBurstSeq: not supported, MBurstLength: 2, MBurstSingleReq: 0\n"
                     "\n\n      4 ns     |OCP| A.master: Request completed"
                     "\n\n      6 ns     |OCP| A.master:\n"
                     "               | M | SThreadID 0x0 is busy. Waiting until it becomes free."
                     "\n\n     21 ns     |OCP| A.master: sent SINGLE request.\n"
                     "               | M | Data handshake: no\n"
                     "               | A | MCmd: WR, MAddr: 0x20, MThreadID: 0x0\n"
                     "               | S | No.of requests: 1\n"
                     "\n\n     21 ns     |OCP| A.master: Request completed|F@4 F@21 ");
}

} // namespace

namespace {

// initialize re-arms every thread: a word that came while the driver had
// not asked for the next notice is dropped with the queue, and the next
// response word is announced at once. A read handed at edge e has its
// response at A at e + 4 (request out at e+1, read at e+2, answered then,
// response out at e+3): at 5, then without a notice for the second read,
// and at 34 for the read handed at 30.
TEST(OcpMaster, InitializeArmsEveryThreadAgain)
{
    ChildResult r = run_child([] {
        ocp_bench b(good_params());
        b.DA.take_words = false;
        b.DA.runs.push_back(test_driver::make_read(0, 1, 0x10));
        b.DA.runs.push_back(test_driver::make_read(0, 1, 0x14));
        sc_start(30, SC_NS);
        std::cout << b.DA.of(READY, READ_DATA_READY).size() << " " << b.A.pMaster->m_respDataQ[0].size() << " ";
        b.A.pMaster->initialize();
        std::cout << b.A.pMaster->m_respDataQ[0].size() << " ";
        b.DA.runs.push_back(test_driver::make_read(0, 1, 0x18));
        sc_start(20, SC_NS);
        for (auto& n : b.DA.of(READY, READ_DATA_READY))
            std::cout << "R@" << n.edge << " ";
        std::cout << b.A.pMaster->m_respDataQ[0].size();
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "1 2 0 R@5 R@34 1");
}

// A response whose SThreadID is not below the master's threads ends the run
// when the master reads it, never indexing past its queues.
TEST(OcpMaster, ResponseThreadOutOfRange)
{
    ChildResult r = run_child([] {
        ocp_bench b(good_params());
        sc_start(2, SC_NS);
        OCPResponseGrp<unsigned> rsp;
        rsp.SResp = OCP_SRESP_DVA;
        rsp.SThreadID = 4;
        b.chAB.startOCPResponse(rsp);
        sc_start(5, SC_NS);
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "\n*** Error in TL1_Master::response_thread_process()@A.master: The SThreadID of a response"
                     " (4) is not below the threads-parameter (4).\n");
}

} // namespace

namespace {

// burstsinglereq without data handshake: a write burst still goes as one
// request per word, each with MBurstSingleReq 0, as the slave's trace shows.
TEST(OcpMaster, SingleRequestWriteNeedsDataHandshake)
{
    ChildResult r = run_child([] {
        ocp_map m = good_params();
        m["burstsinglereq"] = "i:1";
        ocp_bench b(m, false, true);
        b.DA.runs.push_back(test_driver::make_write(1, 2, 0x30, 4));
        sc_start(10, SC_NS);
        std::cout << "|" << b.DB.writes[1].size();
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "\n\n      3 ns     |OCP| B.slave: receiving BURST request.\n"
                     "               | S | Data handshake: no\n"
                     "               | L | MCmd: WR, MAddr: 0x30, MThreadID: 0x1\n"
                     "               | A | MBurstSeq: not supported, MBurstLength: 2, MBurstSingleReq: 0\n"
                     "\n\n      5 ns     |OCP| B.slave: receiving BURST request.\n"
                     "               | S | Data handshake: no\n"
                     "               | L | MCmd: WR, MAddr: 0x34, MThreadID: 0x1\n"
                     "               | A | MBurstSeq: not supported, MBurstLength: 2, MBurstSingleReq: 0\n"
                     "|2");
}

} // namespace
