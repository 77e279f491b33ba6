#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ocp_test_bench.h"
#include "support/child_run.h"

using namespace sc_core;

namespace {

std::string run_writes(const ocp_map& m)
{
    ChildResult r = run_child([&] {
        ocp_bench b(m);
        b.DA.runs.push_back(test_driver::make_write(0, 3, 0x100, 1));
        b.DA.runs.push_back(test_driver::make_write(1, 1, 0x200, 9));
        sc_start(60, SC_NS);
        for (auto& n : b.DA.of(FINISHED, WRITE))
            std::cout << "F" << n.thread << "@" << n.edge << " ";
        for (auto& n : b.DB.of(READY, WRITE_DATA_READY))
            std::cout << "R" << n.thread << "x" << n.units << "@" << n.edge << " ";
        for (unsigned t = 0; t < 2; ++t)
            for (auto& p : b.DB.writes[t])
                std::cout << std::hex << p.first << "=" << std::dec << p.second << " ";
    });
    EXPECT_EQ(r.exit_code, 0) << r.out;
    return r.out;
}

// Writes with data handshake: every word travels in a data phase of its own,
// with a request per word, or with burstsinglereq one request for the burst;
// the words arrive in order either way.
TEST(OcpHandshake, WritesWithDataHandshake)
{
    ocp_map m = good_params();
    m["datahandshake"] = "i:1";
    // request and data phase together every second edge: 3 words end at 1 + 1 + 2 * 3
    EXPECT_EQ(run_writes(m), "F0@8 F1@12 R0x3@3 R1x1@11 100=1 104=2 108=3 200=9 ");
    // one request, then a data phase per word as soon as the last one was read;
    // the slave files the request's one address with every word
    m["burstsinglereq"] = "i:1";
    EXPECT_EQ(run_writes(m), "F0@7 F1@11 R0x3@3 R1x1@10 100=1 100=2 100=3 200=9 ");
    // with dataaccept the master also waits for each data phase's accept
    m["dataaccept"] = "i:1";
    EXPECT_EQ(run_writes(m), "F0@8 F1@12 R0x3@3 R1x1@11 100=1 100=2 100=3 200=9 ");
}

// Response words of a thread whose driver has not taken the last ones: with
// mthreadbusy (respaccept off) the master marks the thread busy when its queue
// reaches the buffer size and the slave holds its next response; with
// respaccept the master leaves the response unaccepted. Either way the flow
// goes on at the first edge after the driver has taken a word.
TEST(OcpMasterResponses, FullQueueHoldsTheResponses)
{
    for (bool busy : { true, false }) {
        ChildResult r = run_child([&] {
            ocp_map m = good_params();
            if (busy) {
                m["respaccept"] = "i:0";
                m["mthreadbusy"] = "i:1";
            }
            ocp_bench b(m);
            b.A.set_master_buffer_size(2);
            b.DA.take_words = false;
            b.DA.runs.push_back(test_driver::make_read(0, 4, 0x100));
            std::ostringstream s;
            for (int e = 0; e < 30; ++e) {
                sc_start(1, SC_NS);
                word_queue_type& q = b.A.pMaster->m_respDataQ[0];
                s << q.size();
                if (e == 20 || (e == 24 && !busy))
                    q.pop_front();
                if (e == 20 && busy)
                    q.pop_front();
            }
            s << " " << b.DA.of(READY, READ_DATA_READY).size() << " " << b.A.pMaster->m_curMThreadBusy;
            std::cout << s.str();
        });
        ASSERT_EQ(r.exit_code, 0) << r.out;
        // Queue size after each edge. Words are read at 11 and 13 (queue full).
        // mthreadbusy: the mask put at 13 acts from 14, after the slave started
        // the third word (read at 15); the fourth waits until the driver takes
        // two words before edge 21: the bit is cleared at 21, seen at 22, and
        // the word read at 23 fills the queue again.
        // respaccept: the third word stays unaccepted until the driver takes a
        // word before edge 21; the fourth, read at 23, until the next take
        // before 25; each is queued at the edge after the take.
        if (busy)
            EXPECT_EQ(r.out, "000000000001122333333112222222 1 1");
        else
            EXPECT_EQ(r.out, "000000000001122222222222222222 1 0");
    }
}

// A SET_FLAG NEXT_READ_DATA re-arms the thread without a notice of its own,
// even with words queued: the next READY comes with the next word.
TEST(OcpMasterResponses, SetFlagWaitsForTheNextWord)
{
    ChildResult r = run_child([] {
        ocp_bench b(good_params());
        b.DA.take_words = false;
        b.DA.runs.push_back(test_driver::make_read(3, 3, 0x100));
        b.DA.at_edge.push_back({ 12, test_driver::make_flag(NEXT_READ_DATA, 3) });
        sc_start(40, SC_NS);
        for (auto& n : b.DA.of(READY, READ_DATA_READY))
            std::cout << "R@" << n.edge << " ";
        std::cout << b.A.pMaster->m_respDataQ[3].size();
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    // words at 9, 11, 13; the flag set at 12 is answered by the word of 13
    EXPECT_EQ(r.out, "R@9 R@13 3");
}

// A RUN of 0 words issues no request: FINISHED at the first edge after it,
// traced as a single request of 0 words (address 0: the queue is empty).
TEST(OcpMaster, ZeroWordRuns)
{
    ChildResult r = run_child([] {
        ocp_bench b(good_params(), true, false);
        b.DA.runs.push_back(test_driver::make_write(0, 0, 0, 0));
        b.DA.runs.push_back(test_driver::make_read(1, 0, 0));
        sc_start(10, SC_NS);
        for (auto& n : b.DA.of(FINISHED, WRITE))
            std::cout << "W@" << n.edge << " ";
        for (auto& n : b.DA.of(FINISHED, READ))
            std::cout << "R@" << n.edge << " ";
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "\n\n      2 ns     |OCP| A.master: sent SINGLE request.\n"
                     "               | M | Data handshake: no\n"
                     "               | A | MCmd: WR, MAddr: 0x0, MThreadID: 0x0\n"
                     "               | S | No.of requests: 0\n"
                     "\n\n      2 ns     |OCP| A.master: Request completed"
                     "\n\n      4 ns     |OCP| A.master: sent SINGLE request.\n"
                     "               | M | Data handshake: no\n"
                     "               | A | MCmd: RD, MAddr: 0x0, MThreadID: 0x1\n"
                     "               | S | No.of requests: 0\n"
                     "\n\n      4 ns     |OCP| A.master: Request completedW@2 R@4 ");
}

} // namespace
