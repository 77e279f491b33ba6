// Behaviour shared by RM_sched and EDF_sched, run against both, with test
// doubles for the tasks, the I/O task and the task container.
#include <iostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>
#include <systemc>

#include "fake_rtos.h"
#include "rtos/EDF_sched.h"
#include "rtos/RM_sched.h"
#include "support/child_run.h"

namespace {

using namespace sc_core;
using fake::finished;
using fake::ready;

void bind_clock(RM_sched&, sc_clock&) {}
void bind_clock(EDF_sched& s, sc_clock& c) { s.clock(c); }

// One element's scheduler with tasks 1 to 3 of application 0 and task 1 of
// application 2, elaborated and run to 0.5 ns (between two rising edges).
template <class S>
struct Bench {
    sc_clock clk{ "clk", 1, SC_NS };
    sc_signal<unsigned, SC_UNCHECKED_WRITERS> taskID{ "taskID" }, appID{ "appID" };
    application app{ 0, nullptr };
    fake::IoDriver io{ "io" };
    std::vector<fake::Task*> tasks;
    S sched;

    explicit Bench(unsigned context_switch = 0) : sched("sched", 0, context_switch, nullptr)
    {
        for (unsigned p : { make_pincode(1, 0), make_pincode(2, 0), make_pincode(3, 0),
                            make_pincode(1, 2) }) {
            tasks.push_back(new fake::Task(sc_gen_unique_name("task"), p));
            tasks.back()->clock(clk);
        }
        io.clock(clk);
        fake::fill_container(app, tasks);
        sched.taskID(taskID);
        sched.appID(appID);
        bind_clock(sched, clk);
        sched.connect_app(&app);
        sched.connect_iodrv(&io);
        sc_start(500, SC_PS);
    }
    // The state signals after the writes have taken effect.
    std::string signals()
    {
        sc_start(SC_ZERO_TIME);
        std::ostringstream s;
        s << "[" << taskID.read() << "," << appID.read() << "]";
        return s.str();
    }
};

template <class S>
class PrioSched : public ::testing::Test {};
typedef ::testing::Types<RM_sched, EDF_sched> Schedulers;
TYPED_TEST_SUITE(PrioSched, Schedulers);

// Periods and deadlines are equal below, so both schedulers give the same
// priorities and must take the same decisions.
std::string run(const std::function<void(std::ostream&)>& body)
{
    ChildResult r = run_child([&body] {
        std::ostringstream out;
        body(out);
        std::cout << out.str() << fake::log().str();
    });
    EXPECT_EQ(r.exit_code, 0) << r.out;
    return r.out;
}

// An idle element starts a READY task at once: RUN "run", priority 10, the
// context switch (2) in tper; the signals show task 1 of application 0 as 1,1.
TYPED_TEST(PrioSched, ReadyOnIdleElementRunsAtOnce)
{
    std::string out = run([](std::ostream& o) {
        Bench<TypeParam> b(2);
        b.sched.schedule(ready(1, 0, 10, 10));
        o << b.signals();
    });
    EXPECT_EQ(out, "[1,1]RUN(1,0 run p10 cs2)");
}

// Equal priority does not preempt; the finish of the running task starts the
// head at once, and the signals show the head, not the idle values.
TYPED_TEST(PrioSched, EqualPriorityWaitsAndRunsAtTheFinish)
{
    std::string out = run([](std::ostream& o) {
        Bench<TypeParam> b;
        b.sched.schedule(ready(1, 0, 10, 10));
        b.sched.schedule(ready(2, 0, 10, 10));
        fake::log() << "|";
        b.sched.schedule(finished(1, 0));
        o << b.signals();
    });
    EXPECT_EQ(out, "[2,1]RUN(1,0 run p10 cs0)|RUN(2,0 run p10 cs0)");
}

// A strictly more urgent task: PAUSE ("preempt") before its RUN; the paused
// task comes back with RESUME ("resume"), not RUN.
TYPED_TEST(PrioSched, PreemptionPausesFirstAndResumesLater)
{
    std::string out = run([](std::ostream& o) {
        Bench<TypeParam> b(1);
        b.sched.schedule(ready(1, 0, 20, 20));
        b.sched.schedule(ready(2, 0, 5, 5));
        o << b.signals();
        fake::log() << "|";
        b.sched.schedule(finished(2, 0));
        o << b.signals();
    });
    EXPECT_EQ(out, "[2,1][1,1]RUN(1,0 run p20 cs1)PAUSE(1,0 preempt p20 cs1)RUN(2,0 run p5 cs1)|"
                   "RESUME(1,0 resume p20 cs1)");
}

// A preempted task re-enters at the end of the list, after a waiting task of
// its own priority that came on an earlier edge: B (20, waiting since 0.5 ns)
// runs before A (20, preempted by C at 1.5 ns). EDF has aged both to 19.
TYPED_TEST(PrioSched, PreemptedTaskGoesAfterItsEquals)
{
    std::string out = run([](std::ostream&) {
        Bench<TypeParam> b;
        b.sched.schedule(ready(1, 0, 20, 20));
        b.sched.schedule(ready(2, 0, 20, 20));
        sc_start(1, SC_NS);
        b.sched.schedule(ready(3, 0, 5, 5));
        fake::log() << "|";
        b.sched.schedule(finished(3, 0));
        fake::log() << "|";
        b.sched.schedule(finished(2, 0));
    });
    const std::string p = std::is_same<TypeParam, EDF_sched>::value ? "p19" : "p20";
    EXPECT_EQ(out, "RUN(1,0 run p20 cs0)PAUSE(1,0 preempt " + p + " cs0)RUN(3,0 run p5 cs0)|"
                   "RUN(2,0 run " + p + " cs0)|RESUME(1,0 resume " + p + " cs0)");
}

// Equal priorities released on one instant (one edge) run by pincode,
// whichever call comes first: task 1 before task 2. When 2 came first it was
// started and has not run a cycle: 1 takes over (PAUSE, RUN) and 2 resumes
// after 1's finish; when 1 came first, 2 just waits.
TYPED_TEST(PrioSched, EqualReleasesOfOneInstantRunByPincode)
{
    for (bool two_first : { false, true }) {
        std::string out = run([two_first](std::ostream& o) {
            Bench<TypeParam> b;
            b.sched.schedule(ready(two_first ? 2 : 1, 0, 10, 10));
            b.sched.schedule(ready(two_first ? 1 : 2, 0, 10, 10));
            o << b.signals();
            fake::log() << "|";
            b.sched.schedule(finished(1, 0));
            o << b.signals();
        });
        EXPECT_EQ(out, two_first ? "[1,1][2,1]RUN(2,0 run p10 cs0)PAUSE(2,0 preempt p10 cs0)"
                                   "RUN(1,0 run p10 cs0)|RESUME(2,0 resume p10 cs0)"
                                 : "[1,1][2,1]RUN(1,0 run p10 cs0)|RUN(2,0 run p10 cs0)")
            << "task 2 first: " << two_first;
    }
}

// A task started on an earlier instant is not displaced by an equal release
// that sorts before it: 2 runs from 0.5 ns, 1 (equal: RM period 10, EDF
// deadline 9 against 2's aged 9) released at 1.5 ns waits for 2's finish.
TYPED_TEST(PrioSched, EqualReleaseOfALaterInstantWaits)
{
    std::string out = run([](std::ostream&) {
        Bench<TypeParam> b;
        b.sched.schedule(ready(2, 0, 10, 10));
        sc_start(1, SC_NS);
        b.sched.schedule(ready(1, 0, 10, 9));
        fake::log() << "|";
        b.sched.schedule(finished(2, 0));
    });
    const std::string p = std::is_same<TypeParam, EDF_sched>::value ? "p9" : "p10";
    EXPECT_EQ(out, "RUN(2,0 run p10 cs0)|RUN(1,0 run " + p + " cs0)");
}

// A task preempted on the instant on which an equal task is released: the
// two entries of that instant go by pincode whether the release (B, task 2)
// or the preempting release (C) comes first, so A (task 1) resumes before B
// runs. A runs from 0.5 ns; at 1.5 ns EDF has aged it to 19, B's deadline 19.
TYPED_TEST(PrioSched, PreemptedAndReleasedOnOneInstantGoByPincode)
{
    for (bool release_first : { false, true }) {
        std::string out = run([release_first](std::ostream&) {
            Bench<TypeParam> b;
            b.sched.schedule(ready(1, 0, 20, 20));
            sc_start(1, SC_NS);
            if (release_first)
                b.sched.schedule(ready(2, 0, 20, 19));
            b.sched.schedule(ready(3, 0, 5, 5));
            if (!release_first)
                b.sched.schedule(ready(2, 0, 20, 19));
            fake::log() << "|";
            b.sched.schedule(finished(3, 0));
            fake::log() << "|";
            b.sched.schedule(finished(1, 0));
        });
        const std::string p = std::is_same<TypeParam, EDF_sched>::value ? "p19" : "p20";
        EXPECT_EQ(out, "RUN(1,0 run p20 cs0)PAUSE(1,0 preempt " + p + " cs0)RUN(3,0 run p5 cs0)|"
                       "RESUME(1,0 resume " + p + " cs0)|RUN(2,0 run " + p + " cs0)")
            << "release first: " << release_first;
    }
}

// I/O-task entries (all priority 1) queued on one instant go by work type,
// then OCP thread, then initiator, in either call order; the running I/O
// work (a write-data fetch on thread 3) is never displaced. Each case's two
// entries are given in both orders; the one listed first runs first.
struct IoOrderCase {
    const char* name;
    uint32_t type[2], thread[2], initiator[2];
    const char* expected;
};

void PrintTo(const IoOrderCase& c, std::ostream* os) { *os << c.name; }

class IoEntryOrder : public ::testing::TestWithParam<IoOrderCase> {};

message_type* io_ready(uint32_t type, uint32_t thread, uint32_t initiator)
{
    message_type* m = fake::indication(READY, 0, 0, 1, 1, "launching IO task");
    m->tnum = IO_TASK_PINCODE;
    m->type = type;
    m->threadID = thread;
    m->initiatorTaskID = initiator;
    return m;
}

TEST_P(IoEntryOrder, SameInstantEntriesGoByKey)
{
    const IoOrderCase c = GetParam();
    for (int first : { 0, 1 }) {
        std::string out = run([&c, first](std::ostream&) {
            Bench<RM_sched> b;
            b.sched.schedule(io_ready(WRITE_DATA_READY, 3, 0));
            b.sched.schedule(io_ready(c.type[first], c.thread[first], c.initiator[first]));
            b.sched.schedule(io_ready(c.type[1 - first], c.thread[1 - first], c.initiator[1 - first]));
            for (int i = 0; i < 2; ++i) {
                fake::log() << "|";
                message_type* f = fake::indication(FINISHED, 0, 0, 0, 0, "IO task finished");
                f->tnum = IO_TASK_PINCODE;
                b.sched.schedule(f);
                fake::log() << b.sched.tk.threadID << "," << b.sched.tk.initiatorTaskID;
            }
        });
        EXPECT_EQ(out, std::string("RUN(IO fetch data from SLAVE p1 cs0)|") + c.expected)
            << "second listed entry first: " << first;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, IoEntryOrder,
    ::testing::Values(
        IoOrderCase{ "type", { START_RESPONSE, START_REQUEST }, { 2, 1 }, { 0x21, 0x11 },
                     "RUN(IO start response p1 cs0)2,33|RUN(IO start request p1 cs0)1,17" },
        IoOrderCase{ "thread", { WRITE_DATA_READY, WRITE_DATA_READY }, { 1, 2 }, { 0, 0 },
                     "RUN(IO fetch data from SLAVE p1 cs0)1,0|RUN(IO fetch data from SLAVE p1 cs0)2,0" },
        IoOrderCase{ "initiator", { START_REQUEST, START_REQUEST }, { 0, 0 }, { 0x12, 0x21 },
                     "RUN(IO start request p1 cs0)0,18|RUN(IO start request p1 cs0)0,33" }),
    [](const ::testing::TestParamInfo<IoOrderCase>& i) { return std::string(i.param.name); });

// FINISHED with an empty list: idle, taskID 0 and appID 1; application 2's
// task shows appID 3 before.
TYPED_TEST(PrioSched, FinishWithEmptyListLeavesTheElementIdle)
{
    std::string out = run([](std::ostream& o) {
        Bench<TypeParam> b;
        b.sched.schedule(ready(1, 2, 10, 10));
        o << b.signals();
        b.sched.schedule(finished(1, 2));
        o << b.signals() << b.sched.tk.tnum;
    });
    EXPECT_EQ(out, "[1,3][0,1]0RUN(1,2 run p10 cs0)");
}

// The I/O task, entered at priority 1, preempts a task of period 10.
TYPED_TEST(PrioSched, IoTaskPreemptsAtPriorityOne)
{
    std::string out = run([](std::ostream& o) {
        Bench<TypeParam> b;
        b.sched.schedule(ready(1, 0, 10, 10));
        message_type* io = fake::indication(READY, 0, 0, 1, 1, "launching IO task");
        io->tnum = IO_TASK_PINCODE;
        io->type = START_REQUEST;
        b.sched.schedule(io);
        o << b.signals();
    });
    EXPECT_EQ(out, "[4294967295,12]RUN(1,0 run p10 cs0)PAUSE(1,0 preempt p10 cs0)"
                   "RUN(IO start request p1 cs0)");
}

// A task of priority 0 (period 0 under RM, deadline 0 under EDF) released
// while the I/O task runs: a fetch is paused and resumed at the task's
// finish; the I/O task sending requests or a response is not paused (it
// hands its transfers to the device one after the other until the last is
// done), so the task waits and starts at the I/O task's finish.
struct IoWorkCase {
    const char* name;
    uint32_t type;
    bool paused;
    const char* expected;
};

class IoWorkPreemption : public ::testing::TestWithParam<IoWorkCase> {};

template <class S>
std::string io_work_preempted(const IoWorkCase& c)
{
    return run([&c](std::ostream& o) {
        Bench<S> b;
        message_type* io = fake::indication(READY, 0, 0, 1, 1, "x");
        io->tnum = IO_TASK_PINCODE;
        io->type = c.type;
        b.sched.schedule(io);
        b.sched.schedule(ready(1, 0, 0, 0));
        fake::log() << "|";
        if (c.paused) {
            b.sched.schedule(finished(1, 0));
        } else {
            message_type* done = fake::indication(FINISHED, 0, 0, 0, 0, "IO task finished");
            done->tnum = IO_TASK_PINCODE;
            b.sched.schedule(done);
        }
        o << b.signals();
    });
}

TEST_P(IoWorkPreemption, OnlyAFetchIsPaused)
{
    EXPECT_EQ(io_work_preempted<RM_sched>(GetParam()), GetParam().expected);
    EXPECT_EQ(io_work_preempted<EDF_sched>(GetParam()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Types, IoWorkPreemption,
    ::testing::Values(
        IoWorkCase{ "FetchWriteData", WRITE_DATA_READY, true,
                    "[4294967295,5]RUN(IO fetch data from SLAVE p1 cs0)PAUSE(IO preempt p1 cs0)"
                    "RUN(1,0 run p0 cs0)|RESUME(IO resume p1 cs0)" },
        IoWorkCase{ "FetchResponseData", READ_DATA_READY, true,
                    "[4294967295,6]RUN(IO fetch response data from MASTER p1 cs0)"
                    "PAUSE(IO preempt p1 cs0)RUN(1,0 run p0 cs0)|RESUME(IO resume p1 cs0)" },
        IoWorkCase{ "StartRequest", START_REQUEST, false,
                    "[1,1]RUN(IO start request p1 cs0)|RUN(1,0 run p0 cs0)" },
        IoWorkCase{ "StartResponse", START_RESPONSE, false,
                    "[1,1]RUN(IO start response p1 cs0)|RUN(1,0 run p0 cs0)" }),
    [](const ::testing::TestParamInfo<IoWorkCase>& i) { return std::string(i.param.name); });

// An allocator reply for a queued task of priority 0 does not pause the
// I/O task sending requests either: the task starts at the I/O task's finish.
TYPED_TEST(PrioSched, AllocatorReplyDoesNotPauseASendingIoTask)
{
    std::string out = run([](std::ostream& o) {
        Bench<TypeParam> b;
        message_type* io = fake::indication(READY, 0, 0, 1, 1, "x");
        io->tnum = IO_TASK_PINCODE;
        io->type = START_REQUEST;
        b.sched.schedule(io);
        b.sched.schedule(ready(1, 0, 0, 0));
        message_type* u = new message_type{};
        u->messageID = ALLOCATOR_REPLY;
        u->tnum = make_pincode(1, 0);
        u->comm = UPDATE_PRIORITY;
        u->text = "Update Priority";
        b.sched.schedule(u);
        fake::log() << "|";
        message_type* done = fake::indication(FINISHED, 0, 0, 0, 0, "IO task finished");
        done->tnum = IO_TASK_PINCODE;
        b.sched.schedule(done);
        o << b.signals();
    });
    EXPECT_EQ(out, "[1,1]RUN(IO start request p1 cs0)|RUN(1,0 run p0 cs0)");
}

// The I/O task's finish of a piece paused on the instant of its finish
// names the piece; of two paused I/O pieces the scheduler drops that one's
// entry. A (response fetch, thread 1) runs, B (write fetch, thread 2)
// waits; a task of priority 0 pauses A; at its finish B runs (type 4 sorts
// first) and is paused by the next release, after A in the list; B's finish
// then drops B's entry, not A's, and the next finish of the task resumes A
// (appID 5 + 1).
TYPED_TEST(PrioSched, IoFinishOfAPausedPieceDropsThatPiece)
{
    auto io_message = [](uint32_t comm, uint32_t type, uint32_t thread) {
        message_type* m = fake::indication(comm, 0, 0, 1, 1, comm == READY ? "x" : "IO task finished");
        m->tnum = IO_TASK_PINCODE;
        m->type = type;
        m->threadID = thread;
        return m;
    };
    std::string out = run([&io_message](std::ostream& o) {
        Bench<TypeParam> b;
        b.sched.schedule(io_message(READY, READ_DATA_READY, 1));
        b.sched.schedule(io_message(READY, WRITE_DATA_READY, 2));
        b.sched.schedule(ready(1, 0, 0, 0));
        fake::log() << "|";
        b.sched.schedule(finished(1, 0));
        fake::log() << "|";
        b.sched.schedule(ready(1, 0, 0, 0));
        fake::log() << "|";
        b.sched.schedule(io_message(FINISHED, WRITE_DATA_READY, 2));
        fake::log() << "|";
        b.sched.schedule(finished(1, 0));
        o << b.signals() << b.sched.tk.threadID << "," << b.sched.Q.size();
    });
    EXPECT_EQ(out, "[4294967295,6]1,0"
                   "RUN(IO fetch response data from MASTER p1 cs0)PAUSE(IO preempt p1 cs0)"
                   "RUN(1,0 run p0 cs0)|RUN(IO fetch data from SLAVE p1 cs0)|"
                   "PAUSE(IO preempt p1 cs0)RUN(1,0 run p0 cs0)||RESUME(IO resume p1 cs0)");
}

// Mended same-edge race: the running job ends on the edge on which a more
// urgent task was released and took over. The late FINISHED removes the
// re-queued entry; the new task keeps running and no RESUME goes to the
// finished task; its own finish then leaves the element idle.
TYPED_TEST(PrioSched, JobEndingOnThePreemptingEdgeEndsAndTheNewTaskRuns)
{
    std::string out = run([](std::ostream& o) {
        Bench<TypeParam> b;
        b.sched.schedule(ready(1, 0, 20, 20));
        b.sched.schedule(ready(2, 0, 5, 5));
        fake::log() << "|";
        b.sched.schedule(finished(1, 0));
        o << b.signals() << b.sched.tk.tnum << "," << b.sched.Q.size();
        fake::log() << "|";
        b.sched.schedule(finished(2, 0));
        o << b.signals();
    });
    EXPECT_EQ(out, "[2,1]32,0[0,1]RUN(1,0 run p20 cs0)PAUSE(1,0 preempt p20 cs0)RUN(2,0 run p5 cs0)||");
}

// A re-queued entry is known by the scheduler's own label object: an entry
// whose label merely reads "preempt" is started with RUN.
TYPED_TEST(PrioSched, OnlyTheSchedulersOwnLabelMeansResume)
{
    static const char other_preempt[] = "preempt";
    std::string out = run([](std::ostream&) {
        Bench<TypeParam> b;
        b.sched.schedule(fake::indication(READY, 1, 0, 10, 10, other_preempt));
    });
    EXPECT_EQ(out, "RUN(1,0 run p10 cs0)");
}

// An allocator reply with an empty list only replaces the running
// descriptor; GRANTED that leads to no preemption sends nothing.
TYPED_TEST(PrioSched, AllocatorReplyWithoutPreemptionSendsNothing)
{
    std::string out = run([](std::ostream& o) {
        Bench<TypeParam> b;
        b.sched.schedule(ready(1, 0, 10, 10));
        b.sched.schedule(ready(2, 0, 30, 30));
        message_type* g = new message_type{};
        g->messageID = ALLOCATOR_REPLY;
        g->tnum = make_pincode(1, 0);
        g->priority = 10;
        g->comm = GRANTED;
        g->text = "granted";
        message_type* u = new message_type(*g);
        b.sched.schedule(g);
        b.sched.schedule(finished(1, 0));
        b.sched.schedule(finished(2, 0));
        u->comm = UPDATE_PRIORITY;
        u->priority = 7;
        u->text = "Update Priority";
        b.sched.schedule(u);
        o << b.sched.tk.priority << b.sched.tk.comm << "|";
    });
    EXPECT_EQ(out, "74|RUN(1,0 run p10 cs0)RUN(2,0 run p30 cs0)");
}

// REFUSED with a non-empty list: the requester (task 1) is paused and
// re-queued at the reply's priority 40, and the head (task 2, priority 30,
// not below the running 10) starts all the same.
TYPED_TEST(PrioSched, RefusedRequesterIsPausedAndTheHeadStarts)
{
    std::string out = run([](std::ostream& o) {
        Bench<TypeParam> b;
        b.sched.schedule(ready(1, 0, 10, 10));
        b.sched.schedule(ready(2, 0, 30, 30));
        message_type* r = new message_type{};
        r->messageID = ALLOCATOR_REPLY;
        r->tnum = make_pincode(1, 0);
        r->priority = 40;
        r->comm = REFUSED;
        r->text = "refused";
        b.sched.schedule(r);
        o << b.signals() << b.sched.Q.size() << ":" << b.sched.Q[0].priority;
    });
    EXPECT_EQ(out, "[2,1]1:40RUN(1,0 run p10 cs0)PAUSE(1,0 preempt p40 cs0)RUN(2,0 run p30 cs0)");
}

message_type* reply(uint32_t comm, uint32_t task, uint32_t priority, const char* text)
{
    message_type* r = new message_type{};
    r->messageID = ALLOCATOR_REPLY;
    r->tnum = make_pincode(task, 0);
    r->priority = priority;
    r->comm = comm;
    r->text = text;
    return r;
}

// Replies for a task that is not the running one (task 1, paused by task 2
// on the edge on which it asked) leave task 2 as the running record: the
// grant sends nothing, the refusal re-prices task 1's queued entry to 40
// without a second PAUSE or a RESUME, and the inheritance at 3 (more urgent
// than the running 5) preempts task 2 and resumes task 1.
TYPED_TEST(PrioSched, ReplyForAPausedTaskKeepsTheRunningRecord)
{
    std::string out = run([](std::ostream& o) {
        Bench<TypeParam> b;
        b.sched.schedule(ready(1, 0, 20, 20));
        b.sched.schedule(ready(2, 0, 5, 5));
        fake::log() << "|";
        b.sched.schedule(reply(GRANTED, 1, 20, "granted"));
        b.sched.schedule(reply(REFUSED, 1, 40, "refused"));
        o << b.sched.tk.tnum << ":" << b.sched.Q.size() << ":" << b.sched.Q[0].priority << b.signals();
        fake::log() << "|";
        b.sched.schedule(reply(UPDATE_PRIORITY, 1, 3, "Update Priority"));
        o << b.sched.tk.tnum << ":" << b.sched.tk.priority << b.signals();
    });
    EXPECT_EQ(out, "32:1:40[2,1]16:3[1,1]RUN(1,0 run p20 cs0)PAUSE(1,0 preempt p20 cs0)"
                   "RUN(2,0 run p5 cs0)||PAUSE(2,0 preempt p5 cs0)RESUME(1,0 resume p3 cs0)");
}

// initialize empties the list and idles the descriptor but leaves the
// signals showing the last task; the next READY then runs at once.
TYPED_TEST(PrioSched, InitializeKeepsTheSignals)
{
    std::string out = run([](std::ostream& o) {
        Bench<TypeParam> b;
        b.sched.schedule(ready(1, 0, 10, 10));
        b.sched.schedule(ready(2, 0, 20, 20));
        b.sched.initialize();
        o << b.signals() << b.sched.Q.size() << b.sched.tk.tnum;
        b.sched.schedule(ready(3, 0, 30, 30));
    });
    EXPECT_EQ(out, "[1,1]00RUN(1,0 run p10 cs0)RUN(3,0 run p30 cs0)");
}

// Each work type has its RUN label; the I/O task's appID signal is type + 1.
struct TypeCase {
    uint32_t type;
    const char* expected;
};

class RunLabel : public ::testing::TestWithParam<TypeCase> {};

TEST_P(RunLabel, LabelAndSignalsFollowTheWorkType)
{
    const TypeCase c = GetParam();
    std::string out = run([&c](std::ostream& o) {
        Bench<RM_sched> b;
        message_type* io = fake::indication(READY, 0, 0, 1, 1, "x");
        io->tnum = c.type == 0 ? make_pincode(2, 0) : IO_TASK_PINCODE;
        io->type = c.type;
        b.sched.schedule(io);
        o << b.signals();
    });
    EXPECT_EQ(out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Types, RunLabel,
                         ::testing::Values(TypeCase{ 0, "[2,1]RUN(2,0 run p1 cs0)" },
                                           TypeCase{ 4, "[4294967295,5]RUN(IO fetch data from SLAVE p1 cs0)" },
                                           TypeCase{ 5, "[4294967295,6]RUN(IO fetch response data from MASTER p1 cs0)" },
                                           TypeCase{ 9, "[4294967295,10]RUN(IO start response p1 cs0)" },
                                           TypeCase{ 11, "[4294967295,12]RUN(IO start request p1 cs0)" }));

// Errors: an unknown work type, an unknown messageID, EDF without container.
struct ErrorCase {
    const char* name;
    bool edf;
    uint32_t messageID;
    uint32_t type;
    const char* expected;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class SchedError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SchedError, EndsWithTheTextAndStatusOne)
{
    const ErrorCase c = GetParam();
    ChildResult r = run_child([&c] {
        message_type* m = fake::indication(READY, 1, 0, 10, 10, "ready");
        m->messageID = c.messageID;
        m->type = c.type;
        if (c.edf) {
            Bench<EDF_sched> b;
            b.sched.schedule(m);
        } else {
            Bench<RM_sched> b;
            b.sched.schedule(m);
        }
        std::cout << "[survived]";
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, c.expected);
}

const char* const rm_id = "\n*** Error in RM_sched::schedule() in PE#0 Unknown messageID (";
const char* const edf_id = "\n*** Error in EDF_Scheduler::schedule() in PE#0 Unknown messageID (";

INSTANTIATE_TEST_SUITE_P(
    Cases, SchedError,
    ::testing::Values(
        ErrorCase{ "rm_type", false, 22, 7, "\n*** Error in RM_sched::runTask() : Unknown type (7).\n" },
        ErrorCase{ "edf_type", true, 22, 3, "\n*** Error in EDF_sched::runTask() : Unknown type (3).\n" },
        ErrorCase{ "rm_23", false, 23, 0, "\n*** Error in RM_sched::schedule() in PE#0 Unknown messageID (23) received. Simultaion will be terminated.\n" },
        ErrorCase{ "rm_25", false, 25, 0, "\n*** Error in RM_sched::schedule() in PE#0 Unknown messageID (25) received. Simultaion will be terminated.\n" },
        ErrorCase{ "rm_26", false, 26, 0, "\n*** Error in RM_sched::schedule() in PE#0 Unknown messageID (26) received. Simultaion will be terminated.\n" },
        ErrorCase{ "edf_23", true, 23, 0, "\n*** Error in EDF_Scheduler::schedule() in PE#0 Unknown messageID (23) received. Simultaion will be terminated.\n" },
        ErrorCase{ "edf_25", true, 25, 0, "\n*** Error in EDF_Scheduler::schedule() in PE#0 Unknown messageID (25) received. Simultaion will be terminated.\n" },
        ErrorCase{ "edf_26", true, 26, 0, "\n*** Error in EDF_Scheduler::schedule() in PE#0 Unknown messageID (26) received. Simultaion will be terminated.\n" }),
    [](const ::testing::TestParamInfo<ErrorCase>& i) { return std::string(i.param.name); });

// EDF checks for its container before anything else; RM leaves that to out().
TEST(PrioSchedErrors, MissingContainer)
{
    ChildResult edf = run_child([] {
        Bench<EDF_sched> b;
        b.sched.disconnect();
        b.sched.schedule(ready(1, 0, 10, 10));
    });
    EXPECT_EQ(edf.exit_code, 1);
    EXPECT_EQ(edf.out, "\n*** Error in EDF_sched::schedule() : app is a NULL pointer. This means that"
                       " the application has not been connected to the scheduler.\n");
    ChildResult rm = run_child([] {
        Bench<RM_sched> b;
        b.sched.disconnect();
        b.sched.schedule(ready(1, 0, 10, 10));
    });
    EXPECT_EQ(rm.exit_code, 1);
    EXPECT_EQ(rm.out, "\n*** Error in abs_sched::out() : app is a NULL pointer (application module"
                      " not connected).\n");
}

} // namespace
