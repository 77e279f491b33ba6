#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <systemc>

#include "soc_comm/SoC_comm_alloc_mesh.h"
#include "soc_comm/SoC_comm_res_buff.h"
#include "soc_comm/SoC_comm_sched.h"
#include "support/child_run.h"
#include "test_comm_driver.h"
#include "test_comm_ni.h"

using namespace sc_core;

namespace {

// The mesh allocator wired as the top module wires it, with the real buffer
// and scheduler and a recording network interface.
struct mesh_rig {
    std::ostringstream log, cont;
    sc_clock clk;
    test_comm_ni ni;
    SoC_comm_res_buff buff;
    SoC_comm_sched sched;
    SoC_comm_alloc_mesh mesh;
    test_comm_driver drv;

    mesh_rig(unsigned int pe_count, unsigned int span, bool files = true, bool screen = false)
        : clk("Clk", 1, SC_NS, 0.5), ni("tl1_ni"), buff("CSL_buff"),
          sched("scheduler", screen, files ? &log : nullptr),
          mesh("alloc_mesh", pe_count, screen, files ? &log : nullptr, files ? &cont : nullptr),
          drv("drv")
    {
        mesh.set_span(span);
        ni.clock(clk);
        buff.clock(clk);
        drv.clock(clk);
        drv.alloc = &mesh;
        mesh.connect_comm_buff(&buff);
        mesh.connect_comm_sched(&sched);
        mesh.connect_comm_ni(&ni);
        buff.connect_comm_alloc(&mesh);
        buff.connect_comm_ni(&ni);
        sched.connect_comm_buff(&buff);
        sched.connect_comm_ni(&ni);
    }

