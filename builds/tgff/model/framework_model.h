// The simulated platform: built once from the input files, then run for
// every iteration.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include <systemc>

#include "pe/PE_TL1.h"
#include "rtos/parser_records.h"
#include "run_settings.h"

class abs_task;
class dependency_control;
class input_readers;
class performance_monitor;
class PerTask;
class SoC_comm_ocp20_tl1;
class vesk_macros;

class framework_model {
public:
    // Creates the one clock "Clk": 1 ns period, duty cycle 0.5.
    framework_model();
    // Deletes every module the model built.
    ~framework_model();
    framework_model(const framework_model&) = delete;
    framework_model& operator=(const framework_model&) = delete;

    // Builds the whole model from the readers' records: dependency
    // controller, performance monitor, OCP channels, processing elements,
    // communication model, tasks, initial partition, result table header.
    void build(run_settings& s, input_readers& readers, vesk_macros& macros);

    // Runs s.Itrcount iterations: the user-defined architecture when it is 1,
    // otherwise the exploration of processor-type assignments.
    void run_iterations(run_settings& s, input_readers& readers, vesk_macros& macros);

    // Closes the waveform file of the last iteration, if any.
    void close_waveform();
    // Hands the PE log back before it is closed: the performance monitor
    // counts what is written to it.
    void release_pe_log();

private:
    // The resource record of a processor type; an unknown type ends the run.
    const rsc_DB_type& resource(input_readers& readers, uint32_t type);
    // Gives every task its execution time bounds on its element's type; in
    // the exploration a task that cannot run there is moved. False when a
    // task can neither run nor be moved.
    bool check_executability(run_settings& s, input_readers& readers, bool explore);
    void open_memory_profile(run_settings& s, input_readers& readers, uint32_t itr);
    void open_waveform(run_settings& s, input_readers& readers, uint32_t itr);
    void write_result_row(run_settings& s, input_readers& readers, uint32_t itr, bool ran);
    void flush_and_initialize(uint32_t itr);

    sc_core::sc_clock* CLK;
    dependency_control* dependency = nullptr;
    performance_monitor* performance_mon = nullptr;
    std::vector<pe_ocp_channel_type*> chm; // "OCPM%d": element's master, network's slave
    std::vector<pe_ocp_channel_type*> chs; // "OCPS%d": network's master, element's slave
    std::vector<PE_TL1*> pe;
    SoC_comm_ocp20_tl1* soc_comm = nullptr;
    std::vector<PerTask*> task_pool;       // every task, owned
    std::deque<abs_task*> abs_task_pool;   // the same tasks, as the elements map them

    std::vector<rsc_DB_type> rsc_table;    // the processor types, read once
    std::vector<uint32_t> pe_type;         // processor type of each element in this iteration
    std::vector<bool> pe_trial;            // elements tried for moving a task (exploration)
    sc_core::sc_time oldSimTime;           // start of the current iteration
    sc_core::sc_trace_file* vcdFile = nullptr;
    bool kernel_initialized = false;
};
