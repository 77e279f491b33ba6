// The dependency synchronizer of a processing element.
#pragma once

#include <systemc>
#include <vector>

#include "rtos/rtos_types.h"

class abs_sched;

class abs_synch : public sc_core::sc_module {
public:
    abs_sched* sched;                    // the element's active scheduler
    sc_core::sc_time offset_time;        // start of the current iteration
    std::vector<unsigned> taskID_list;   // pincodes of the mapped tasks, in mapping order

    explicit abs_synch(sc_core::sc_module_name name);

    // A task indication (22) or transfer indication (26); ownership passes.
    virtual void synchronize(message_type* msg) = 0;
    virtual void initialize();

    void connect_sched(abs_sched* s) { sched = s; }
    void disconnect() { sched = nullptr; }
    void set_offset_time(sc_core::sc_time t) { offset_time = t; }
    void push_taskID(unsigned pincode) { taskID_list.push_back(pincode); }
};
