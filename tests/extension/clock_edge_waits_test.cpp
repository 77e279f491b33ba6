// Threads that wait for rising edges through clock_edge_waits run, on every
// edge, in the order in which the kernel runs the same threads made with a
// static sensitivity to the clock: ports in the order of their creation, a
// port's threads from the last made to the first, and a thread that ends
// takes the first made thread of the list's end into its place.
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <systemc>

#include "extension/clock_edge_waits.h"
#include "support/child_run.h"
#include "sysc/kernel/sc_spawn.h"

namespace {

using namespace sc_core;

// `threads` clocked threads writing "<tag><module><thread>" on each edge;
// thread `ends` (if below `threads`) ends at its start. Static: sensitive to
// the clock; otherwise through clock_edge_waits.
struct Clocked : sc_module {
    sc_in<bool> clock;
    bool statically;
    std::string tag;
    unsigned ends;
    std::ostringstream* out;
    std::vector<unsigned> slots;
    unsigned made = 0;

    SC_HAS_PROCESS(Clocked);
    Clocked(sc_module_name n, bool statically_, unsigned threads, unsigned ends_, std::ostringstream* out_)
        : sc_module(n), clock("clock"), statically(statically_), tag(statically_ ? "s" : "w"), ends(ends_),
          out(out_)
    {
        for (unsigned i = 0; i < threads; ++i) {
            sc_spawn_options o;
            if (statically)
                o.set_sensitivity(&clock.pos());
            sc_spawn([this, i] { run(i); }, sc_gen_unique_name("t"), &o);
            if (!statically)
                slots.push_back(clock_edge_waits::instance().add(clock));
        }
    }
    void edge(unsigned i)
    {
        if (statically)
            wait();
        else
            clock_edge_waits::instance().wait(slots[i]);
    }
    void run(unsigned i)
    {
        if (i == ends) {
            if (!statically)
                clock_edge_waits::instance().retire(slots[i]);
            return;
        }
        for (;;) {
            edge(i);
            *out << tag << name()[1] << i << " ";
        }
    }
};

// Four modules of 1, 3, 2 and 3 threads; the second and fourth each lose a
// thread at the start. Both groups print the same order on every edge.
TEST(ClockEdgeWaits, WakeInTheKernelsOrderOfStaticThreads)
{
    ChildResult r = run_child([] {
        sc_clock clk("Clk", 1, SC_NS, 0.5);
        std::ostringstream s, w;
        const unsigned threads[] = { 1, 3, 2, 3 };
        const unsigned ends[] = { 9, 0, 9, 1 };
        std::vector<Clocked*> mods;
        for (unsigned m = 0; m < 4; ++m) {
            mods.push_back(new Clocked(("a" + std::to_string(m)).c_str(), false, threads[m], ends[m], &w));
            mods.back()->clock(clk);
        }
        for (unsigned m = 0; m < 4; ++m) {
            mods.push_back(new Clocked(("b" + std::to_string(m)).c_str(), true, threads[m], ends[m], &s));
            mods.back()->clock(clk);
        }
        sc_start(2500, SC_PS);
        std::string waits = w.str(), statics = s.str();
        for (char& c : waits)
            if (c == 'w')
                c = 's';
        std::cout << (waits == statics ? "same " : "differ ") << statics << "| " << w.str();
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out.substr(0, 5), "same ") << r.out;
    // 7 threads a round, 3 rounds (edges 0, 1 and 2)
    EXPECT_EQ(r.out.substr(r.out.find('|') + 2).size(), 3u * 7u * 4u) << r.out;
}

} // namespace
