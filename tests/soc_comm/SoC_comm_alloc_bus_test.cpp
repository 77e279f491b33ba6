#include <iostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <systemc>

#include "soc_comm/SoC_comm_alloc_bus.h"
#include "soc_comm/SoC_comm_res_buff.h"
#include "soc_comm/SoC_comm_sched.h"
#include "support/child_run.h"
#include "test_comm_driver.h"
#include "test_comm_ni.h"

using namespace sc_core;

namespace {

// The bus allocator wired as the top module wires it, with the real buffer
// and scheduler and a recording network interface.
struct bus_rig {
    std::ostringstream log, cont;
    sc_clock clk;
    test_comm_ni ni;
    SoC_comm_res_buff buff;
    SoC_comm_sched sched;
    SoC_comm_alloc_bus bus;
    test_comm_driver drv;

    explicit bus_rig(bool files = true, bool screen = false)
        : clk("Clk", 1, SC_NS, 0.5), ni("tl1_ni"), buff("CSL_buff"),
          sched("scheduler", screen, files ? &log : nullptr),
          bus("alloc_bus", screen, files ? &log : nullptr, files ? &cont : nullptr), drv("drv")
    {
        ni.clock(clk);
        buff.clock(clk);
        drv.clock(clk);
        drv.alloc = &bus;
        bus.connect_comm_buff(&buff);
        bus.connect_comm_sched(&sched);
        bus.connect_comm_ni(&ni);
        buff.connect_comm_alloc(&bus);
        buff.connect_comm_ni(&ni);
        sched.connect_comm_buff(&buff);
        sched.connect_comm_ni(&ni);
    }

