#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ocp_test_bench.h"
#include "support/child_run.h"

using namespace sc_core;

namespace {

// Writes of several threads from A's driver arrive at B's driver with the same
// addresses and words, in order. A RUN handed at edge e is served from e+1; a
// word's request starts every second edge (the slave reads it one edge later
// and its accept is seen one edge after that), so n words end with FINISHED
// at e + 1 + 2n; the slave announces a burst at its first word, e + 2.
TEST(OcpTransfer, WriteBurstsArriveInOrderForSeveralThreads)
{
    ChildResult r = run_child([] {
        ocp_bench b(good_params());
        b.DA.runs.push_back(test_driver::make_write(0, 5, 0x1000, 100));
        b.DA.runs.push_back(test_driver::make_write(2, 3, 0x2000, 200));
        b.DA.runs.push_back(test_driver::make_write(1, 1, 0x3000, 300));
        b.DA.runs.push_back(test_driver::make_write(2, 2, 0x4000, 400));
        sc_start(100, SC_NS);
        std::ostringstream s;
        for (unsigned t = 0; t < 3; ++t) {
            s << "t" << t << ":";
            for (auto& w : b.DB.writes[t])
                s << " " << std::hex << w.first << "=" << std::dec << w.second;
            s << "\n";
        }
        for (auto& n : b.DA.of(FINISHED, WRITE))
            s << "F" << n.thread << "@" << n.edge << " ";
        s << "\n";
        for (auto& n : b.DB.of(READY, WRITE_DATA_READY))
            s << "R" << n.thread << "x" << n.units << "@" << n.edge << " ";
        std::cout << s.str();
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "t0: 1000=100 1004=101 1008=102 100c=103 1010=104\n"
                     "t1: 3000=300\n"
                     "t2: 2000=200 2004=201 2008=202 4000=400 4004=401\n"
                     "F0@12 F2@20 F1@24 F2@30 \n"
                     "R0x5@3 R2x3@15 R1x1@23 R2x2@27 ");
}

} // namespace
