#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <systemc>

#include "soc_comm/SoC_comm_res_buff.h"
#include "soc_comm/SoC_comm_sched.h"
#include "support/child_run.h"
#include "test_comm_ni.h"

using namespace sc_core;

namespace {

struct sched_rig {
    std::ostringstream log;
    test_comm_ni ni;
    SoC_comm_res_buff buff;
    SoC_comm_sched sched;

    sched_rig() : ni("tl1_ni"), buff("CSL_buff"), sched("scheduler", false, &log)
    {
        buff.connect_comm_ni(&ni);
        sched.connect_comm_buff(&buff);
        sched.connect_comm_ni(&ni);
    }

    // A refused transfer waiting for link (path, x, y), its last hop.
    void refuse(uint32_t from, uint32_t to, uint32_t type, uint32_t word, uint32_t thread,
                uint32_t path, uint32_t x, uint32_t y)
    {
        noc_message_type* msg = make_transfer(from, to, type, 2, word, thread);
        msg->now = to;
        msg->resourceID[0] = path;
        msg->resourceID[1] = x;
        msg->resourceID[2] = y;
        msg->comm = REFUSED;
        sched.comm_schedule(msg);
    }

    void release(uint32_t path, uint32_t x, uint32_t y)
    {
        noc_message_type* notice = new noc_message_type{};
        notice->comm = RELEASE;
        notice->resourceID[0] = path;
        notice->resourceID[1] = x;
        notice->resourceID[2] = y;
        sched.comm_schedule(notice);
        log << " |";
        ni.got << "|";
    }

    void dump()
    {
        std::cout << "<<log>>" << log.str() << "<<end>><<ni>>" << ni.got.str() << "<<end>>";
        buff.initialize();
    }
};

// Each release serves the first waiter for exactly that link; waiters for
// other links stay in place (not reordered), and a release that finds no
// waiter (or an empty queue) changes nothing and writes nothing. Thread 1
// and 3 wait for forward link (1,0), thread 2 for return link (1,0).
TEST(SoCCommSched, FirstMatchingWaiterServedInOrder)
{
    ChildResult r = run_child([] {
        sched_rig rig;
        rig.release(1, 1, 0);                              // empty queue
        rig.refuse(0, 2, WRITE, 0xa1, 1, 1, 1, 0);
        rig.refuse(2, 0, READ, 0xb2, 2, 0, 1, 0);
        rig.refuse(1, 3, RESPONSE, 0xc3, 3, 1, 1, 0);
        rig.release(1, 2, 1);                              // nobody waits for it
        rig.release(0, 1, 0);                              // thread 2, from behind thread 1
        rig.release(1, 1, 0);                              // thread 1
        rig.release(1, 1, 0);                              // thread 3
        rig.release(1, 1, 0);                              // queue empty again
        rig.dump();
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(section(r.out, "log"),
              " | |"
              "\n       0 s  SCHD RELEASE     RD    0x000000b2   posID=(2,0,0) |"
              "\n       0 s  SCHD RELEASE     WR    0x000000a1   posID=(0,2,2) |"
              "\n       0 s  SCHD RELEASE     RESP  0x000000c3   posID=(1,3,3) | |");
    EXPECT_EQ(section(r.out, "ni"),
              "||"
              "0 s RESUME to=2 type=2 thread=2\n"
              "0 s RUN to=0 from=2 now=0 type=2 thread=2 CSL=2 units=2\n|"
              "0 s RESUME to=0 type=1 thread=1\n"
              "0 s RUN to=2 from=0 now=2 type=1 thread=1 CSL=2 units=2\n|"
              "0 s RESUME to=1 type=3 thread=3\n"
              "0 s RUN to=3 from=1 now=3 type=3 thread=3 CSL=2 units=2\n||");
}

// On the bus every resource is (0,0,0): each release serves the head.
TEST(SoCCommSched, BusReleaseServesHead)
{
    ChildResult r = run_child([] {
        sched_rig rig;
        rig.refuse(3, 1, WRITE, 0x31, 4, 0, 0, 0);
        rig.refuse(2, 1, WRITE, 0x21, 5, 0, 0, 0);
        rig.release(0, 0, 0);
        rig.dump();
        rig.sched.Q.first();
        std::cout << "<<left>>" << rig.sched.Q.get()->threadID << "<<end>>";
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(section(r.out, "log"), "\n       0 s  SCHD RELEASE     WR    0x00000031   posID=(3,1,1) |");
    EXPECT_EQ(section(r.out, "left"), "5");
}

// initialize drops every waiter (a later release finds nobody); on an empty
// queue it does nothing.
TEST(SoCCommSched, InitializeDropsWaiters)
{
    ChildResult r = run_child([] {
        sched_rig rig;
        rig.sched.initialize();
        rig.refuse(0, 1, WRITE, 0x1, 1, 0, 0, 0);
        rig.refuse(0, 1, READ, 0x2, 2, 0, 0, 0);
        rig.sched.initialize();
        std::cout << "<<empty>>" << rig.sched.Q.empty() << "<<end>>";
        rig.release(0, 0, 0);
        rig.dump();
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(section(r.out, "empty"), "1");
    EXPECT_EQ(section(r.out, "log"), " |");
    EXPECT_EQ(section(r.out, "ni"), "|");
}

struct SchedErrorCase {
    const char* name;
    int action;   // 0 unknown comm, 1 hand-over without buff, 2 resume without ni
    const char* text;
};

class SoCCommSchedErrors : public ::testing::TestWithParam<SchedErrorCase> {};

// Every error prints its text and ends the program with status 1.
TEST_P(SoCCommSchedErrors, PrintsTextAndExitsWithOne)
{
    const SchedErrorCase c = GetParam();
    ChildResult r = run_child([c] {
        sched_rig rig;
        rig.log.str("");
        if (c.action == 0) {
            noc_message_type* msg = make_transfer(0, 1, WRITE, 1, 0x10);
            msg->comm = GRANTED;
            rig.sched.comm_schedule(msg);
        }
        rig.refuse(0, 1, WRITE, 0x1, 1, 0, 0, 0);
        if (c.action == 1)
            rig.sched.buff = nullptr;
        if (c.action == 2)
            rig.sched.ni = nullptr;
        rig.release(0, 0, 0);
        std::cout << "not reached";
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoCCommSchedErrors,
    ::testing::Values(
        SchedErrorCase{ "UnknownComm", 0,
                        "\n*** Error in void SoC_comm_sched::rx_noc_message()@scheduler: Unknown comm-type "
                        "received (21).\n" },
        SchedErrorCase{ "HandOverWithoutBuff", 1,
                        "\n*** Error in SoC_comm_sched::check_queue()@scheduler: buff is a NULL pointer (CSL "
                        "buffer not connected).\n" },
        SchedErrorCase{ "ResumeWithoutNi", 2,
                        "\n*** Error in void SoC_comm_sched::set_resume()@scheduler: ni is a NULL pointer (ni "
                        "block module not connected).\n" }),
    [](const ::testing::TestParamInfo<SchedErrorCase>& i) { return std::string(i.param.name); });

} // namespace