    void dump()
    {
        std::cout << "<<log>>" << log.str() << "<<end>><<cont>>" << cont.str()
                  << "<<end>><<ni>>" << ni.got.str() << "<<end>><<count>>"
                  << bus.get_refuse_count() << "<<end>>";
    }
};

// Three staggered requests: A (0->1, WR, 4 words) granted at edge 1, B
// (1->2, RD, 2 words) refused at 2, C (2->0, RESP, 3 words) refused at 3.
// A's first countdown pass is edge 2, so it is released at 2 + 4 = 6 and the
// bus is handed to B inside that pass (B counts down at 6 too: released at
// 6 + 2 = 8); C is handed the bus at 8 and released at 8 + 3 = 11. Rows:
// waiting before/after each refusal (0,1 / 1,2) and each hand-over (2,1 / 1,0).
TEST(SoCCommAllocBus, ThreeStaggeredRequestsTwoRefusalsAndHandOvers)
{
    ChildResult r = run_child([] {
        bus_rig rig;
        rig.drv.at(1, make_transfer(0, 1, WRITE, 4, 0x100, 0));
        rig.drv.at(2, make_transfer(1, 2, READ, 2, 0x200, 1));
        rig.drv.at(3, make_transfer(2, 0, RESPONSE, 3, 0xabc, 2));
        sc_start(15, SC_NS);
        rig.dump();
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(section(r.out, "log"),
              "Commmunication  Profile: Platform Architecture: 0\n"
              "\n      1 ns  GRANT            WR    0x00000100   posID=(0,1) \tData transfered from 0 to 1: 4"
              "\n      2 ns  ***REFUSE*** 1   RD    0x00000200   posID=(1,2) \tData transfered from 1 to 2: 2"
              "\n      3 ns  ***REFUSE*** 2   RESP  0x00000abc   posID=(2,0) \tData transfered from 2 to 0: 3"
              "\n      6 ns  BUS RELEASED     WR                 posID=(0,1) \tData transfered from 0 to 1: 4"
              "\n      6 ns  SCHD RELEASE     RD    0x00000200   posID=(1,2,2)"
              "\n      8 ns  BUS RELEASED     RD                 posID=(1,2) \tData transfered from 1 to 2: 2"
              "\n      8 ns  SCHD RELEASE     RESP  0x00000abc   posID=(2,0,0)"
              "\n     11 ns  BUS RELEASED     RESP               posID=(2,0) \tData transfered from 2 to 0: 3");
    EXPECT_EQ(section(r.out, "cont"),
              "Commmunication  Profile: Platform Architecture: 0\nTime\tContention\n"
              "2\t0\n2\t1\n3\t1\n3\t2\n6\t2\n6\t1\n8\t1\n8\t0\n");
    EXPECT_EQ(section(r.out, "ni"),
              "1 ns RUN to=1 from=0 now=1 type=1 thread=0 CSL=4 units=4\n"
              "2 ns PAUSE to=1 type=2 thread=1\n"
              "3 ns PAUSE to=2 type=3 thread=2\n"
              "6 ns RESUME to=1 type=2 thread=1\n"
              "6 ns RUN to=2 from=1 now=2 type=2 thread=1 CSL=2 units=2\n"
              "8 ns RESUME to=2 type=3 thread=2\n"
              "8 ns RUN to=0 from=2 now=0 type=3 thread=2 CSL=3 units=3\n");
    EXPECT_EQ(section(r.out, "count"), "2");
}

// With screen output on, the allocator and the scheduler write every trace
// line to standard output too, byte for byte as to the log (the log alone
// has the header).
TEST(SoCCommAllocBus, ScreenDumpWritesTheLogLinesToStandardOutput)
{
    ChildResult r = run_child([] {
        bus_rig rig(true, true);
        rig.drv.at(1, make_transfer(0, 1, WRITE, 4, 0x100, 0));
        rig.drv.at(2, make_transfer(1, 2, READ, 2, 0x200, 1));
        sc_start(10, SC_NS);
        std::cout << "<<log>>" << rig.log.str() << "<<end>>";
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    const std::string header = "Commmunication  Profile: Platform Architecture: 0\n";
    const std::string screen = r.out.substr(0, r.out.find("<<log>>"));
    EXPECT_EQ(header + screen, section(r.out, "log"));
    EXPECT_EQ(screen,
              "\n      1 ns  GRANT            WR    0x00000100   posID=(0,1) \tData transfered from 0 to 1: 4"
              "\n      2 ns  ***REFUSE*** 1   RD    0x00000200   posID=(1,2) \tData transfered from 1 to 2: 2"
              "\n      6 ns  BUS RELEASED     WR                 posID=(0,1) \tData transfered from 0 to 1: 4"
              "\n      6 ns  SCHD RELEASE     RD    0x00000200   posID=(1,2,2)"
              "\n      8 ns  BUS RELEASED     RD                 posID=(1,2) \tData transfered from 1 to 2: 2");
}

// initialize(n) clears the refusal count and the bus and writes the next
// iteration's headers; the bus is free again for the next request.
TEST(SoCCommAllocBus, InitializeResetsCountsAndWritesHeaders)
{
    ChildResult r = run_child([] {
        bus_rig rig;
        rig.bus.comm_allocate(make_transfer(0, 1, WRITE, 4, 0x10));
        rig.bus.comm_allocate(make_transfer(1, 0, WRITE, 4, 0x20));
        std::cout << "<<before>>" << rig.bus.get_refuse_count() << " " << rig.bus.bus
                  << "<<end>>";
        rig.bus.initialize(1);
        rig.buff.initialize();
        rig.sched.initialize();
        std::cout << "<<after>>" << rig.bus.get_refuse_count() << " " << rig.bus.bus
                  << "<<end>>";
        rig.log.str("");
        rig.bus.comm_allocate(make_transfer(1, 0, WRITE, 4, 0x30));
        rig.dump();
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(section(r.out, "before"), "1 2");
    EXPECT_EQ(section(r.out, "after"), "0 0");
    EXPECT_EQ(section(r.out, "cont"),
              "Commmunication  Profile: Platform Architecture: 0\nTime\tContention\n"
              "0\t0\n0\t1\n"
              "\n\nPlatform Architecture: 1\nTime\tContention\n");
    EXPECT_EQ(section(r.out, "log"),
              "\n       0 s  GRANT            WR    0x00000030   posID=(1,0) \tData transfered from 1 to 0: 4");
    EXPECT_EQ(section(r.out, "count"), "0");
}

// A transfer to its own source is dropped at once: no trace, no row, no
// delivery, and its queues stay usable (the source adapter still streams
// into them and frees them itself).
TEST(SoCCommAllocBus, TransferToOwnSourceIsDroppedWithoutTouchingQueues)
{
    ChildResult r = run_child([] {
        bus_rig rig;
        noc_message_type* msg = make_transfer(2, 2, WRITE, 3, 0x40);
        word_queue_type* addrQ = msg->addrQ;
        word_queue_type* dataQ = msg->dataQ;
        rig.bus.comm_allocate(msg);
        addrQ->push_back(0x44);
        std::cout << "<<queues>>" << addrQ->size() << " " << dataQ->size() << "<<end>>";
        delete addrQ;
        delete dataQ;
        rig.dump();
        std::cout << "<<bus>>" << rig.bus.bus << "<<end>>";
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(section(r.out, "queues"), "2 1");
    EXPECT_EQ(section(r.out, "log"), "Commmunication  Profile: Platform Architecture: 0\n");
    EXPECT_EQ(section(r.out, "cont"), "Commmunication  Profile: Platform Architecture: 0\nTime\tContention\n");
    EXPECT_EQ(section(r.out, "ni"), "");
    EXPECT_EQ(section(r.out, "bus"), "0");
}

// A release with no waiter sends no notice and writes no row; without log,
// contention file and screen output nothing is written at all.
TEST(SoCCommAllocBus, ReleaseWithoutWaiterAndSilentAllocator)
{
    ChildResult r = run_child([] {
        bus_rig rig(false);
        rig.drv.at(0, make_transfer(0, 1, WRITE, 1, 0x10));
        sc_start(5, SC_NS);
        std::cout << "<<bus>>" << rig.bus.bus << "<<end>>";
        rig.dump();
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    // Granted at edge 0, first pass at 1, released at 1 + 1 = 2.
    EXPECT_EQ(r.out, "<<bus>>0<<end>><<log>><<end>><<cont>><<end>>"
                     "<<ni>>0 s RUN to=1 from=0 now=1 type=1 thread=0 CSL=1 units=1\n<<end>>"
                     "<<count>>0<<end>>");
}

// Times are relative to the iteration start: with the offset at 5 ns, a
// refusal at 1005 ns is traced as "1 us" and its rows show 1000.
TEST(SoCCommAllocBus, TimesAreRelativeToOffset)
{
    ChildResult r = run_child([] {
        bus_rig rig;
        rig.bus.set_offset_time(sc_time(5, SC_NS));
        rig.sched.set_offset_time(sc_time(5, SC_NS));
        rig.drv.at(1004, make_transfer(0, 1, WRITE, 8, 0x10));
        rig.drv.at(1005, make_transfer(1, 0, WRITE, 8, 0x20));
        sc_start(1006, SC_NS);
        rig.dump();
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(section(r.out, "log"),
              "Commmunication  Profile: Platform Architecture: 0\n"
              "\n    999 ns  GRANT            WR    0x00000010   posID=(0,1) \tData transfered from 0 to 1: 8"
              "\n      1 us  ***REFUSE*** 1   WR    0x00000020   posID=(1,0) \tData transfered from 1 to 0: 8");
    EXPECT_EQ(section(r.out, "cont"),
              "Commmunication  Profile: Platform Architecture: 0\nTime\tContention\n1000\t0\n1000\t1\n");
}

// The contention table's time column is a bare number of nanoseconds for
// every unit the kernel may pick.
TEST(SoCCommAllocBus, FixTimeStrGivesWholeNanoseconds)
{
    ChildResult r = run_child([] {
        SoC_comm_alloc_bus bus("alloc_bus", false, nullptr, nullptr);
        std::cout << bus.fix_time_str(SC_ZERO_TIME) << "|" << bus.fix_time_str(sc_time(1250, SC_NS))
                  << "|" << bus.fix_time_str(sc_time(3, SC_US)) << "|"
                  << bus.fix_time_str(sc_time(2, SC_MS)) << "|" << bus.fix_time_str(sc_time(1, SC_SEC))
                  << "|" << bus.fix_time_str(sc_time(7, SC_NS));
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "0|1250|3000|2000000|1000000000|7");
}

// A trace line leaves the stream's format as it found it.
TEST(SoCCommAllocBus, TraceRestoresStreamFormat)
{
    ChildResult r = run_child([] {
        bus_rig rig;
        rig.log << std::hex << std::setfill('*');
        rig.bus.comm_allocate(make_transfer(0, 1, WRITE, 4, 0x10));
        rig.log.str("");
        rig.log << std::setw(4) << 255;
        std::cout << rig.log.str();
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "**ff");
}

struct BusErrorCase {
    const char* name;
    int wiring;          // 0 full, 1 no sched, 2 no buff, 3 no ni
    int action;          // 0 bad comm, 1 release on a free bus, 2 refusal, 3 grant, 4 release with a waiter
    const char* text;
};

class SoCCommAllocBusErrors : public ::testing::TestWithParam<BusErrorCase> {};

// Every error prints its text and ends the program with status 1.
TEST_P(SoCCommAllocBusErrors, PrintsTextAndExitsWithOne)
{
    const BusErrorCase c = GetParam();
    ChildResult r = run_child([c] {
        bus_rig rig(false);
        if (c.wiring == 1) {
            rig.bus.sched = nullptr;
        } else if (c.wiring == 2) {
            rig.bus.buff = nullptr;
        } else if (c.wiring == 3) {
            rig.bus.ni = nullptr;
        }
        noc_message_type* a = make_transfer(0, 1, WRITE, 2, 0x10);
        if (c.action == 0) {
            a->comm = GRANTED;
            rig.bus.comm_allocate(a);
        } else if (c.action == 1) {
            a->now = 1;
            rig.bus.comm_allocate(a);
        } else if (c.action == 3) {
            rig.bus.comm_allocate(a);
        } else {
            rig.bus.bus = 1;                       // the bus is held
            if (c.action == 2) {
                rig.bus.comm_allocate(a);
            } else {
                rig.bus.bus = 2;                   // held, one waiter
                a->now = 1;
                rig.bus.comm_allocate(a);
            }
        }
        std::cout << "not reached";
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoCCommAllocBusErrors,
    ::testing::Values(
        BusErrorCase{ "BadComm", 0, 0,
                      "\n*** FATAL ERROR in SoC_comm_alloc_bus::allocate(): Unknown comm received for (21)\n" },
        BusErrorCase{ "ReleaseOnFreeBus", 0, 1,
                      "\n*** FATAL ERROR in void SoC_comm_alloc_bus::allocate(): Clearing an reservation, "
                      "without having any reservation on the bus. (from,now,to) -> (0,1,1) 0 s" },
        BusErrorCase{ "RefusalWithoutSched", 1, 2,
                      "\n*** Error in SoC_comm_alloc_bus::comm_allocate()@alloc_bus: sched is a NULL pointer "
                      "(scheduler has not been connected).\n" },
        BusErrorCase{ "GrantWithoutBuff", 2, 3,
                      "\n*** Error in SoC_comm_alloc_bus::comm_allocate()@alloc_bus: buff is a NULL pointer "
                      "(CSL buffer has not been connected).\n" },
        BusErrorCase{ "PauseWithoutNi", 3, 2,
                      "\n*** Error in SoC_comm_alloc_bus::set_pause()@alloc_bus: bi is a NULL pointer "
                      "(ni block module has not been connected).\n" },
        BusErrorCase{ "ReleaseNoticeWithoutSched", 1, 4,
                      "\n*** Error in SoC_comm_alloc_bus::send_release_message()@alloc_bus: sched is a NULL "
                      "pointer (scheduler has not been connected).\n" }),
    [](const ::testing::TestParamInfo<BusErrorCase>& i) { return std::string(i.param.name); });

} // namespace
