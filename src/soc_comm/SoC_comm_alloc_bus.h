// Allocator of the one shared bus: grants it to one transfer at a time,
// refuses (and pauses) every other requester, hands it over on release and
// counts every refusal as contention.
#pragma once

#include <ostream>
#include <string>

#include <systemc>

#include "base_cl/abs_comm_alloc.h"
#include "rtos/rtos_types.h"

class SoC_comm_alloc_bus : public abs_comm_alloc {
public:
    bool screen_dump;                 // trace lines to standard output too
    std::ostream* logFile;            // communication log, may be null
    std::ostream* contentionFile;     // contention table, may be null
    uint32_t bus;                     // 0 free, else 1 holder + waiting transfers
    double refuse_counter;            // refusals since the last initialize
    uint32_t itr_count;               // number of the current iteration

    SoC_comm_alloc_bus(sc_core::sc_module_name name, bool screen_dump_, std::ostream* logFile_,
                       std::ostream* contentionFile_);

    void initialize(unsigned int itr_count_) override;
    double get_refuse_count() override;
    void comm_allocate(noc_message_type* msg) override;

    // Release notice for the resource (select, i, j) to the scheduler.
    void send_release_message(unsigned int select, unsigned int i, unsigned int j);
    // Pause notice for the source thread of a refused transfer.
    void set_pause(unsigned int srcNode, unsigned int msgType, unsigned int threadID);
    // Time column of the contention table: whole nanoseconds.
    std::string fix_time_str(sc_core::sc_time time);

private:
    void trace(int kind, const noc_message_type* msg);
    void trace_line(std::ostream& os, int kind, const noc_message_type* msg);
    void contention_row(uint32_t count);
};
