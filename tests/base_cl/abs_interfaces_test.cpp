/*
 * Checks where a scheduler sends its messages, to the I/O driver or through an application to a
 * task, and how the abstract base modules react to a missing peer or an undefined operation. Small
 * concrete subclasses make those bases instantiable. A message is allocated by cmd(), passed on by
 * out(), and deleted by the receiver that counts it. Cases that print or end the program go
 * through run_child, which returns the exit status and the output to compare.
 */
#include <iostream>
#include <string>

#include <gtest/gtest.h>
#include <systemc>

#include "application/application.h"
#include "base_cl/abs_alloc.h"
#include "base_cl/abs_iodrv.h"
#include "base_cl/abs_sched.h"
#include "base_cl/abs_synch.h"
#include "base_cl/abs_task.h"
#include "support/child_run.h"

namespace {

class bare_sched : public abs_sched {
public:
    explicit bare_sched(sc_core::sc_module_name n) : abs_sched(n) {}
    void schedule(message_type* msg) override { delete msg; }
};

class bare_alloc : public abs_alloc {
public:
    explicit bare_alloc(sc_core::sc_module_name n) : abs_alloc(n) {}
    void allocate(message_type* msg) override { delete msg; }
};

class bare_synch : public abs_synch {
public:
    explicit bare_synch(sc_core::sc_module_name n) : abs_synch(n) {}
    void synchronize(message_type* msg) override { delete msg; }
    void initialize() override { taskID_list.clear(); }
};

// An I/O driver that supplies only io_command, like a network adapter;
// command(message_type*) is overridden when `records` is set.
class rec_iodrv : public abs_iodrv {
public:
    unsigned got = 0;
    explicit rec_iodrv(sc_core::sc_module_name n) : abs_iodrv(n) {}
    void io_command(io_message_type* msg) override { delete msg; }
};

// Unlike rec_iodrv, which leaves command(message_type*) to the base, this driver counts the
// message. Declaring one command overload hides the inherited ones, so the DriverNocCommand case
// casts to abs_iodrv& to reach the noc_message_type* version.
class io_task_like : public rec_iodrv {
public:
    explicit io_task_like(sc_core::sc_module_name n) : rec_iodrv(n) {}
    void command(message_type* msg) override
    {
        ++got;
        delete msg;
    }
};

class rec_task : public abs_task {
public:
    unsigned got = 0;
    explicit rec_task(sc_core::sc_module_name n) : abs_task(n) {}
    void initialize() override {}
    void command(message_type* msg) override
    {
        ++got;
        delete msg;
    }
    // Fixed at 0, the tnum that cmd(0) carries, so that message ends at this task.
    unsigned get_pincode() override { return 0; }
    void set_pe(unsigned) override {}
    unsigned get_pe() override { return 0; }
};

message_type* cmd(uint32_t tnum)
{
    message_type* m = new message_type{};
    m->messageID = SCHEDULER_COMMAND;
    m->tnum = tnum;
    m->comm = RUN;
    return m;
}

// The I/O task's pincode reaches the driver without a task container; any
// other pincode, 0 included, goes to the container and on to its task.
TEST(AbsSched, OutRoutesByPincode)
{
    ChildResult r = run_child([] {
        bare_sched s("sched");
        io_task_like io("io");
        s.connect_iodrv(&io);
        // Sent before connect_app, so it can arrive only if this path needs no container.
        s.out(cmd(IO_TASK_PINCODE));
        bare_synch sy("synch");
        bare_alloc al("alloc");
        rec_task t("t");
        std::deque<abs_task*> pool{ &t };
        application app(0, nullptr);
        app.connect_synch(&sy);
        app.connect_alloc(&al);
        app.map_tasks(&pool);
        s.connect_app(&app);
        s.out(cmd(0));
        // The counters are locals of the lambda, so they reach the assertions as text, after the
        // mapping line printed earlier in the same run.
        std::cout << "io=" << io.got << " task=" << t.got;
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "No.of tasks mapped to PE#0: 1. The (task, appID) are: (0, 0)\nio=1 task=1");
}

struct ErrorCase {
    const char* name;
    std::function<void()> body;
    const char* expected;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case name instead of
// the object's raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class AbsError : public ::testing::TestWithParam<ErrorCase> {};

// Missing peers and undefined default operations end the program with
// status 1 and name the module.
TEST_P(AbsError, EndsWithText)
{
    ChildResult r = run_child(GetParam().body);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, GetParam().expected);
}

// The out() errors carry a fixed text, while the other cases expect the name given to the
// constructor, such as PI_alloc. NoContainer sends 0x10 with no driver connected either, yet
// expects the app error: the driver is needed only for IO_TASK_PINCODE. The typed null pointers
// just select an overload.
INSTANTIATE_TEST_SUITE_P(
    Errors, AbsError,
    ::testing::Values(
        ErrorCase{ "NoIoDriver", [] { bare_sched s("sched"); s.out(cmd(IO_TASK_PINCODE)); },
                   "\n*** Error in abs_sched::out() : iodrv is a NULL pointer (io device driver not connected).\n" },
        ErrorCase{ "NoContainer", [] { bare_sched s("sched"); s.out(cmd(0x10)); },
                   "\n*** Error in abs_sched::out() : app is a NULL pointer (application module not connected).\n" },
        ErrorCase{ "AllocInitialize", [] { bare_alloc a("PI_alloc"); a.initialize(); },
                   "\n*** Error in PI_alloc: initialize() has not been defined.\n" },
        ErrorCase{ "SchedInitialize", [] { bare_sched s("RM_sched"); s.initialize(); },
                   "\n*** Error in RM_sched: initialize() has not been defined.\n" },
        ErrorCase{ "DriverCommand", [] { rec_iodrv d("adapter"); d.command(static_cast<message_type*>(nullptr)); },
                   "\n*** Error in adapter: command(message_type*) has not been defined.\n" },
        ErrorCase{ "DriverNocCommand", [] { io_task_like d("io_task"); static_cast<abs_iodrv&>(d).command(static_cast<noc_message_type*>(nullptr)); },
                   "\n*** Error in io_task: command(noc_message_type*) has not been defined.\n" }),
    [](const ::testing::TestParamInfo<ErrorCase>& i) { return std::string(i.param.name); });

// After disconnect a task has neither synchronizer nor allocator.
TEST(AbsTask, DisconnectEmptiesBothPeers)
{
    // Declared before the task, so both peers are destroyed after the task that points to them.
    bare_synch sy("synch");
    bare_alloc al("alloc");
    rec_task t("t");
    t.connect_synch(&sy);
    t.connect_alloc(&al);
    // Both peers were connected first, so the null pointers checked below come from this call and
    // not from the initial state.
    t.disconnect();
    EXPECT_EQ(t.synch, nullptr);
    EXPECT_EQ(t.alloc, nullptr);
}

} // namespace
