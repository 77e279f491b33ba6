// RTOS trace monitor of a processing element: one trace line for every
// message that passes between the element's RTOS modules.
#pragma once

#include <ostream>
#include <systemc>

#include "rtos/rtos_types.h"

class monitor {
public:
    unsigned peID;                  // printed after "     PE#"
    bool screen_dump;               // every line also to standard output
    std::ostream* logFile;          // every line to this file too; not owned, may be empty
    sc_core::sc_time offset_time;   // start of the current iteration

    monitor(unsigned peID_, bool screen_dump_, std::ostream* logFile_);

    void set_offset_time(sc_core::sc_time offset_time_) { offset_time = offset_time_; }

    // Task indications (22), resource indications (23) and SoC-transfer
    // indications (26) as the synchronizer or allocator receives them.
    void mon_application(message_type* msg);
    // Allocator replies (24) as the scheduler receives them.
    void mon_allocator(message_type* msg);
    // Scheduler commands as the task container or I/O task receives them.
    void mon_scheduler(message_type* msg);

private:
    void write_application(std::ostream& os, const message_type& msg) const;
    void write_allocator(std::ostream& os, const message_type& msg) const;
    void write_scheduler(std::ostream& os, const message_type& msg) const;
    void write_prefix(std::ostream& os) const;
    void write_stamp(std::ostream& os) const;
};
