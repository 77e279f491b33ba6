#include "rtos/DS_synch.h"

#include <iomanip>
#include <iostream>

#include "base_cl/abs_sched.h"
#include "extension/dependency_control.h"
#include "rtos/kernel_time_text.h"
#include "rtos/monitor.h"
#include "rtos/vesk_exit.h"

DS_synch::DS_synch(sc_core::sc_module_name name_, unsigned id_, dependency_control* dependency_,
                   bool screen_dump_, monitor* mon_, std::ostream* logFile_)
    : abs_synch(name_), id(id_), dependency(dependency_), screen_dump(screen_dump_), mon(mon_),
      logFile(logFile_)
{
}

void DS_synch::initialize()
{
    Q.clear();
    taskID_list.clear();
}

// "\n" and the time since the start of the iteration, right-aligned in 10
// columns; the text follows and nothing ends the line.
void DS_synch::trace_stamp(std::ostream& os) const
{
    os << "\n" << std::setw(10) << kernel_time_text(sc_core::sc_time_stamp() - offset_time);
}

template <class Write>
void DS_synch::trace(Write write) const
{
    if (screen_dump) {
        trace_stamp(std::cout);
        write(std::cout);
    }
    if (logFile) {
        trace_stamp(*logFile);
        write(*logFile);
    }
}

void DS_synch::synchronize(message_type* msg)
{
    if (!sched) {
        std::cout << "\n*** Error in DS_synch::synchronize():"
                  << " sched is a NULL pointer."
                  << " This means that the scheduler module has not been connected." << std::endl;
        vesk_error_exit();
    }
    if (mon)
        mon->mon_application(msg);

    // The scheduler may delete the message on the way: the branches read a copy.
    const message_type in = *msg;
    const unsigned task = pincode_task(in.tnum);
    const unsigned app = pincode_app(in.tnum);

    if (in.messageID == TASK_INDICATION) {
        switch (in.comm) {
        case READY:
            if (in.tnum == IO_TASK_PINCODE) {
                trace([](std::ostream& os) { os << "           synchronizer: READY from IO task"; });
                sched->schedule(msg);
            } else if (!dependency->mask(in.tnum)) {
                trace([&](std::ostream& os) {
                    os << "           synchronizer: READY from task(" << task << "," << app
                       << ") received."
                       << "\n\t\t                   all dependencies resolved";
                });
                sched->schedule(msg);
            } else {
                trace([&](std::ostream& os) {
                    os << "           synchronizer: task(" << task << "," << app
                       << ") has a dependency."
                       << "\n\t\t                   pushed on the Pending Tasks Queue";
                });
                push_task(msg);
            }
            return;
        case FINISHED:
            // A task's finish clears its edges towards this element's tasks;
            // the I/O task's only informs the scheduler.
            if (in.tnum != IO_TASK_PINCODE)
                dependency->finish(in.tnum, &taskID_list);
            sched->schedule(msg);
            check_pending_task_queue();
            return;
        case EXT_FINISHED:
            // Pincode 0 stands for every task of this element.
            if (in.tnum == 0)
                dependency->finish(in.initiatorTaskID, &taskID_list);
            else
                dependency->finish(in.initiatorTaskID, in.tnum);
            delete msg;
            check_pending_task_queue();
            return;
        default:
            delete msg;
            return;
        }
    }

    if (in.messageID == SOC_TRANSFER_INDICATION) {
        // Only the edges towards this element's tasks are cleared here; the
        // others wait for their EXT_FINISHED on the receiving element. Freed
        // local successors stay pending until the next finished indication.
        dependency->finish(in.tnum, &taskID_list);
        msg->messageID = TASK_INDICATION;
        msg->comm = FINISHED;
        sched->schedule(msg);
        sched->schedule(launch_io_task(in));
        return;
    }

    std::cout << "\n*** Error in scheduler: Has reached an uncovered condition." << std::endl;
    vesk_error_exit();
}

// At most one pending entry per task, in the order of the element's task list.
void DS_synch::check_pending_task_queue()
{
    if (Q.empty())
        return;
    for (size_t i = 0; i < taskID_list.size(); ++i) {
        unsigned pincode = taskID_list[i];
        if (dependency->mask(pincode))
            continue;
        message_type* task = look_for_task(pincode);
        if (!task)
            continue;
        trace([pincode](std::ostream& os) {
            os << "           synconizer: releases task(" << pincode_task(pincode) << ","
               << pincode_app(pincode) << ")";
        });
        sched->schedule(task);
    }
}

message_type* DS_synch::look_for_task(unsigned tskNum)
{
    for (auto it = Q.begin(); it != Q.end(); ++it)
        if (it->tnum == tskNum) {
            message_type* found = new message_type(*it);
            Q.erase(it);
            return found;
        }
    return nullptr;
}

void DS_synch::push_task(message_type* task)
{
    Q.push_back(*task);
    delete task;
}

// Priority 1 under either scheduler (tper and tdl 1); type, OCP thread,
// initiator and successor list reach the I/O task through the RUN command.
message_type* DS_synch::launch_io_task(message_type in)
{
    message_type* io = new message_type(in);
    io->messageID = TASK_INDICATION;
    io->tnum = IO_TASK_PINCODE;
    io->comm = READY;
    io->tper = 1;
    io->tdl = 1;
    io->text = "launching IO task";
    return io;
}
