#include <malloc.h>

#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <systemc>

#include "base_cl/abs_comm_alloc.h"
#include "soc_comm/SoC_comm_res_buff.h"
#include "support/child_run.h"
#include "test_comm_driver.h"
#include "test_comm_ni.h"

using namespace sc_core;

namespace {

// Allocator double: a new transfer (now == from) is granted straight into
// the buffer with now = to; a handed-back one is recorded and, unless a hook
// for its thread takes over, deleted as at its final release.
class stub_alloc : public abs_comm_alloc {
public:
    std::ostringstream got;
    std::map<uint32_t, std::function<void(noc_message_type*)>> on_expiry;  // by threadID

    explicit stub_alloc(sc_module_name name) : abs_comm_alloc(name) {}

    void comm_allocate(noc_message_type* msg) override
    {
        if (msg->now == msg->from) {
            msg->now = msg->to;
            msg->comm = GRANTED;
            buff->comm_buffer(msg);
            return;
        }
        got << sc_time_stamp() << " back thread=" << msg->threadID << " comm=" << msg->comm
            << "\n";
        auto hook = on_expiry.find(msg->threadID);
        if (hook != on_expiry.end())
            hook->second(msg);
        else
            delete msg;
    }
};

struct buff_rig {
    sc_clock clk;
    test_comm_ni ni;
    SoC_comm_res_buff buff;
    stub_alloc alloc;
    test_comm_driver drv;

