#include <deque>
#include <iostream>
#include <sstream>

#include <gtest/gtest.h>

#include "application/application.h"
#include "application/doubles.h"
#include "rtos/monitor.h"
#include "support/child_run.h"

namespace {

message_type* command_for(uint32_t tnum)
{
    message_type* m = new message_type{};
    m->messageID = SCHEDULER_COMMAND;
    m->tnum = tnum;
    m->comm = RUN;
    m->text = "run";
    return m;
}

struct Bench {
    stub_synch synch{ "synch" };
    stub_alloc alloc{ "alloc" };
    stub_task t10{ "t10", make_pincode(1, 0), 0 };
    stub_task t20{ "t20", make_pincode(2, 0), 0 };
    stub_task t11{ "t11", make_pincode(1, 1), 1 };   // on another element
    std::deque<abs_task*> pool{ &t10, &t11, &t20 };
};

// Tasks 1 and 2 of application 0 on element 0: count 2, entries back to
// back, the other element's task left alone; the synchronizer is reset
// first and then gets the pincodes in pool order.
TEST(Application, MapsOnlyThisElementsTasks)
{
    ChildResult r = run_child([] {
        Bench b;
        application app(0, nullptr);
        app.connect_synch(&b.synch);
        app.connect_alloc(&b.alloc);
        b.synch.push_taskID(0x99);   // left from an earlier iteration
        app.map_tasks(&b.pool);
        std::cout << "count=" << app.get_task_count() << " init=" << b.synch.initialize_calls
                  << " list=";
        for (unsigned p : b.synch.taskID_list)
            std::cout << std::hex << p << std::dec << ";";
        std::cout << " t10=" << (b.t10.synch == &b.synch && b.t10.alloc == &b.alloc)
                  << " t20=" << (b.t20.synch == &b.synch && b.t20.alloc == &b.alloc)
                  << " t11=" << (b.t11.synch != nullptr || b.t11.alloc != nullptr);
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "No.of tasks mapped to PE#0: 2. The (task, appID) are: (1, 0)(2, 0)\n"
                     "count=2 init=1 list=10;20; t10=1 t20=1 t11=0");
}

// A command reaches only the task it names, traced by the monitor first.
TEST(Application, DeliversCommandOnlyToTheNamedTask)
{
    Bench b;
    std::ostringstream log;
    monitor mon(0, false, &log);
    application app(0, &mon);
    app.connect_synch(&b.synch);
    app.connect_alloc(&b.alloc);
    std::cout.setstate(std::ios::failbit);   // the mapping line is not checked here
    app.map_tasks(&b.pool);
    std::cout.clear();
    app.command(command_for(make_pincode(2, 0)));
    EXPECT_TRUE(b.t10.commands.empty());
    ASSERT_EQ(b.t20.commands.size(), 1u);
    EXPECT_EQ(b.t20.commands[0].comm, RUN);
    EXPECT_TRUE(b.t11.commands.empty());
    EXPECT_EQ(log.str(), "\n       0 s     PE#0: scheduler (run) -> task(2,0)");
}

// No task for this element: the line with count 0 and no entries; later
// commands are dropped without an error.
TEST(Application, EmptyMappingDropsCommands)
{
    ChildResult r = run_child([] {
        Bench b;
        application app(3, nullptr);
        app.connect_synch(&b.synch);
        app.connect_alloc(&b.alloc);
        app.map_tasks(&b.pool);
        app.command(command_for(make_pincode(1, 0)));
        std::cout << "count=" << app.get_task_count() << " got=" << b.t10.commands.size();
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "No.of tasks mapped to PE#3: 0. The (task, appID) are: \n"
                     "count=0 got=0");
}

// End of an iteration: each task is reset and then disconnected, in mapping
// order; the count of the last mapping stays; commands are dropped then.
TEST(Application, InitializeResetsAndDisconnectsTasks)
{
    Bench b;
    application app(0, nullptr);
    app.connect_synch(&b.synch);
    app.connect_alloc(&b.alloc);
    std::cout.setstate(std::ios::failbit);
    app.map_tasks(&b.pool);
    std::cout.clear();
    double_log().clear();
    app.initialize();
    EXPECT_EQ(double_log(), (std::vector<std::string>{ "t10.initialize", "t20.initialize" }));
    EXPECT_EQ(b.t10.synch, nullptr);
    EXPECT_EQ(b.t10.alloc, nullptr);
    EXPECT_EQ(b.t20.synch, nullptr);
    EXPECT_EQ(app.get_task_count(), 2u);
    app.command(command_for(make_pincode(1, 0)));
    EXPECT_TRUE(b.t10.commands.empty());
    app.initialize();   // nothing mapped: nothing happens
    EXPECT_EQ(double_log().size(), 2u);
}

struct ErrorCase {
    const char* name;
    int what;   // 0 no synch, 1 no alloc, 2 unknown pincode, 3 one pincode twice
    const char* expected;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class ApplicationError : public ::testing::TestWithParam<ErrorCase> {};

// Each error ends the program with status 1 and its exact text. Two tasks
// with one pincode are refused at mapping: a command would otherwise reach
// both, and both would delete it.
TEST_P(ApplicationError, EndsWithText)
{
    const ErrorCase c = GetParam();
    ChildResult r = run_child([c] {
        Bench b;
        application app(4, nullptr);
        if (c.what != 0)
            app.connect_synch(&b.synch);
        if (c.what != 1)
            app.connect_alloc(&b.alloc);
        b.t10.set_pe(4);
        b.t20.set_pe(4);
        if (c.what == 3)
            b.t20.pincode = b.t10.pincode;
        app.map_tasks(&b.pool);
        if (c.what == 2)
            app.command(command_for(0x3a));
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ApplicationError,
    ::testing::Values(
        ErrorCase{ "NoSynch", 0, "\n*** Error in application::assign_tasks() in pe#4: synch is a NULL pointer.\n" },
        ErrorCase{ "NoAlloc", 1, "\n*** Error in application::assign_tasks() in pe#4: alloc is a NULL pointer.\n" },
        ErrorCase{ "UnknownPincode", 2,
                   "No.of tasks mapped to PE#4: 2. The (task, appID) are: (1, 0)(2, 0)\n"
                   "\n*** Error in application::command() in pe#4: Task pincode not found in task database.\n"
                   "Task pincode: 3a\nTask database pincode dump:\n10\n20\n" },
        ErrorCase{ "OnePincodeTwice", 3,
                   "No.of tasks mapped to PE#4: 2. The (task, appID) are: (1, 0)(1, 0)\n"
                   "\n*** Error in application::map_tasks() in pe#4: two tasks have the pincode 0x10 "
                   "(task 1, application 0); pincodes must be unique.\n" }),
    [](const ::testing::TestParamInfo<ErrorCase>& i) { return std::string(i.param.name); });

// A second mapping replaces the first database and the synchronizer's list.
TEST(Application, RemappingReplacesTheDatabase)
{
    Bench b;
    application app(0, nullptr);
    app.connect_synch(&b.synch);
    app.connect_alloc(&b.alloc);
    std::cout.setstate(std::ios::failbit);
    app.map_tasks(&b.pool);
    b.t10.set_pe(1);
    app.map_tasks(&b.pool);
    std::cout.clear();
    EXPECT_EQ(app.get_task_count(), 1u);
    EXPECT_EQ(b.synch.taskID_list, (std::vector<unsigned>{ make_pincode(2, 0) }));
    app.command(command_for(make_pincode(2, 0)));
    EXPECT_EQ(b.t20.commands.size(), 1u);
}

} // namespace
