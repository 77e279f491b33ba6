// A periodic task: one node of a periodic application's task graph.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <systemc>
#include <vector>

#include "application/task_stepper.h"
#include "base_cl/abs_task.h"
#include "rtos/rtos_types.h"

class performance_monitor;

class PerTask : public abs_task {
public:
    enum t_state { s_inactive = 0, s_ready = 1, s_running = 2, s_preempted = 3 };

    // committed state; negated during a cycle with a deadline miss
    sc_core::sc_signal<char> sig_state;

    SC_HAS_PROCESS(PerTask);
    PerTask(sc_core::sc_module_name name_, unsigned threadID_, unsigned taskID_, unsigned appID_,
            unsigned period_, unsigned deadline_, unsigned offset_, std::ostream* logFile_,
            bool screen_dump_, performance_monitor* performance_mon_);
    ~PerTask() override;

    // abs_task
    void initialize() override;
    void command(message_type* msg) override;
    unsigned get_pincode() override { return pincode; }
    void set_pe(unsigned pe_) override { pe = pe_; }
    unsigned get_pe() override { return pe; }
    // A task counts its release point only while connected: the edges before
    // a change of connection are counted first.
    void connect_synch(abs_synch* s) override;
    void connect_alloc(abs_alloc* a) override;
    void disconnect() override;
    void end_of_elaboration() override;

    unsigned get_taskID() const { return taskID; }
    unsigned get_appID() const { return appID; }
    const std::string& get_task_name() const { return taskname; }
    void set_execution_time(unsigned BCET_, unsigned WCET_)
    {
        BCET = BCET_;
        WCET = WCET_;
    }
    void set_prg_memory(unsigned m) { prg_memory = m; }
    unsigned get_prg_memory() const { return prg_memory; }
    void update_tx_datamem(unsigned m) { tx_datamem += m; }
    void update_rx_datamem(unsigned m) { rx_datamem += m; }
    void init_soc_comm()
    {
        soc.clear();
        soc_transfer_enable = false;
    }
    // Appends one outgoing transfer to a successor on another element.
    // graph_ and etype_, the task-graph file and the edge type the transfer
    // comes from, are named by the zero-size error when graph_ is given.
    void push_soc_comm_nfo(unsigned taskID_, unsigned appID_, unsigned addrLO_, unsigned addrHI_,
                           unsigned size_, unsigned type_, const char* graph_ = nullptr,
                           unsigned etype_ = 0);
    void new_resource_requirement(unsigned ID_, unsigned RRT_, unsigned CSL_);
    // The task graph has completed: a blocked task may be released again,
    // from the next edge on (a step later in this edge still finds it
    // blocked, so the kernel's order of the steps does not matter).
    void unblock();

    // Execution time of a new job, BCET to WCET - 1 (at least 1).
    unsigned generate_Comptime();

    // The step of one rising clock edge: release, count the job down, count
    // the deadline.
    void state_machine();
    // on newStateEvent: commit new_state, report a deadline miss
    void refresh_state();
    // notifies newStateEvent unless the commit would change nothing
    void notify_commit();

    // Edges are numbered from 1, the first rising edge; the stepper
    // (task_stepper) takes the task's step on edge `edge`.
    void step_at(uint64_t edge);
    // Counts the edges after stepped_edge up to `edge` as steps that only
    // count down, in the committed state.
    void catch_up(uint64_t edge);
    // The edges a step changes nothing on, in the committed state, from
    // stepped_edge on: the counters go down by n.
    void count_down(unsigned n);
    // The next edge on which a step does more than count down.
    uint64_t next_event_edge() const;
    // Asks the stepper for a step on the next such edge.
    void schedule_wake();
    uint64_t done_edge() const { return task_stepper::instance().done_edge(stepper_index); }

    message_type* sendIndication(unsigned indication);
    message_type* soc_transfer();
    message_type* sendResourceInfo(unsigned resource_id, unsigned action);
    void send_to_synch(message_type* msg);
    void send_to_alloc(message_type* msg);

    std::string taskname;   // the name the task was created with
    std::vector<std::unique_ptr<resource_req_info_type>> resource_list;
    std::vector<soc_comm_nfo_type> soc;
    sc_core::sc_event newStateEvent;   // new_state may have changed
    bool blocking;
    sc_core::sc_time unblock_time;   // instant of the last unblock
    bool blocking_enable;
    bool soc_transfer_enable;
    bool after_offset;
    unsigned pe;
    unsigned threadID;
    unsigned taskID;
    unsigned appID;
    unsigned pincode;
    unsigned period;
    unsigned BCET;
    unsigned WCET;
    unsigned deadline;
    unsigned offset;
    // The three counters hold their values after the step of stepped_edge;
    // catch_up(done_edge()) brings them to the current edge.
    unsigned comp_time;
    unsigned per_counter;
    unsigned dl_counter;
    char committed_sig;   // what refresh_state last wrote to sig_state
    unsigned context_switch;
    unsigned priority;
    t_state state;
    t_state new_state;
    unsigned prg_memory;
    unsigned tx_datamem;
    unsigned rx_datamem;
    unsigned stepper_index;      // the task's place in the stepper's order
    uint64_t stepped_edge;       // the counters hold the values after this edge's step
    uint64_t wake_edge;          // the edge of the stepper's wake-up for the task
    sc_core::sc_time run_time;   // when the current job was started: its RUN, or a RESUME before it ran
    bool tx_withdrawn;           // its tx words were taken back by a PAUSE on that instant
    bool resumed_start;          // run_time is that of a RESUME of a job that had not run
    bool screen_dump;
    std::ostream* logFile;       // the application log, may be empty
    performance_monitor* performance_mon;
};
