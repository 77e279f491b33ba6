// The synchronizer between a real dependency controller and a recording
// scheduler; its trace lines and the scheduler's calls go to one stream, so
// their order is checked too.
#include <cstring>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <systemc>

#include "extension/dependency_control.h"
#include "fake_rtos.h"
#include "rtos/DS_synch.h"
#include "rtos/monitor.h"
#include "support/child_run.h"

namespace {

using fake::finished;
using fake::ready;

dm_type graph(unsigned maxID, std::vector<std::pair<unsigned, unsigned>> edges)
{
    dm_type dm;
    std::memset(&dm, 0, sizeof dm);
    std::strcpy(dm.name, "g");
    dm.maxID = maxID;
    for (unsigned i = 1; i <= maxID; ++i)
        dm.task[i] = true;
    for (auto& e : edges)
        dm.matrix[e.second][e.first] = 1;
    return dm;
}

const unsigned A = make_pincode(1, 0);
const unsigned B = make_pincode(2, 0);
const unsigned C = make_pincode(3, 0);

// Application 0: 1->2, 3->2 (3 on another element); element tasks 1 and 2.
struct SynchBench {
    dm_type dm = graph(3, { { 1, 2 }, { 3, 2 } });
    dependency_control dc{ &dm, 1, false, nullptr };
    fake::Scheduler sched{ "sched" };
    DS_synch synch{ "DS_synch", 0, &dc, false, nullptr, &fake::log() };
    SynchBench()
    {
        synch.connect_sched(&sched);
        synch.push_taskID(A);
        synch.push_taskID(B);
    }
};

std::string in_child(const std::function<void()>& body)
{
    ChildResult r = run_child([&body] {
        body();
        std::cout << fake::log().str();
    });
    EXPECT_EQ(r.exit_code, 0) << r.out;
    return r.out;
}

const char* const resolved_1 = "\n       0 s           synchronizer: READY from task(1,0) received."
                               "\n\t\t                   all dependencies resolved";
const char* const pending_2 = "\n       0 s           synchronizer: task(2,0) has a dependency."
                              "\n\t\t                   pushed on the Pending Tasks Queue";
const char* const release_2 = "\n       0 s           synconizer: releases task(2,0)";

// No predecessor: straight to the scheduler after the resolved line.
TEST(DSSynch, TaskWithoutPredecessorGoesStraightOn)
{
    std::string out = in_child([] {
        SynchBench b;
        b.synch.synchronize(ready(1, 0, 10, 10));
    });
    EXPECT_EQ(out, std::string(resolved_1) + "schedule[22] READY(1,0 ready)");
}

// B waits for A and the remote 3: parked. A's finish clears 1->2 only, so B
// stays; the EXT_FINISHED of 3 for B clears the last edge and releases B
// (the indication itself never reaches the scheduler).
TEST(DSSynch, PendingTaskIsReleasedWhenItsLastEdgeClears)
{
    std::string out = in_child([] {
        SynchBench b;
        b.synch.synchronize(ready(2, 0, 10, 10));
        b.synch.synchronize(finished(1, 0));
        fake::log() << "|";
        message_type* ext = fake::indication(EXT_FINISHED, 2, 0, 0, 0, "external task finished");
        ext->initiatorTaskID = C;
        b.synch.synchronize(ext);
        std::cout << b.synch.Q.size();
    });
    EXPECT_EQ(out, std::string("0") + pending_2 + "schedule[22] FINISHED(1,0 finished)|" + release_2
                       + "schedule[22] READY(2,0 ready)");
}

// EXT_FINISHED for pincode 0 clears the sender's edges towards every task
// of the element (list form).
TEST(DSSynch, ExtFinishedForPincodeZeroCoversTheWholeElement)
{
    std::string out = in_child([] {
        SynchBench b;
        b.dc.finish(A, B); // 1->2 done already
        b.synch.synchronize(ready(2, 0, 10, 10));
        message_type* ext = fake::indication(EXT_FINISHED, 0, 0, 0, 0, "external task finished");
        ext->initiatorTaskID = C;
        b.synch.synchronize(ext);
    });
    EXPECT_EQ(out, std::string(pending_2) + release_2 + "schedule[22] READY(2,0 ready)");
}

// A transfer indication of A (local successor B, remote successor): A's edge
// to B clears, the scheduler hears A finished, then the I/O task's READY at
// priority 1 carrying type, thread, initiator and list; B stays pending
// until the I/O task's FINISHED.
TEST(DSSynch, TransferIndicationFinishesTheTaskAndLaunchesTheIoTask)
{
    std::string out = in_child([] {
        SynchBench b;
        b.dc.finish(C, B);
        b.synch.synchronize(ready(2, 0, 10, 10));
        std::vector<soc_comm_nfo_type> soc{ { 5, 0, 0x100000, 0x1FFFFF, 4, 1 } };
        message_type* t = new message_type{};
        t->messageID = SOC_TRANSFER_INDICATION;
        t->tnum = A;
        t->tdl = 6;
        t->initiatorTaskID = A;
        t->threadID = 0;
        t->type = START_REQUEST;
        t->text = "request to SoC";
        t->soc = &soc;
        b.synch.synchronize(t);
        const message_type& io = b.sched.got.back();
        std::cout << "[" << io.tper << io.tdl << io.type << "," << io.initiatorTaskID << ","
                  << (io.soc == &soc) << "]";
        fake::log() << "|";
        message_type* done = fake::indication(FINISHED, 0, 0, 0, 0, "IO task finished");
        done->tnum = IO_TASK_PINCODE;
        b.synch.synchronize(done);
    });
    EXPECT_EQ(out, std::string("[1111,16,1]") + pending_2 + "schedule[22] FINISHED(1,0 request to SoC)"
                       "schedule[22] READY(IO launching IO task)|schedule[22] FINISHED(IO IO task finished)"
                       + release_2 + "schedule[22] READY(2,0 ready)");
}

// The I/O task's READY never asks the dependency controller (its pincode
// would decode to application 15, which this controller does not have).
TEST(DSSynch, IoTaskReadyBypassesTheController)
{
    std::string out = in_child([] {
        SynchBench b;
        message_type* m = fake::indication(READY, 0, 0, 1, 1, "write data ready");
        m->tnum = IO_TASK_PINCODE;
        b.synch.synchronize(m);
    });
    EXPECT_EQ(out, "\n       0 s           synchronizer: READY from IO task"
                   "schedule[22] READY(IO write data ready)");
}

// Indications the synchronizer keeps (RESUME, RUNNING) or does not know are
// dropped silently.
TEST(DSSynch, OtherIndicationsAreDropped)
{
    std::string out = in_child([] {
        SynchBench b;
        for (uint32_t c : std::vector<uint32_t>{ RESUME, RUNNING, PREEMPTED, NOC_TRANSACTION, 30 })
            b.synch.synchronize(fake::indication(c, 1, 0, 10, 10, "x"));
    });
    EXPECT_EQ(out, "");
}

// The monitor's line comes first; then the synchronizer's own.
TEST(DSSynch, MonitorTracesEveryReceivedIndication)
{
    std::string out = in_child([] {
        dm_type dm = graph(1, {});
        dependency_control dc(&dm, 1, false, nullptr);
        monitor mon(3, false, &fake::log());
        fake::Scheduler sched("sched");
        DS_synch synch("DS_synch", 3, &dc, false, &mon, &fake::log());
        synch.connect_sched(&sched);
        synch.synchronize(ready(1, 0, 10, 10));
    });
    EXPECT_EQ(out, std::string("\n       0 s     PE#3: task(1,0) (ready) -> scheduler ") + resolved_1
                       + "schedule[22] READY(1,0 ready)");
}

// initialize forgets the pending tasks and the element's task list.
TEST(DSSynch, InitializeForgetsPendingTasksAndTheTaskList)
{
    std::string out = in_child([] {
        SynchBench b;
        b.synch.synchronize(ready(2, 0, 10, 10));
        b.synch.initialize();
        std::cout << b.synch.Q.size() << b.synch.taskID_list.size();
    });
    EXPECT_EQ(out, std::string("00") + pending_2);
}

TEST(DSSynch, Errors)
{
    ChildResult no_sched = run_child([] {
        SynchBench b;
        b.synch.disconnect();
        b.synch.synchronize(ready(1, 0, 10, 10));
    });
    EXPECT_EQ(no_sched.exit_code, 1);
    EXPECT_EQ(no_sched.out, "\n*** Error in DS_synch::synchronize(): sched is a NULL pointer."
                            " This means that the scheduler module has not been connected.\n");
    ChildResult unknown = run_child([] {
        SynchBench b;
        message_type* m = ready(1, 0, 10, 10);
        m->messageID = RESOURCE_INDICATION;
        b.synch.synchronize(m);
    });
    EXPECT_EQ(unknown.exit_code, 1);
    EXPECT_EQ(unknown.out, "\n*** Error in scheduler: Has reached an uncovered condition.\n");
}

} // namespace
