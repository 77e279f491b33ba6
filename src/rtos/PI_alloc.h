// Priority-inheritance resource allocator of a processing element.
#pragma once

#include "base_cl/abs_alloc.h"
#include "rtos/rtos_types.h"

class monitor;

// Number of shared resources of an element.
constexpr unsigned PI_RESOURCE_COUNT = 50;

struct resource {
    unsigned resourceID;                          // equal to its index
    unsigned status;                              // 0 free, 1 taken
    unsigned taskID_of_holding_task;              // pincode of the holder
    unsigned assigned_priority_of_holding_task;   // holder's priority at the grant
    unsigned inherited_priority_of_holding_task;  // last refused requester's priority
};

class PI_alloc : public abs_alloc {
public:
    message_type tempCom;                     // copy of the indication being handled
    resource resourceDB[PI_RESOURCE_COUNT];   // the resource table; never reset
    unsigned allocID;                         // the processing element's number
    monitor* mon;                             // the element's trace monitor, or none
    unsigned n, schdID, taskID, taskPer, current_priority;   // reply to the requester
    unsigned schdID_, taskID_, taskPer_, current_priority_;  // the priority update

    PI_alloc(sc_core::sc_module_name name_, unsigned allocID_, monitor* mon_);

    // One REQUEST or RELEASE indication; ownership passes.
    void allocate(message_type* msg) override;

    message_type* send_message(unsigned schdID, unsigned taskID, unsigned resourceID,
                               unsigned taskPer, unsigned current_priority, unsigned status);
    message_type* update_task_priority(unsigned schdID_, unsigned taskID_, unsigned resourceID_,
                                       unsigned taskPer_, unsigned current_priority_,
                                       unsigned action);
};
