// One processing element: builds, owns and wires the element's RTOS model
// (task container, synchronizer, allocator, both schedulers, trace monitor),
// its I/O task and its OCP I/O device. The tasks are the entry's; the element
// only maps them at every iteration.
#pragma once

#include <deque>
#include <fstream>

#include <systemc>

#include "ocp_tl1_clk/TL1_IO.h"

class abs_alloc;
class abs_sched;
class abs_synch;
class abs_task;
class application;
class dependency_control;
class DS_synch;
class EDF_sched;
class io_task;
class monitor;
class performance_monitor;
class PI_alloc;
class RM_sched;

typedef OCP_TL1_Channel<OCP_TL1_DataCl<unsigned int, unsigned int> > pe_ocp_channel_type;

class PE_TL1 : public sc_core::sc_module {
public:
    sc_core::sc_in_clk clock; // the one system clock
    // Running task and application + 1, written by whichever scheduler is
    // active; both schedulers drive them, from the processes that call them.
    sc_core::sc_signal<unsigned int, sc_core::SC_UNCHECKED_WRITERS> taskID;
    sc_core::sc_signal<unsigned int, sc_core::SC_UNCHECKED_WRITERS> appID;

    application* app;        // task container (owned)
    monitor* mon;            // RTOS trace monitor (owned), none when the element does not trace
    abs_synch* synch;        // the synchronizer in use, always ds_synch
    abs_alloc* alloc;        // the allocator in use, always pi_alloc
    abs_sched* sched;        // the active scheduler
    DS_synch* ds_synch;      // owned
    PI_alloc* pi_alloc;      // owned
    RM_sched* rm_sched;      // owned
    EDF_sched* edf_sched;    // owned
    io_task* io_drv;         // owned
    TL1_IO* io_dev;          // owned
    unsigned processor;      // processor type (resource-file index)
    unsigned pe_id;          // the element's number
    unsigned addr_lo, addr_hi; // the element's OCP address range
    bool screen_dump;        // the element traces to standard output
    performance_monitor* performance_mon; // shared, not owned
    dependency_control* dependency;       // shared, not owned
    std::ofstream* logFile;  // the element's log, not owned, may be none
    unsigned master_buffer_size, slave_buffer_size; // as last set; saved here by flush_mode

    PE_TL1(sc_core::sc_module_name name, unsigned pe_id_, performance_monitor* performance_mon_,
           dependency_control* dependency_, bool screen_dump_, std::ofstream* logFile_);
    ~PE_TL1() override;
    PE_TL1(const PE_TL1&) = delete;
    PE_TL1& operator=(const PE_TL1&) = delete;

    // Wires the modules in use to each other.
    void connect();
    // 0 rate-monotonic, 1 earliest-deadline-first.
    void set_scheduler(unsigned int kind);
    // One kind each; accepted and ignored.
    void set_synchronizer(unsigned int) {}
    void set_allocator(unsigned int) {}
    void set_processor(unsigned int type) { processor = type; }
    void set_address(unsigned int lo, unsigned int hi)
    {
        addr_lo = lo;
        addr_hi = hi;
    }
    void get_address(unsigned int& lo, unsigned int& hi) const
    {
        lo = addr_lo;
        hi = addr_hi;
    }
    // The element's master on ch ("OCPM%d"), its slave on ch ("OCPS%d").
    void connect_OCP_Master(pe_ocp_channel_type* ch);
    void connect_OCP_Slave(pe_ocp_channel_type* ch);
    void set_master_buffer_size(unsigned int n);
    void set_slave_buffer_size(unsigned int n);
    // Takes this element's tasks out of the pool of every task.
    void map_tasks(std::deque<abs_task*>* pool);
    unsigned get_task_count();
    // Start of a new iteration.
    void initialize();
    // Before the flush run: the RTOS forgets its tasks, the device's buffers
    // become unbounded so that transfers under way can drain.
    void flush_mode();
    // After the flush run: the device's buffer sizes as before.
    void flush_done();
    void set_offset_time(sc_core::sc_time t);
};