    void dump()
    {
        std::cout << "<<log>>" << log.str() << "<<end>><<cont>>" << cont.str()
                  << "<<end>><<ni>>" << ni.got.str() << "<<end>><<count>>"
                  << mesh.get_refuse_count() << "<<end>>";
    }
};

struct Link {
    uint32_t path, x, y;
};

struct RouteCase {
    const char* name;
    unsigned int pe_count, span, from, to;
    std::vector<Link> busy;       // links held by other transfers
    const char* hops;             // G/R(path,X,Y)->node per hop
};

class SoCCommAllocMeshRoute : public ::testing::TestWithParam<RouteCase> {};

// Hop by hop, without simulation: each granted hop is expired by hand (as
// the buffer does) so the allocator releases it and routes the next one.
// X first: the X step changes the row (node +/- span); a busy X link is only
// waited for when the transfer is already in its target column.
TEST_P(SoCCommAllocMeshRoute, RoutesXFirstOneLinkAtATime)
{
    const RouteCase c = GetParam();
    ChildResult r = run_child([c] {
        mesh_rig rig(c.pe_count, c.span, false);
        for (const Link& l : c.busy)
            rig.mesh.link_matrix[l.path][l.x][l.y] = 1;
        noc_message_type* msg = make_transfer(c.from, c.to, WRITE, 2, 0x10);
        rig.mesh.comm_allocate(msg);
        for (int hops = 0; hops < 200; ++hops) {
            const uint32_t* rid = msg->resourceID;
            std::cout << (msg->comm == GRANTED ? "G(" : "R(") << rid[0] << "," << rid[1] << ","
                      << rid[2] << ")->" << msg->now;
            if (msg->comm == REFUSED)
                std::cout << " count=" << rig.mesh.link_matrix[rid[0]][rid[1]][rid[2]];
            // one link at a time: besides the busy presets only this hop is
            // counted (held or waited for); the link of the previous hop has
            // been freed in the same call
            uint32_t held = 0;
            for (auto& plane : rig.mesh.link_matrix)
                for (auto& col : plane)
                    for (uint32_t v : col)
                        held += v;
            if (held != c.busy.size() + 1)
                std::cout << " held=" << held;
            if (msg->comm == REFUSED)
                break;
            // the buffer's pass drops the entry when it hands it back
            rig.buff.buffer.clear();
            if (msg->now == msg->to)
                break;
            std::cout << " ";
            msg->comm = READY;
            rig.mesh.comm_allocate(msg);
        }
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, c.hops);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoCCommAllocMeshRoute,
    ::testing::Values(
        // 2x2: nodes 0 (0,0), 1 (0,2), 2 (2,0), 3 (2,2)
        RouteCase{ "ZeroToThreeIdle", 4, 2, 0, 3, {}, "G(1,1,0)->2 G(1,2,1)->3" },
        RouteCase{ "ZeroToThreeXLinkHeld", 4, 2, 0, 3, { { 1, 1, 0 } }, "G(1,0,1)->1 G(1,1,2)->3" },
        RouteCase{ "ZeroToTwoXLinkHeld", 4, 2, 0, 2, { { 1, 1, 0 } }, "R(1,1,0)->2 count=2" },
        RouteCase{ "ZeroToThreeBothLinksHeld", 4, 2, 0, 3, { { 1, 1, 0 }, { 1, 0, 1 } },
                   "R(1,0,1)->1 count=2" },
        RouteCase{ "ThreeToZeroReturnPath", 4, 2, 3, 0, {}, "G(0,1,2)->1 G(0,0,1)->0" },
        RouteCase{ "OtherDirectionIsIndependent", 4, 2, 3, 0, { { 1, 1, 2 }, { 1, 0, 1 } },
                   "G(0,1,2)->1 G(0,0,1)->0" },
        RouteCase{ "SameRowYOnly", 4, 2, 0, 1, {}, "G(1,0,1)->1" },
        RouteCase{ "SameColumnXOnly", 4, 2, 1, 3, {}, "G(1,1,2)->3" },
        RouteCase{ "LastYLinkHeld", 4, 2, 2, 3, { { 1, 2, 1 } }, "R(1,2,1)->3 count=2" },
        // a later hop meets a busy link: the expiry of the first hop frees
        // its link and the next hop is refused in the same call
        RouteCase{ "SecondHopYLinkHeld", 4, 2, 0, 3, { { 1, 2, 1 } },
                   "G(1,1,0)->2 R(1,2,1)->3 count=2" },
        // detour over the Y link, then in the target column the busy X link
        // has no other way and is waited for
        RouteCase{ "SecondHopXLinkHeldAfterDetour", 4, 2, 0, 3, { { 1, 1, 0 }, { 1, 1, 2 } },
                   "G(1,0,1)->1 R(1,1,2)->3 count=2" },
        // 3x3: the X step moves a whole row (n + span)
        RouteCase{ "ThreeByThreeCorners", 9, 3, 0, 8, {},
                   "G(1,1,0)->3 G(1,3,0)->6 G(1,4,1)->7 G(1,4,3)->8" },
        RouteCase{ "ThreeByThreeBack", 9, 3, 8, 1, {}, "G(0,3,4)->5 G(0,1,4)->2 G(0,0,3)->1" },
        // incomplete last row: node 4 sits alone in row 2
        RouteCase{ "IncompleteLastRow", 5, 2, 4, 1, {}, "G(0,3,0)->2 G(0,1,0)->0 G(1,0,1)->1" },
        // into the incomplete last row, X first: the row step reaches the
        // grid position beyond node 3, which has no element, and the column
        // step then reaches node 4
        RouteCase{ "IntoIncompleteLastRow", 5, 2, 3, 4, {}, "G(1,3,2)->5 G(0,4,1)->4" },
        RouteCase{ "IntoIncompleteLastRowFromTop", 5, 2, 1, 4, {},
                   "G(1,1,2)->3 G(1,3,2)->5 G(0,4,1)->4" }),
    [](const ::testing::TestParamInfo<RouteCase>& i) { return std::string(i.param.name); });

// The largest mesh the tables hold (32 x 32 nodes) routes corner to corner
// inside them: 31 row steps, then 31 column steps.
TEST(SoCCommAllocMesh, LargestMeshRoutesCornerToCorner)
{
    ChildResult r = run_child([] {
        mesh_rig rig(1024, 32, false);
        noc_message_type* msg = make_transfer(1023, 0, WRITE, 1, 0x10);
        rig.mesh.comm_allocate(msg);
        int hops = 1;
        while (msg->comm == GRANTED && msg->now != msg->to && hops < 100) {
            rig.buff.buffer.clear();
            msg->comm = READY;
            rig.mesh.comm_allocate(msg);
            ++hops;
        }
        std::cout << hops << " " << msg->now << " " << msg->resourceID[0] << ","
                  << msg->resourceID[1] << "," << msg->resourceID[2];
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "62 0 0,0,1");
}

// Node 0 to node 3 on an idle 2x2 mesh, 2 words: X hop granted at edge 1
// (first pass 2, released at 2 + 2 = 4), Y hop granted inside that pass and
// delivered at once (now = to), counted down in the same pass, released at
// 4 + 2 = 6, then the message is deleted.
TEST(SoCCommAllocMesh, TransferCrossesTwoLinksAndIsDeliveredAtLastHop)
{
    ChildResult r = run_child([] {
        mesh_rig rig(4, 2);
        rig.drv.at(1, make_transfer(0, 3, WRITE, 2, 0x300, 5));
        sc_start(10, SC_NS);
        rig.dump();
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(section(r.out, "log"),
              "Commmunication  Profile: Platform Architecture: 0\n"
              "\n      1 ns  GRANT            WR    0x00000300   posID=(0,2,3)   resID=(1,1,0) "
              "\n      4 ns  LINK RELEASED       WR              posID=(0,2,3)   resID=(1,1,0) "
              "\n      4 ns  GRANT            WR    0x00000300   posID=(0,3,3)   resID=(1,2,1) "
              "\n      6 ns  LINK RELEASED       WR              posID=(0,3,3)   resID=(1,2,1) ");
    EXPECT_EQ(section(r.out, "cont"),
              "Commmunication  Profile: Platform Architecture: 0\nTime\tContention no.\tPath\tXpos\tYpos\n"
              "1\tGRANT\t1\tFORWARD\t1\t0\n"
              "4\tFREE\t0\tFORWARD\t1\t0\n"
              "4\tGRANT\t1\tFORWARD\t2\t1\n"
              "6\tFREE\t0\tFORWARD\t2\t1\n");
    EXPECT_EQ(section(r.out, "ni"), "4 ns RUN to=3 from=0 now=3 type=1 thread=5 CSL=2 units=2\n");
    EXPECT_EQ(section(r.out, "count"), "0");
}

// Contention on a shared link. A (0->2, 4 words) holds link (1,0) from edge
// 1. At edge 2 B (0->3, 3 words) finds it held and takes the Y link (0,1)
// instead; C (0->2, 2 words) has no other way and is refused (count 2, BUSY
// row 1), with no pause notice. At edge 6 (= 2 + 4) A's release hands the
// link to C (resume, delivery); B expires in the same pass (3 + 3 = 6) and
// gets its next hop (1,2). C: 6 + 2 = 8; B: 6 + 3 = 9. The summary of
// initialize shows C's refusal at forward cell (1, 0).
TEST(SoCCommAllocMesh, RefusalOnSharedLinkHandOverAndGridSummary)
{
    ChildResult r = run_child([] {
        mesh_rig rig(4, 2);
        rig.drv.at(1, make_transfer(0, 2, WRITE, 4, 0xa0, 0));
        rig.drv.at(2, make_transfer(0, 3, WRITE, 3, 0xb0, 1));
        rig.drv.at(2, make_transfer(0, 2, WRITE, 2, 0xc0, 2));
        sc_start(12, SC_NS);
        rig.dump();
        rig.cont.str("");
        rig.log.str("");
        rig.mesh.initialize(1);
        std::cout << "<<summary>>" << rig.cont.str() << "<<end>><<log1>>" << rig.log.str()
                  << "<<end>><<count1>>" << rig.mesh.get_refuse_count() << " "
                  << rig.mesh.contention_matrix[1][1][0] << "<<end>>";
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(section(r.out, "log"),
              "Commmunication  Profile: Platform Architecture: 0\n"
              "\n      1 ns  GRANT            WR    0x000000a0   posID=(0,2,2)   resID=(1,1,0) "
              "\n      2 ns  GRANT            WR    0x000000b0   posID=(0,1,3)   resID=(1,0,1) "
              "\n      2 ns  ***REFUSE*** 1   WR    0x000000c0   posID=(0,2,2)   resID=(1,1,0) "
              "\n      6 ns  LINK RELEASED       WR              posID=(0,2,2)   resID=(1,1,0) "
              "\n      6 ns  SCHD RELEASE     WR    0x000000c0   posID=(0,2,2)"
              "\n      6 ns  LINK RELEASED       WR              posID=(0,1,3)   resID=(1,0,1) "
              "\n      6 ns  GRANT            WR    0x000000b0   posID=(0,3,3)   resID=(1,1,2) "
              "\n      8 ns  LINK RELEASED       WR              posID=(0,2,2)   resID=(1,1,0) "
              "\n      9 ns  LINK RELEASED       WR              posID=(0,3,3)   resID=(1,1,2) ");
    EXPECT_EQ(section(r.out, "cont"),
              "Commmunication  Profile: Platform Architecture: 0\nTime\tContention no.\tPath\tXpos\tYpos\n"
              "1\tGRANT\t1\tFORWARD\t1\t0\n"
              "2\tGRANT\t1\tFORWARD\t0\t1\n"
              "2\tBUSY\t1\tFORWARD\t1\t0\n"
              "6\tFREE\t1\tFORWARD\t1\t0\n"
              "6\tFREE\t0\tFORWARD\t0\t1\n"
              "6\tGRANT\t1\tFORWARD\t1\t2\n"
              "8\tFREE\t0\tFORWARD\t1\t0\n"
              "9\tFREE\t0\tFORWARD\t1\t2\n");
    EXPECT_EQ(section(r.out, "ni"),
              "1 ns RUN to=2 from=0 now=2 type=1 thread=0 CSL=4 units=4\n"
              "6 ns RESUME to=0 type=1 thread=2\n"
              "6 ns RUN to=2 from=0 now=2 type=1 thread=2 CSL=2 units=2\n"
              "6 ns RUN to=3 from=0 now=3 type=1 thread=1 CSL=3 units=3\n");
    EXPECT_EQ(section(r.out, "count"), "1");
    EXPECT_EQ(section(r.out, "summary"),
              "\nMesh grid contention summary for FOWARD path"
              "\n0\t0\t0\t\n1\t0\t0\t\n0\t0\t0\t"
              "\n\nMesh grid contention summary for RETURN path"
              "\n0\t0\t0\t\n0\t0\t0\t\n0\t0\t0\t"
              "\n\n\nPlatform Architecture: 1\nTime\tContention no.\tPath\tXpos\tYpos\n");
    EXPECT_EQ(section(r.out, "log1"), "\n\nPlatform Architecture: 1\n");
    EXPECT_EQ(section(r.out, "count1"), "0 0");
}

// A later hop meets a busy link: one expiry both releases a link (handing
// it to its waiter) and refuses the next hop. A (0->3, 2 words) holds X link
// (1,0) from edge 1; B (2->3, 6 words) holds Y link (2,1) from edge 1 and is
// delivered at once; C (0->2, 2 words) is refused on (1,0) at edge 2. At
// edge 4 (= 2 + 2) A's expiry frees (1,0) for C (FREE row 1, hand-over,
// resume, delivery) and A's Y hop finds (2,1) held: refusal 2, BUSY row 1,
// no pause notice. C: 4 + 2 = 6. At edge 8 (= 2 + 6) B's release hands
// (2,1) to A, which is delivered then and released at 8 + 2 = 10. The grid
// counts one refusal at each of the forward cells (1,0) and (2,1).
TEST(SoCCommAllocMesh, LaterHopRefusedInTheCallThatReleasesTheFirst)
{
    ChildResult r = run_child([] {
        mesh_rig rig(4, 2);
        rig.drv.at(1, make_transfer(0, 3, WRITE, 2, 0xa0, 0));
        rig.drv.at(1, make_transfer(2, 3, WRITE, 6, 0xb0, 1));
        rig.drv.at(2, make_transfer(0, 2, WRITE, 2, 0xc0, 2));
        sc_start(12, SC_NS);
        rig.dump();
        rig.cont.str("");
        rig.mesh.initialize(1);
        std::cout << "<<summary>>" << rig.cont.str() << "<<end>>";
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(section(r.out, "log"),
              "Commmunication  Profile: Platform Architecture: 0\n"
              "\n      1 ns  GRANT            WR    0x000000a0   posID=(0,2,3)   resID=(1,1,0) "
              "\n      1 ns  GRANT            WR    0x000000b0   posID=(2,3,3)   resID=(1,2,1) "
              "\n      2 ns  ***REFUSE*** 1   WR    0x000000c0   posID=(0,2,2)   resID=(1,1,0) "
              "\n      4 ns  LINK RELEASED       WR              posID=(0,2,3)   resID=(1,1,0) "
              "\n      4 ns  SCHD RELEASE     WR    0x000000c0   posID=(0,2,2)"
              "\n      4 ns  ***REFUSE*** 2   WR    0x000000a0   posID=(0,3,3)   resID=(1,2,1) "
              "\n      6 ns  LINK RELEASED       WR              posID=(0,2,2)   resID=(1,1,0) "
              "\n      8 ns  LINK RELEASED       WR              posID=(2,3,3)   resID=(1,2,1) "
              "\n      8 ns  SCHD RELEASE     WR    0x000000a0   posID=(0,3,3)"
              "\n     10 ns  LINK RELEASED       WR              posID=(0,3,3)   resID=(1,2,1) ");
    EXPECT_EQ(section(r.out, "cont"),
              "Commmunication  Profile: Platform Architecture: 0\nTime\tContention no.\tPath\tXpos\tYpos\n"
              "1\tGRANT\t1\tFORWARD\t1\t0\n"
              "1\tGRANT\t1\tFORWARD\t2\t1\n"
              "2\tBUSY\t1\tFORWARD\t1\t0\n"
              "4\tFREE\t1\tFORWARD\t1\t0\n"
              "4\tBUSY\t1\tFORWARD\t2\t1\n"
              "6\tFREE\t0\tFORWARD\t1\t0\n"
              "8\tFREE\t1\tFORWARD\t2\t1\n"
              "10\tFREE\t0\tFORWARD\t2\t1\n");
    EXPECT_EQ(section(r.out, "ni"),
              "1 ns RUN to=3 from=2 now=3 type=1 thread=1 CSL=6 units=6\n"
              "4 ns RESUME to=0 type=1 thread=2\n"
              "4 ns RUN to=2 from=0 now=2 type=1 thread=2 CSL=2 units=2\n"
              "8 ns RESUME to=0 type=1 thread=0\n"
              "8 ns RUN to=3 from=0 now=3 type=1 thread=0 CSL=2 units=2\n");
    EXPECT_EQ(section(r.out, "count"), "2");
    EXPECT_EQ(section(r.out, "summary"),
              "\nMesh grid contention summary for FOWARD path"
              "\n0\t0\t0\t\n1\t0\t0\t\n0\t1\t0\t"
              "\n\nMesh grid contention summary for RETURN path"
              "\n0\t0\t0\t\n0\t0\t0\t\n0\t0\t0\t"
              "\n\n\nPlatform Architecture: 1\nTime\tContention no.\tPath\tXpos\tYpos\n");
}

// With screen output on, the mesh and the scheduler write every trace line
// to standard output too, byte for byte as to the log: a refusal on link
// (1, 0), the hand-over at its release, a response labelled "RESP", and a
// next hop granted inside the pass (1 word: released at 4 + 1 = 5).
TEST(SoCCommAllocMesh, ScreenDumpWritesTheLogLinesToStandardOutput)
{
    ChildResult r = run_child([] {
        mesh_rig rig(4, 2, true, true);
        rig.drv.at(1, make_transfer(0, 2, WRITE, 2, 0xa0, 0));
        rig.drv.at(2, make_transfer(1, 2, READ, 1, 0xb0, 1));
        rig.drv.at(2, make_transfer(0, 2, RESPONSE, 1, 0xc0, 2));
        sc_start(8, SC_NS);
        std::cout << "<<log>>" << rig.log.str() << "<<end>>";
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    const std::string header = "Commmunication  Profile: Platform Architecture: 0\n";
    const std::string screen = r.out.substr(0, r.out.find("<<log>>"));
    EXPECT_EQ(header + screen, section(r.out, "log"));
    EXPECT_EQ(screen,
              "\n      1 ns  GRANT            WR    0x000000a0   posID=(0,2,2)   resID=(1,1,0) "
              "\n      2 ns  GRANT            RD    0x000000b0   posID=(1,3,2)   resID=(1,1,2) "
              "\n      2 ns  ***REFUSE*** 1   RESP  0x000000c0   posID=(0,2,2)   resID=(1,1,0) "
              "\n      4 ns  LINK RELEASED       WR              posID=(0,2,2)   resID=(1,1,0) "
              "\n      4 ns  SCHD RELEASE     RESP  0x000000c0   posID=(0,2,2)"
              "\n      4 ns  LINK RELEASED       RD              posID=(1,3,2)   resID=(1,1,2) "
              "\n      4 ns  GRANT            RD    0x000000b0   posID=(1,2,2)   resID=(0,2,1) "
              "\n      5 ns  LINK RELEASED     RESP              posID=(0,2,2)   resID=(1,1,0) "
              "\n      5 ns  LINK RELEASED       RD              posID=(1,2,2)   resID=(0,2,1) ");
}

struct SummaryCase {
    const char* name;
    unsigned int pe_count, span;
    const char* forward_grid;     // the FOWARD block's rows
};

class SoCCommAllocMeshSummary : public ::testing::TestWithParam<SummaryCase> {};

// The summary covers whole rows only: 2 x (PEcount / span) - 1 grid rows of
// 2 x span - 1 cells; a platform smaller than one row prints no rows.
TEST_P(SoCCommAllocMeshSummary, CoversWholeRowsOnly)
{
    const SummaryCase c = GetParam();
    ChildResult r = run_child([c] {
        mesh_rig rig(c.pe_count, c.span);
        rig.mesh.contention_matrix[1][0][1] = 7;
        rig.cont.str("");
        rig.mesh.initialize(3);
        std::cout << rig.cont.str();
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    const std::string fwd = c.forward_grid;
    std::string ret;
    for (char ch : fwd)
        ret += ch == '7' ? '0' : ch;
    EXPECT_EQ(r.out, "\nMesh grid contention summary for FOWARD path" + fwd +
                         "\n\nMesh grid contention summary for RETURN path" + ret +
                         "\n\n\nPlatform Architecture: 3\nTime\tContention no.\tPath\tXpos\tYpos\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoCCommAllocMeshSummary,
    ::testing::Values(SummaryCase{ "FiveNodesSpanTwo", 5, 2, "\n0\t7\t0\t\n0\t0\t0\t\n0\t0\t0\t" },
                      SummaryCase{ "FewerNodesThanSpan", 3, 4, "" },
                      SummaryCase{ "OneNodeOneColumn", 1, 1, "\n0\t" },
                      SummaryCase{ "OneRowOfThree", 3, 3, "\n0\t7\t0\t0\t0\t" }),
    [](const ::testing::TestParamInfo<SummaryCase>& i) { return std::string(i.param.name); });

// Without a contention file initialize writes no summary, but still clears
// the link table, the refusal grid and the refusal count.
TEST(SoCCommAllocMesh, InitializeWithoutContentionFileClearsState)
{
    ChildResult r = run_child([] {
        mesh_rig rig(4, 2, false);
        rig.mesh.link_matrix[1][1][0] = 1;
        rig.mesh.comm_allocate(make_transfer(0, 2, WRITE, 2, 0x10));
        rig.mesh.contention_matrix[0][2][1] = 4;
        std::cout << rig.mesh.get_refuse_count() << " ";
        rig.mesh.initialize(1);
        rig.sched.initialize();
        std::cout << rig.mesh.get_refuse_count() << " " << rig.mesh.link_matrix[1][1][0] << " "
                  << rig.mesh.contention_matrix[0][2][1];
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "1 0 0 0");
}

// A transfer to its own source is deleted at once: no trace, row or delivery.
TEST(SoCCommAllocMesh, TransferToOwnSourceIsDropped)
{
    ChildResult r = run_child([] {
        mesh_rig rig(4, 2);
        noc_message_type* msg = make_transfer(3, 3, WRITE, 2, 0x10);
        word_queue_type* addrQ = msg->addrQ;
        word_queue_type* dataQ = msg->dataQ;
        rig.mesh.comm_allocate(msg);
        addrQ->push_back(1);
        std::cout << "<<queues>>" << addrQ->size() << "<<end>>";
        delete addrQ;
        delete dataQ;
        rig.dump();
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(section(r.out, "queues"), "2");
    EXPECT_EQ(section(r.out, "log"), "Commmunication  Profile: Platform Architecture: 0\n");
    EXPECT_EQ(section(r.out, "cont"),
              "Commmunication  Profile: Platform Architecture: 0\nTime\tContention no.\tPath\tXpos\tYpos\n");
    EXPECT_EQ(section(r.out, "ni"), "");
}

struct MeshErrorCase {
    const char* name;
    unsigned int pe_count, span;
    int action;   // 0 request, 1 bad comm, 2 expiry of a free link, 3 initialize,
                  // 4 refusal without sched, 5 grant without buff, 6 release notice without sched,
                  // 7 request to a node past the mesh
    const char* text;
};

class SoCCommAllocMeshErrors : public ::testing::TestWithParam<MeshErrorCase> {};

// Every error prints its text and ends the program with status 1.
TEST_P(SoCCommAllocMeshErrors, PrintsTextAndExitsWithOne)
{
    const MeshErrorCase c = GetParam();
    ChildResult r = run_child([c] {
        mesh_rig rig(c.pe_count, c.span);
        rig.log.str("");
        rig.cont.str("");
        noc_message_type* a = make_transfer(0, 2, WRITE, 2, 0x10);
        switch (c.action) {
        case 1:
            a->comm = GRANTED;
            break;
        case 2:
            a->now = 2;
            a->resourceID[0] = 1;
            a->resourceID[1] = 1;
            break;
        case 3:
            rig.mesh.initialize(1);
            break;
        case 4:
            rig.mesh.sched = nullptr;
            rig.mesh.link_matrix[1][1][0] = 1;
            break;
        case 5:
            rig.mesh.buff = nullptr;
            break;
        case 6:
            rig.mesh.sched = nullptr;
            rig.mesh.link_matrix[1][1][0] = 2;
            a->now = 2;
            a->resourceID[0] = 1;
            a->resourceID[1] = 1;
            break;
        case 7:
            a->to = c.pe_count;
            break;
        default:
            break;
        }
        rig.mesh.comm_allocate(a);
        std::cout << "not reached";
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoCCommAllocMeshErrors,
    ::testing::Values(
        MeshErrorCase{ "SpanZero", 4, 0, 0,
                       "\n*** SoC_comm_alloc_mesh::allocate() : Span is zero. Make sure mesh span has been "
                       "set by calling SoC_comm_alloc::set_span() with a a non-zero value as argument." },
        MeshErrorCase{ "SpanZeroAtInitialize", 4, 0, 3,
                       "\n*** SoC_comm_alloc_mesh::initialize() : Span is zero. Make sure mesh span has been "
                       "set by calling SoC_comm_alloc::set_span() with a a non-zero value as argument." },
        MeshErrorCase{ "BadComm", 4, 2, 1,
                       "\n*** Error in SoC_comm_alloc_mesh::allocate(): Unknown comm received for (21)\n" },
        MeshErrorCase{ "ReleaseOfFreeLink", 4, 2, 2,
                       "\n*** Error in void SoC_comm_alloc_mesh::allocate(): Clearing an entry in the "
                       "link_matrix database, without having any reservation. Entry index is (1,1,0).   "
                       "(from,now,to) -> (0,2,2) 0 s" },
        MeshErrorCase{ "RefusalWithoutSched", 4, 2, 4,
                       "\n*** Error in SoC_comm_alloc_mesh::comm_allocate()@alloc_mesh: sched is a NULL "
                       "pointer (scheduler has not been connected).\n" },
        MeshErrorCase{ "GrantWithoutBuff", 4, 2, 5,
                       "\n*** Error in SoC_comm_alloc_mesh::comm_allocate()@alloc_mesh: buff is a NULL "
                       "pointer (CSL buffer has not been connected).\n" },
        MeshErrorCase{ "ReleaseNoticeWithoutSched", 4, 2, 6,
                       "\n*** Error in SoC_comm_alloc_mesh::send_release_message()@alloc_mesh: sched is a "
                       "NULL pointer (scheduler has not been connected).\n" },
        MeshErrorCase{ "NodePastTheMesh", 4, 2, 7,
                       "\n*** Error in SoC_comm_alloc_mesh::allocate(): Node out of range (from,now,to) -> "
                       "(0,0,4) on a mesh of 4 nodes.\n" },
        MeshErrorCase{ "SpanTooWide", 40, 33, 0,
                       "\n*** Error in SoC_comm_alloc_mesh::set_span()@alloc_mesh: A mesh of 40 nodes with "
                       "span 33 exceeds the largest grid of 32 x 32 nodes.\n" },
        MeshErrorCase{ "TooManyRows", 40, 1, 0,
                       "\n*** Error in SoC_comm_alloc_mesh::set_span()@alloc_mesh: A mesh of 40 nodes with "
                       "span 1 exceeds the largest grid of 32 x 32 nodes.\n" }),
    [](const ::testing::TestParamInfo<MeshErrorCase>& i) { return std::string(i.param.name); });

} // namespace
