// The allocator against a recording scheduler.
#include <iostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <systemc>

#include "element_bench.h"
#include "fake_rtos.h"
#include "rtos/PI_alloc.h"
#include "rtos/monitor.h"
#include "support/child_run.h"

namespace {

message_type* resource_msg(uint32_t comm, uint32_t task, uint32_t resource, uint32_t period,
                           uint32_t priority)
{
    message_type* m = new message_type{};
    m->messageID = RESOURCE_INDICATION;
    m->snum = 2;
    m->tnum = make_pincode(task, 0);
    m->resourceID = resource;
    m->tper = period;
    m->priority = priority;
    m->comm = comm;
    m->text = comm == REQUEST ? "request" : "release";
    return m;
}

// "GRANTED 1,0 r7 T10 p10 granted"
std::string replies(const fake::Scheduler& s)
{
    std::ostringstream o;
    for (const message_type& m : s.got)
        o << fake::comm_name(m.comm) << " " << fake::who(m.tnum) << " r" << m.resourceID << " T"
          << m.tper << " p" << m.priority << " e" << m.snum << " " << m.text << ";";
    return o.str();
}

std::string entry(const PI_alloc& a, unsigned n)
{
    const resource& r = a.resourceDB[n];
    std::ostringstream o;
    o << "{" << r.resourceID << "," << r.status << "," << fake::who(r.taskID_of_holding_task) << ","
      << r.assigned_priority_of_holding_task << "," << r.inherited_priority_of_holding_task << "}";
    return o.str();
}

struct AllocBench {
    fake::Scheduler sched{ "sched" };
    PI_alloc alloc{ "PI_alloc", 2, nullptr };
    AllocBench() { alloc.connect_sched(&sched); }
};

// A free resource is granted with the requester's own priority and the
// entry records the requester.
TEST(PIAlloc, FreeResourceIsGranted)
{
    ChildResult r = run_child([] {
        AllocBench b;
        b.alloc.allocate(resource_msg(REQUEST, 1, 7, 10, 10));
        std::cout << replies(b.sched) << entry(b.alloc, 7);
    });
    EXPECT_EQ(r.out, "GRANTED 1,0 r7 T10 p10 e2 granted;{7,1,1,0,10,0}");
}

// Task 2 (period 5, priority 5) asks for resource 7 held by task 1
// (assigned 10): REFUSED for 2 carrying 10, then UPDATE for the holder
// carrying 2's priority 5 and 2's period 5; the entry notes 5 as inherited.
TEST(PIAlloc, TakenResourceIsRefusedAndTheHolderInherits)
{
    ChildResult r = run_child([] {
        AllocBench b;
        b.alloc.allocate(resource_msg(REQUEST, 1, 7, 10, 10));
        b.sched.got.clear();
        b.alloc.allocate(resource_msg(REQUEST, 2, 7, 5, 5));
        std::cout << replies(b.sched) << entry(b.alloc, 7);
    });
    EXPECT_EQ(r.out, "REFUSED 2,0 r7 T5 p10 e2 refused;UPDATE 1,0 r7 T5 p5 e2 Update Priority;"
                     "{7,1,1,0,10,5}");
}

// The holder asking again for its own resource is refused like anyone.
TEST(PIAlloc, HolderAskingAgainIsRefused)
{
    ChildResult r = run_child([] {
        AllocBench b;
        b.alloc.allocate(resource_msg(REQUEST, 1, 0, 10, 10));
        b.sched.got.clear();
        b.alloc.allocate(resource_msg(REQUEST, 1, 0, 10, 10));
        std::cout << replies(b.sched);
    });
    EXPECT_EQ(r.out, "REFUSED 1,0 r0 T10 p10 e2 refused;UPDATE 1,0 r0 T10 p10 e2 Update Priority;");
}

// A release gives the releaser its assigned priority back (10, after
// inheriting 5) and frees the entry; releasing a free resource sends
// priority 0 and leaves it free. The table keeps its numbers.
TEST(PIAlloc, ReleaseRestoresTheAssignedPriorityAndFrees)
{
    ChildResult r = run_child([] {
        AllocBench b;
        b.alloc.allocate(resource_msg(REQUEST, 1, 49, 10, 10));
        b.alloc.allocate(resource_msg(REQUEST, 2, 49, 5, 5));
        b.sched.got.clear();
        b.alloc.allocate(resource_msg(RELEASE, 1, 49, 10, 5));
        b.alloc.allocate(resource_msg(RELEASE, 3, 12, 30, 30));
        std::cout << replies(b.sched) << entry(b.alloc, 49) << entry(b.alloc, 12);
    });
    EXPECT_EQ(r.out, "UPDATE 1,0 r49 T10 p10 e2 Update Priority;UPDATE 3,0 r12 T30 p0 e2 Update Priority;"
                     "{49,0,0,0,0,0}{12,0,0,0,0,0}");
}

struct ErrorCase {
    const char* name;
    bool connected;
    uint32_t comm;
    uint32_t resource;
    const char* expected;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class PIAllocError : public ::testing::TestWithParam<ErrorCase> {};

// The monitor's resource line is written before any check.
TEST_P(PIAllocError, EndsWithTheTextAndStatusOne)
{
    const ErrorCase c = GetParam();
    ChildResult r = run_child([&c] {
        monitor mon(2, true, nullptr);
        fake::Scheduler sched("sched");
        PI_alloc alloc("PI_alloc", 2, &mon);
        if (c.connected)
            alloc.connect_sched(&sched);
        alloc.allocate(resource_msg(c.comm, 1, c.resource, 10, 10));
        std::cout << "[survived]";
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PIAllocError,
    ::testing::Values(
        ErrorCase{ "no_scheduler", false, REQUEST, 3,
                   "\n       0 s     PE#2: task(1,0) (request resource# 3)-> allocator "
                   "\n*** Error in PI_alloc::allocate() : sched is a NULL pointer. This means that"
                   " the scheduler module has not been connected.\n" },
        ErrorCase{ "unknown_comm", true, GRANTED, 3,
                   "\n       0 s     PE#2: task(1,0) (release resource# 3)-> allocator "
                   "\n*** Error in PI_alloc::updateResourceDatabase() in  PE#2 Unknown comm-type"
                   " (21). Simultaion will be terminated.\n" },
        // The table has 50 entries: resource 50 is past its end.
        ErrorCase{ "resource_50", true, REQUEST, 50,
                   "\n       0 s     PE#2: task(1,0) (request resource# 50)-> allocator "
                   "\n*** Error in PI_alloc::allocate() in PE#2 Resource number (50) is out of"
                   " range. Number of resources is 50.\n" }),
    [](const ::testing::TestParamInfo<ErrorCase>& i) { return std::string(i.param.name); });

// On the bench under RM: L (period 50, 10 cycles) asks for resource 0 after
// 1 running cycle and holds it 6; H (period 10, offset 3, 6 cycles) asks for
// it after 1. L's request on edge 2 is granted; H preempts L on edge 3 and
// asks on edge 5: refused, H is paused at L's assigned 50 and L resumes,
// inheriting H's 10. L releases on edge 10 (back to 50), ends on 12 (10
// cycles + 2 preempted edges), H resumes and ends on 16 (2 cycles before the
// refusal, 4 after), having missed its deadline edge 13. H's own release on
// edge 14 frees a resource it never got (priority 0).
TEST(PIAllocBench, RequestGrantRefusalInheritanceAndRelease)
{
    ChildResult r = run_child([] {
        bench::Element e(2, { { 0, 1, 50, 50, 10, 0 }, { 1, 1, 10, 10, 6, 3 } }, {}, false, true);
        e.task(0, 1)->new_resource_requirement(0, 1, 6);
        e.task(1, 1)->new_resource_requirement(0, 1, 2);
        sc_core::sc_start(7500, sc_core::SC_PS);
        std::cout << "[" << e.active().tk.tnum << " p" << e.active().tk.priority << " "
                  << entry(*e.alloc, 0) << "]";
        sc_core::sc_start(3, sc_core::SC_NS);
        std::cout << "[" << e.active().tk.tnum << " p" << e.active().tk.priority << " "
                  << entry(*e.alloc, 0) << "]";
        sc_core::sc_start(6, sc_core::SC_NS);
        std::cout << e.app_log.str() << "|" << e.pe_log.str();
    });
    EXPECT_EQ(r.exit_code, 0);
    size_t end = r.out.find('\n'); // the container's mapping line
    EXPECT_EQ(r.out.substr(end + 1),
              "[16 p10 {0,1,1,0,50,10}][16 p50 {0,0,0,0,0,0}]"
              "\nApplication Profile \n\nPlatform Architecture: 0\n"
              "\n     12 ns     Task graph app0 (AppID 0) completed."
              "\n     13 ns (!) Task(1,1) has missed its deadline"
              "\n     16 ns     Task graph app1 (AppID 1) completed.|"
              "\n       0 s     PE#0: task(1,0) (ready) -> scheduler "
              "\n       0 s           synchronizer: READY from task(1,0) received."
              "\n\t\t                   all dependencies resolved"
              "\n       0 s     PE#0: scheduler (run) -> task(1,0)"
              "\n      2 ns     PE#0: task(1,0) (request resource# 0)-> allocator "
              "\n      2 ns\t     allocator (granted)-> scheduler"
              "\n      3 ns     PE#0: task(1,1) (ready) -> scheduler "
              "\n      3 ns           synchronizer: READY from task(1,1) received."
              "\n\t\t                   all dependencies resolved"
              "\n      3 ns     PE#0: scheduler (preempt) -> task(1,0)"
              "\n      3 ns     PE#0: scheduler (run) -> task(1,1)"
              "\n      5 ns     PE#0: task(1,1) (request resource# 0)-> allocator "
              "\n      5 ns\t     allocator (refused)-> scheduler"
              "\n      5 ns     PE#0: scheduler (preempt) -> task(1,1)"
              "\n      5 ns     PE#0: scheduler (resume) -> task(1,0)"
              "\n      5 ns\t     allocator (Update Priority)-> scheduler"
              "\n     10 ns     PE#0: task(1,0) (release resource# 0)-> allocator "
              "\n     10 ns\t     allocator (Update Priority)-> scheduler"
              "\n"
              "\n     12 ns     PE#0: task(1,0) (finished) -> scheduler "
              "\n     12 ns     PE#0: scheduler (resume) -> task(1,1)"
              "\n     14 ns     PE#0: task(1,1) (release resource# 0)-> allocator "
              "\n     14 ns\t     allocator (Update Priority)-> scheduler"
              "\n"
              "\n     16 ns     PE#0: task(1,1) (finished) -> scheduler ");
}

} // namespace
