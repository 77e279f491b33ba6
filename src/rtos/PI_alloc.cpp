/*
 * Grants and takes back resources for the tasks of one element, with priority inheritance carried
 * out through messages to the scheduler. allocate checks the request, looks up the resource's
 * entry in resourceDB and answers through send_message and update_task_priority, which only build
 * replies. A request for a free resource gives one reply, a request for a held one gives two, and
 * a release gives one. The scheduler must be connected before the first call. Ownership of the
 * incoming message passes to allocate, and each reply is handed on to the scheduler.
 */
#include "rtos/PI_alloc.h"

#include <iostream>

#include "base_cl/abs_sched.h"
#include "rtos/monitor.h"
#include "rtos/vesk_exit.h"

PI_alloc::PI_alloc(sc_core::sc_module_name name_, unsigned allocID_, monitor* mon_)
    : abs_alloc(name_), tempCom{}, allocID(allocID_), mon(mon_), n(0), schdID(0), taskID(0),
      taskPer(0), current_priority(0), schdID_(0), taskID_(0), taskPer_(0), current_priority_(0)
{
    // Each entry carries its own index and starts with status 0, which marks it free.
    for (unsigned i = 0; i < PI_RESOURCE_COUNT; ++i)
        resourceDB[i] = resource{ i, 0, 0, 0, 0 };
}

// Every reply goes at once to the scheduler, which handles it to its end
// before the next one is sent.
void PI_alloc::allocate(message_type* msg)
{
    if (mon)
        mon->mon_application(msg);
    if (!sched) {
        std::cout << "\n*** Error in PI_alloc::allocate() :"
                  << " sched is a NULL pointer."
                  << " This means that the scheduler module has not been connected." << std::endl;
        vesk_error_exit();
    }

    // The work is done on a copy, so the replies do not depend on msg.
    tempCom = *msg;
    n = tempCom.resourceID;
    schdID = tempCom.snum;
    taskID = tempCom.tnum;
    taskPer = tempCom.tper;

    // With other commands stopped here, before an entry is touched, the else branch further down
    // can take whatever is not a REQUEST as a RELEASE.
    if (tempCom.comm != REQUEST && tempCom.comm != RELEASE) {
        std::cout << "\n*** Error in PI_alloc::updateResourceDatabase() in  PE#" << allocID
                  << " Unknown comm-type (" << tempCom.comm << ")."
                  << " Simultaion will be terminated.\n";
        vesk_error_exit();
    }
    // Valid numbers run from 0 to PI_RESOURCE_COUNT - 1; the test has to come before the number is
    // used as an index.
    if (n >= PI_RESOURCE_COUNT) {
        std::cout << "\n*** Error in PI_alloc::allocate() in PE#" << allocID
                  << " Resource number (" << n << ") is out of range."
                  << " Number of resources is " << PI_RESOURCE_COUNT << ".\n";
        vesk_error_exit();
    }
    resource& r = resourceDB[n];

    if (tempCom.comm == REQUEST) {
        if (r.status == 0) {
            r.status = 1;
            r.taskID_of_holding_task = taskID;
            // Remembers the priority the task had when it was granted the resource. It stays
            // unchanged while the resource is held, since the release hands it back.
            r.assigned_priority_of_holding_task = tempCom.priority;
            r.inherited_priority_of_holding_task = 0;
            current_priority = tempCom.priority;
            sched->schedule(send_message(schdID, taskID, n, taskPer, current_priority, GRANTED));
        } else {
            // Refused: the requester re-enters the ready list at the holder's
            // assigned priority, and the holder inherits the requester's.
            // A holder asking again for its own resource is refused too.
            r.inherited_priority_of_holding_task = tempCom.priority;
            // The names ending in an underscore describe the second reply, which goes to the
            // holder. Say task 3 was granted the resource at priority 20 and task 5 now asks at
            // priority 8: task 5 gets REFUSED with 20, then task 3 gets UPDATE_PRIORITY with 8.
            // The entry keeps 20 as assigned and 8 as inherited.
            schdID_ = tempCom.snum;
            taskID_ = r.taskID_of_holding_task;
            taskPer_ = tempCom.tper;
            current_priority = r.assigned_priority_of_holding_task;
            current_priority_ = tempCom.priority;
            sched->schedule(send_message(schdID, taskID, n, taskPer, current_priority, REFUSED));
            sched->schedule(update_task_priority(schdID_, taskID_, n, taskPer_, current_priority_,
                                                 UPDATE_PRIORITY));
        }
    } else {
        // The releasing task gets its assigned priority back; the entry is
        // freed whoever held it, and no waiting task is told.
        schdID_ = tempCom.snum;
        taskID_ = tempCom.tnum;
        taskPer_ = tempCom.tper;
        // Has to be read before the entry is cleared below. In the example above, task 3 releasing
        // the resource is sent back to 20, whatever it inherited meanwhile.
        current_priority_ = r.assigned_priority_of_holding_task;
        sched->schedule(update_task_priority(schdID_, taskID_, n, taskPer_, current_priority_,
                                             UPDATE_PRIORITY));
        // Status 0 lets the next REQUEST be granted, and that grant writes the three other fields
        // anew.
        r.status = 0;
        r.taskID_of_holding_task = 0;
        r.assigned_priority_of_holding_task = 0;
        r.inherited_priority_of_holding_task = 0;
    }
    delete msg;
}

message_type* PI_alloc::send_message(unsigned schdID, unsigned taskID, unsigned resourceID,
                                     unsigned taskPer, unsigned current_priority, unsigned status)
{
    // The parameters hide the members of the same names, so the reply depends on the arguments
    // alone. The braces value-initialize the message, so fields not set below hold no leftover
    // values.
    message_type* reply = new message_type{};
    reply->messageID = ALLOCATOR_REPLY;
    reply->snum = schdID;
    reply->tnum = taskID;
    reply->resourceID = resourceID;
    reply->tper = taskPer;
    reply->priority = current_priority;
    reply->comm = status;
    reply->text = status == REFUSED ? "refused" : status == GRANTED ? "granted" : "";
    return reply;
}

message_type* PI_alloc::update_task_priority(unsigned schdID_, unsigned taskID_,
                                             unsigned resourceID_, unsigned taskPer_,
                                             unsigned current_priority_, unsigned action)
{
    // Here tnum names the task whose priority changes: the holder after a refusal, the releasing
    // task after a release. The scheduler tells this reply from a grant or a refusal by comm, as
    // messageID is the same for all of them.
    message_type* reply = new message_type{};
    reply->messageID = ALLOCATOR_REPLY;
    reply->snum = schdID_;
    reply->tnum = taskID_;
    reply->resourceID = resourceID_;
    reply->tper = taskPer_;
    reply->priority = current_priority_;
    reply->comm = action;
    reply->text = "Update Priority";
    return reply;
}
