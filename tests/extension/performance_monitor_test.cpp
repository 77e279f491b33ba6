#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <systemc>

#include "extension/performance_monitor.h"
#include "support/child_run.h"

namespace {

using sc_core::SC_NS;
using sc_core::sc_time;

// Calls `act(edge)` on every rising edge, in the delta right after it, as a
// task's state machine would.
class edge_driver : public sc_core::sc_module {
public:
    sc_core::sc_in<bool> clock;
    std::function<void(unsigned)> act;
    unsigned edge = 0;
    SC_HAS_PROCESS(edge_driver);
    edge_driver(sc_core::sc_module_name n, std::function<void(unsigned)> a)
        : sc_core::sc_module(n), clock("clock"), act(std::move(a))
    {
        SC_METHOD(step);
        sensitive << clock.pos();
        dont_initialize();
    }
    void step() { act(edge++); }
};

// Calls `act(edge)` one delta cycle after the processes triggered by each
// rising edge, as a process woken by such a process would.
class late_driver : public sc_core::sc_module {
public:
    sc_core::sc_in<bool> clock;
    std::function<void(unsigned)> act;
    unsigned edge = 0;
    bool second = false;
    SC_HAS_PROCESS(late_driver);
    late_driver(sc_core::sc_module_name n, std::function<void(unsigned)> a)
        : sc_core::sc_module(n), clock("clock"), act(std::move(a))
    {
        SC_METHOD(step);
        sensitive << clock.pos();
        dont_initialize();
    }
    void step()
    {
        if (!second) {
            second = true;
            sc_core::next_trigger(sc_core::SC_ZERO_TIME);
            return;
        }
        second = false;
        act(edge++);
    }
};

struct Bench {
    sc_core::sc_clock clk{ "Clk", 1, SC_NS, 0.5 };
    performance_monitor pm;
    edge_driver drv;
    Bench(unsigned pes, std::function<void(unsigned)> act, std::ostream* log = nullptr,
          std::ostream* mem = nullptr)
        : pm("performance_monitor", pes, 2, log, mem), drv("drv", std::move(act))
    {
        pm.clock(clk);
        drv.clock(clk);
    }
};

// Element 1 busy from edge 0 until edge 250 of a 1000 ns run: 250 busy
// edges, 250 / 1000 * 100 = 25; element 0 never busy: "NA". Every line ends
// with a tab before its line end.
TEST(PerformanceMonitor, UtilisationRow)
{
    ChildResult r = run_child([] {
        std::ostringstream log;
        Bench b(2, [&b](unsigned e) {
            if (e == 0)
                b.pm.pe_busy(1);
            if (e == 250)
                b.pm.pe_idle(1);
        });
        b.pm.set_logFile(&log);
        sc_core::sc_start(1000, SC_NS);
        b.pm.pe_utilization_summary(1, 1000, &log);
        std::cout << log.str();
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "PE Utilization:\nProfile\tPEU#0\tPEU#1\t\n0\tNA\t25\t\n");
}

// A log without a position, as a pipe or a FIFO: tellp() gives -1.
class unpositioned_log : public std::streambuf {
public:
    std::string text;

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            text.push_back(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        text.append(s, static_cast<std::size_t>(n));
        return n;
    }
};

// param: the log has a position (a string stream) or none (a pipe)
class UtilisationTableLines : public ::testing::TestWithParam<bool> {};

// Trace lines in the element log begin with a line end and have none of
// their own: a utilisation row after them starts a line of its own, a row
// right after the header or the previous row does not, and the header at
// the start of the log has no empty line before it, whether or not the log
// has a position.
TEST_P(UtilisationTableLines, RowsStartALineAfterTraceLines)
{
    const bool positioned = GetParam();
    ChildResult r = run_child([positioned] {
        std::ostringstream file;
        unpositioned_log pipe;
        std::ostream piped(&pipe);
        std::ostream& log = positioned ? static_cast<std::ostream&>(file) : piped;
        Bench b(1, [](unsigned) {});
        b.pm.set_logFile(&log);
        log << "\n       0 s     PE#0: scheduler (run) -> task(1,0)";
        sc_core::sc_start(10, SC_NS);
        b.pm.pe_utilization_summary(1, 10, &log);
        b.pm.pe_utilization_summary(1, 10, &log);
        log << "\n      12 ns     PE#0: task(1,0) (ready) -> scheduler ";
        b.pm.pe_utilization_summary(1, 10, &log);
        std::cout << (positioned ? file.str() : pipe.text);
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "PE Utilization:\nProfile\tPEU#0\t\n"
                     "\n       0 s     PE#0: scheduler (run) -> task(1,0)\n0\tNA\t\n0\tNA\t\n"
                     "\n      12 ns     PE#0: task(1,0) (ready) -> scheduler \n0\tNA\t\n");
}

INSTANTIATE_TEST_SUITE_P(Logs, UtilisationTableLines, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "Positioned" : "Unpositioned");
                         });

// The sample sees the flag left by the last call of an edge: busy and idle
// again within edge 1 counts nothing there; busy on edges 2 only: 1 edge of
// 3 ns, 33.3333 in default notation (six significant digits). A header
// written by the constructor titles columns "PE#".
TEST(PerformanceMonitor, LastCallOfAnEdgeCounts)
{
    ChildResult r = run_child([] {
        std::ostringstream log;
        Bench b(1, [&b](unsigned e) {
            if (e == 1) {
                b.pm.pe_busy(0);
                b.pm.pe_idle(0);
            }
            if (e == 2)
                b.pm.pe_busy(0);
            if (e == 3)
                b.pm.pe_idle(0);
        }, &log);
        sc_core::sc_start(3.5, SC_NS);
        b.pm.pe_utilization_summary(1, 3, &log);
        std::cout << log.str();
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "PE Utilization:\nProfile\tPE#0\t\n0\t33.3333\t\n");
}

// The sample waits two delta cycles after the edge: an element marked busy
// one delta after the edge's own processes is counted on that very edge
// (edge 2 of a run that stops after edge 2: 1 busy edge, not 0).
TEST(PerformanceMonitor, SampleSeesTheDeltaAfterTheEdge)
{
    ChildResult r = run_child([] {
        std::ostringstream log;
        sc_core::sc_clock clk("Clk", 1, SC_NS, 0.5);
        performance_monitor pm("performance_monitor", 1, 1, &log, nullptr);
        late_driver drv("drv", [&pm](unsigned e) {
            if (e == 2)
                pm.pe_busy(0);
        });
        pm.clock(clk);
        drv.clock(clk);
        sc_core::sc_start(2.5, SC_NS);
        pm.update_counts();
        std::cout << "busy=" << pm.pe_DB[0].count;
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "busy=1");
}

// Without an element log nothing is counted, and a summary without a file
// writes nothing; the I/O-task state is counted all the same (state 4 from
// edge 0 to edge 3: 3 edges).
TEST(PerformanceMonitor, NothingCountedWithoutLog)
{
    ChildResult r = run_child([] {
        Bench b(1, [&b](unsigned e) {
            if (e == 0) {
                b.pm.pe_busy(0);
                b.pm.iotask_state(4, 0);
            }
            if (e == 3)
                b.pm.iotask_state(0, 0);
        });
        sc_core::sc_start(10, SC_NS);
        b.pm.pe_utilization_summary(1, 10, nullptr);
        b.pm.update_counts();
        std::cout << "busy=" << b.pm.pe_DB[0].count << " io4=" << b.pm.iotask_DB[0].count[4]
                  << " io0=" << b.pm.iotask_DB[0].count[0];
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "busy=0 io4=3 io0=0");
}

// Memory profile: the first row at time 0 shows the program memory filled
// before the run; a change 1 ns after the last row writes only the new row;
// a change 4 ns later writes the old values first, both rows at time 5.
// The next iteration's profile starts again at 0 with cleared previous
// values and its own iteration number.
TEST(PerformanceMonitor, MemoryProfileSteps)
{
    ChildResult r = run_child([] {
        std::ostringstream mem, mem2;
        Bench b(2, [&b](unsigned e) {
            if (e == 1)
                b.pm.update_data_memory(1, 8, 1);
            if (e == 5)
                b.pm.update_data_memory(0, 8, 1);
        });
        b.pm.update_prg_memory(2, 0, 0);
        b.pm.update_prg_memory(1, 100, 0);
        b.pm.set_memFile(&mem);
        sc_core::sc_start(11, SC_NS);
        b.pm.initialize(1);
        b.pm.set_offset_time(sc_core::sc_time_stamp());
        b.pm.update_data_memory(2, 0, 0);
        b.pm.update_data_memory(2, 0, 1);
        b.pm.set_memFile(&mem2);
        sc_core::sc_start(3, SC_NS);
        std::cout << mem.str() << "--\n" << mem2.str();
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out,
              "Memory Profile: Platform Architecture 0\n\n"
              "Time\tPE#0PM\tPE#0DM\tPE#0TM\tPE#1PM\tPE#1DM\tPE#1TM\n"
              "0\t100\t0\t100\t0\t0\t0\n"
              "1\t100\t0\t100\t0\t8\t8\n"
              "5\t100\t0\t100\t0\t8\t8\n"
              "5\t100\t0\t100\t0\t0\t0\n"
              "--\n"
              "Memory Profile: Platform Architecture 1\n\n"
              "Time\tPE#0PM\tPE#0DM\tPE#0TM\tPE#1PM\tPE#1DM\tPE#1TM\n"
              "0\t100\t0\t100\t0\t0\t0\n");
}

// The profile's time column is whole nanoseconds for every unit the kernel
// picks: 1 ms is 1000000, 1 s is 1000000000, and nothing is printed.
TEST(PerformanceMonitor, TimeColumnIsNanoseconds)
{
    ChildResult r = run_child([] {
        performance_monitor pm("performance_monitor", 1, 1, nullptr, nullptr);
        const sc_time times[] = { sc_core::SC_ZERO_TIME, sc_time(1500, SC_NS), sc_time(2, sc_core::SC_US),
                                  sc_time(1, sc_core::SC_MS), sc_time(1, sc_core::SC_SEC),
                                  sc_time(3, sc_core::SC_SEC), sc_time(12345678, SC_NS),
                                  sc_time(1234567500, sc_core::SC_PS), sc_time(1, sc_core::SC_PS) };
        for (const sc_time& t : times)
            std::cout << "[" << pm.fix_time_str(t) << "]";
    });
    EXPECT_EQ(r.exit_code, 0);
    // below the nanosecond (kernel resolution 1 ps) the fraction is exact,
    // never rounded to six digits or written in exponent notation
    EXPECT_EQ(r.out, "[0][1500][2000][1000000][1000000000][3000000000][12345678][1234567.5][0.001]");
}

// Deadline flags stay set until initialize; an application number at or
// above AppCount (2) writes the mismatch text and sets nothing.
TEST(PerformanceMonitor, DeadlineFlags)
{
    ChildResult r = run_child([] {
        performance_monitor pm("performance_monitor", 1, 2, nullptr, nullptr);
        pm.set_DeadlineMiss(1);
        std::cout << pm.get_DeadlineMiss(0) << pm.get_DeadlineMiss(1);
        pm.set_DeadlineMiss(2);
        std::cout << pm.get_DeadlineMiss(5);
        pm.initialize(1);
        std::cout << pm.get_DeadlineMiss(1);
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "01\n*** FATAL ERROR Application ID deadline update mismatch.\n"
                     "\n*** FATAL ERROR Application ID deadline update mismatch.\n00");
}

// Subtracting exactly the held amount leaves 0.
TEST(PerformanceMonitor, SubtractingAllLeavesZero)
{
    // in a child, as every test that builds a module: a kernel elaborates once
    ChildResult r = run_child([] {
        performance_monitor pm("performance_monitor", 2, 1, nullptr, nullptr);
        pm.update_data_memory(1, 8, 1);
        pm.update_data_memory(0, 8, 1);
        std::cout << pm.data_memory[1];
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "0");
}

struct ErrorCase {
    const char* name;
    std::function<void(performance_monitor&)> call;
    const char* expected;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class PerformanceMonitorError : public ::testing::TestWithParam<ErrorCase> {};

// Each error ends the program with status 1 after its text (2 elements).
TEST_P(PerformanceMonitorError, EndsWithText)
{
    const ErrorCase c = GetParam();
    ChildResult r = run_child([c] {
        performance_monitor pm("performance_monitor", 2, 1, nullptr, nullptr);
        pm.update_data_memory(1, 8, 1);
        c.call(pm);
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, PerformanceMonitorError,
    ::testing::Values(
        ErrorCase{ "PrgMemoryPe", [](performance_monitor& p) { p.update_prg_memory(1, 1, 2); },
                   "\n*** FATAL ERROR in void performance_monitor::update_prg_memory(): PE ID is out of range.\n" },
        ErrorCase{ "PrgMemoryOp", [](performance_monitor& p) { p.update_prg_memory(3, 1, 0); },
                   "\n*** FATAL ERROR in void performance_monitor::update_prg_memory(): Unknown operator (3).\n" },
        ErrorCase{ "DataMemoryPe", [](performance_monitor& p) { p.update_data_memory(1, 1, 2); },
                   "\n*** FATAL ERROR in void performance_monitor::update_data_memory(): PE ID is out of range.\n" },
        ErrorCase{ "DataMemoryOp", [](performance_monitor& p) { p.update_data_memory(7, 1, 0); },
                   "\n*** FATAL ERROR in void performance_monitor::update_data_memory(): Unknown operator (7).\n" },
        // element 1 holds 8 words; one word more than it holds
        ErrorCase{ "MemoryMismatch", [](performance_monitor& p) { p.update_data_memory(0, 9, 1); },
                   " Memory Mismatch in 1, 8, 9 !!\n" },
        ErrorCase{ "IotaskStatePe", [](performance_monitor& p) { p.iotask_state(1, 2); },
                   "\n*** FATAL ERROR in void performance_monitor::iotask_state(): PE ID is out of range.\n" },
        ErrorCase{ "IotaskStateUnknown", [](performance_monitor& p) { p.iotask_state(6, 0); },
                   "\n*** FATAL ERROR in void performance_monitor::iotask_state(): Unknown IO task state (6).\n" },
        ErrorCase{ "BusyPe", [](performance_monitor& p) { p.pe_busy(2); },
                   "\n*** FATAL ERROR in void performance_monitor::pe_busy(): PE ID is out of range.\n" },
        ErrorCase{ "IdlePe", [](performance_monitor& p) { p.pe_idle(9); },
                   "\n*** FATAL ERROR in void performance_monitor::pe_idle(): PE ID is out of range.\n" }),
    [](const ::testing::TestParamInfo<ErrorCase>& i) { return std::string(i.param.name); });

} // namespace