    buff_rig() : clk("Clk", 1, SC_NS, 0.5), ni("tl1_ni"), buff("CSL_buff"), alloc("alloc"), drv("drv")
    {
        ni.clock(clk);
        buff.clock(clk);
        drv.clock(clk);
        drv.alloc = &alloc;
        alloc.connect_comm_buff(&buff);
        buff.connect_comm_alloc(&alloc);
        buff.connect_comm_ni(&ni);
    }
};

struct HoldCase {
    const char* name;
    bool singleReq;
    uint32_t dataUnits;
    const char* back;     // time of the hand-back
};

class SoCCommResBuffHold : public ::testing::TestWithParam<HoldCase> {};

// Granted at edge 2 after that edge's pass, so the first countdown pass is at
// T = 3 and the reservation (CSL n: 1 for a single request, else the words)
// comes back at T + n: 0 words at 3, 1 at 4, 5 at 8, a single request of any
// length at 4.
TEST_P(SoCCommResBuffHold, HandsBackAtFirstPassPlusLength)
{
    const HoldCase c = GetParam();
    ChildResult r = run_child([c] {
        buff_rig rig;
        rig.drv.at(2, make_transfer(0, 1, WRITE, c.dataUnits, 0x10, 7, c.singleReq));
        sc_start(12, SC_NS);
        std::cout << rig.alloc.got.str();
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, std::string(c.back) + " back thread=7 comm=2\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, SoCCommResBuffHold,
                         ::testing::Values(HoldCase{ "ZeroWords", false, 0, "3 ns" },
                                           HoldCase{ "OneWord", false, 1, "4 ns" },
                                           HoldCase{ "FiveWords", false, 5, "8 ns" },
                                           HoldCase{ "SingleRequestOfFive", true, 5, "4 ns" },
                                           HoldCase{ "SingleRequestOfZero", true, 0, "4 ns" }),
                         [](const ::testing::TestParamInfo<HoldCase>& i) {
                             return std::string(i.param.name);
                         });

// A transfer granted its last hop (now == to) is delivered at once: a copy
// with RUN, the same CSL and the same queues; one short of its destination
// gets no copy.
TEST(SoCCommResBuff, DeliversCopyOnlyAtLastHop)
{
    ChildResult r = run_child([] {
        buff_rig rig;
        noc_message_type* last = make_transfer(0, 3, WRITE, 4, 0x10, 1);
        last->now = 3;
        last->comm = GRANTED;
        noc_message_type* mid = make_transfer(0, 3, WRITE, 4, 0x20, 2);
        mid->now = 2;
        mid->comm = GRANTED;
        rig.buff.comm_buffer(last);
        rig.buff.comm_buffer(mid);
        std::cout << rig.ni.got.str() << (rig.ni.owned.count(last->addrQ) ? "addrQ " : "")
                  << (rig.ni.owned.count(last->dataQ) ? "dataQ " : "") << rig.ni.owned.size()
                  << " CSL " << last->CSL << " " << mid->CSL;
        rig.buff.initialize();
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "0 s RUN to=3 from=0 now=3 type=1 thread=1 CSL=4 units=4\naddrQ dataQ 2 CSL 4 4");
}

// Two reservations running out in the same pass come back in the order of
// their grants (thread 3 granted before thread 1).
TEST(SoCCommResBuff, SamePassExpiriesInGrantOrder)
{
    ChildResult r = run_child([] {
        buff_rig rig;
        rig.drv.at(1, make_transfer(0, 1, WRITE, 3, 0x10, 3));
        rig.drv.at(2, make_transfer(0, 1, WRITE, 2, 0x10, 1));
        sc_start(10, SC_NS);
        std::cout << rig.alloc.got.str();
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "5 ns back thread=3 comm=2\n5 ns back thread=1 comm=2\n");
}

// Entries appended during a pass (a hand-over to a waiter, or the expiring
// transfer's own next hop) are counted down in that same pass: thread 1
// expires at 4 (granted at 1, 2 words) and hands over to thread 2 (3 words,
// released at 4 + 3 = 7) and is itself granted again (1 word: 4 + 1 = 5);
// thread 3 (granted at 1, 4 words) comes back at 6 between them.
TEST(SoCCommResBuff, EntriesAppendedDuringPassCountDownInIt)
{
    ChildResult r = run_child([] {
        buff_rig rig;
        noc_message_type* waiter = make_transfer(1, 2, WRITE, 3, 0x20, 2);
        waiter->now = 2;
        waiter->comm = GRANTED;
        bool regranted = false;
        rig.alloc.on_expiry[1] = [&](noc_message_type* msg) {
            if (regranted) {
                delete msg;
                return;
            }
            regranted = true;
            rig.buff.comm_buffer(waiter);
            msg->comm = GRANTED;
            msg->dataUnits = 1;
            rig.buff.comm_buffer(msg);
        };
        rig.drv.at(1, make_transfer(0, 1, WRITE, 2, 0x10, 1));
        rig.drv.at(1, make_transfer(0, 1, WRITE, 4, 0x10, 3));
        sc_start(12, SC_NS);
        std::cout << rig.alloc.got.str();
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "4 ns back thread=1 comm=2\n"
                     "5 ns back thread=1 comm=2\n"
                     "6 ns back thread=3 comm=2\n"
                     "7 ns back thread=2 comm=2\n");
}

// initialize drops every held transfer (none comes back afterwards); on an
// empty buffer it does nothing.
TEST(SoCCommResBuff, InitializeDropsHeldTransfers)
{
    ChildResult r = run_child([] {
        buff_rig rig;
        rig.buff.initialize();
        rig.drv.at(1, make_transfer(0, 1, WRITE, 5, 0x10, 1));
        noc_message_type* mid = make_transfer(0, 3, WRITE, 5, 0x20, 2);
        mid->now = 2;
        mid->comm = GRANTED;
        rig.buff.comm_buffer(mid);
        sc_start(3, SC_NS);
        std::cout << rig.buff.buffer.empty() << " ";
        rig.buff.initialize();
        std::cout << rig.buff.buffer.empty() << " ";
        sc_start(10, SC_NS);
        std::cout << "[" << rig.alloc.got.str() << "]";
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "0 1 []");
}

struct BuffErrorCase {
    const char* name;
    int action;   // 0 comm not GRANTED, 1 delivery without ni, 2 expiry without alloc
    const char* text;
};

class SoCCommResBuffErrors : public ::testing::TestWithParam<BuffErrorCase> {};

// Every error prints its text and ends the program with status 1.
TEST_P(SoCCommResBuffErrors, PrintsTextAndExitsWithOne)
{
    const BuffErrorCase c = GetParam();
    ChildResult r = run_child([c] {
        buff_rig rig;
        noc_message_type* msg = make_transfer(0, 1, WRITE, 1, 0x10);
        msg->now = 1;
        msg->comm = c.action == 0 ? REFUSED : GRANTED;
        if (c.action == 1)
            rig.buff.ni = nullptr;
        if (c.action == 2)
            rig.buff.alloc = nullptr;
        rig.buff.comm_buffer(msg);
        sc_start(5, SC_NS);
        std::cout << "not reached";
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoCCommResBuffErrors,
    ::testing::Values(
        BuffErrorCase{ "NotGranted", 0,
                       "\n*** Error in SoC_comm_res_buff::comm_buffer()@CSL_buff: Unknown command received (20).\n" },
        BuffErrorCase{ "DeliveryWithoutNi", 1,
                       "\n*** Error in SoC_comm_res_buff::comm_buffer@CSL_buff: ni is a NULL pointer (ni block "
                       "module not connected).\n" },
        BuffErrorCase{ "ExpiryWithoutAlloc", 2,
                       "\n*** Error in SoC_comm_res_buff::comm_buffer@CSL_buff: alloc is a NULL pointer "
                       "(allocatoe not connected).\n" }),
    [](const ::testing::TestParamInfo<BuffErrorCase>& i) { return std::string(i.param.name); });

} // namespace

namespace {

// Bytes the program holds on the heap.
size_t heap_in_use() { return mallinfo2().uordblks; }

// Bytes left behind by building a buffer, holding one transfer short of its
// destination (with megabytes of addresses, far above the kernel's own
// bookkeeping) and one delivered (whose queues the test, as the destination,
// frees itself), and destroying the buffer.
size_t left_behind(bool hold)
{
    const size_t before = heap_in_use();
    static int round = 0;
    SoC_comm_res_buff* b = new SoC_comm_res_buff(("CSL_buff_" + std::to_string(round++)).c_str());
    noc_message_type* mid = make_transfer(0, 3, WRITE, 4, 0x10);
    mid->now = 2;
    mid->comm = GRANTED;
    // squares continue no run: a run of two words each, 2 MB in all
    for (uint32_t i = 0; i < (1u << 18); ++i)
        mid->addrQ->push_back(i * i);
    noc_message_type* last = make_transfer(0, 3, WRITE, 4, 0x20);
    last->now = 3;
    last->comm = GRANTED;
    word_queue_type* dest_addrQ = last->addrQ;
    word_queue_type* dest_dataQ = last->dataQ;
    if (hold) {
        b->buffer.push_back(mid);
        b->buffer.push_back(last);
    } else {
        delete mid->addrQ;
        delete mid->dataQ;
        delete mid;
        delete last;
    }
    delete b;
    delete dest_addrQ;
    delete dest_dataQ;
    return heap_in_use() - before;
}

} // namespace

// Destroying the buffer drops the transfers it still holds, with the queues
// of those short of their destination, as initialize does: nothing is left
// behind at the end of a run that stopped with a bus or link held.
TEST(SoCCommResBuff, DestructorDropsHeldTransfers)
{
    ChildResult r = run_child([] {
        left_behind(false);
        const size_t empty = left_behind(false);
        const size_t held = left_behind(true);
        std::cout << (held < empty + 65536 ? "none" : "leak") << " " << held << " " << empty;
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_NE(r.out.find("none"), std::string::npos) << r.out;
}
