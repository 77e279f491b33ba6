// The platform's performance book: busy edges per element, I/O-task states,
// program and data memory per element, deadline misses per application; it
// writes the utilisation table and the memory profile.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <systemc>
#include <vector>

struct pe_DB_type {
    bool idle;      // the element runs nothing
    double count;   // rising edges counted busy
    unsigned owner; // pincode of the job that made the element busy
};

struct iotask_DB_type {
    unsigned type;      // current I/O-task state, 0 (idle) to 5
    double count[6];    // rising edges spent in each state
};

class performance_monitor : public sc_core::sc_module {
public:
    static constexpr unsigned IOTASK_STATES = 6;

    sc_core::sc_in<bool> clock;            // rising edge: sample the book
    unsigned PEcount;
    unsigned AppCount;
    unsigned Itrcount;                     // current iteration, printed in both outputs
    std::ostream* logFile;                 // element log: utilisation table; not owned, and it
                                           // must outlive the monitor or be set to none first
    std::ostream* memFile;                 // current memory profile; not owned
    std::vector<bool> trackDeadline;       // per application: a deadline was missed
    std::vector<pe_DB_type> pe_DB;
    std::vector<iotask_DB_type> iotask_DB;
    std::vector<unsigned> prg_memory;
    std::vector<unsigned> data_memory;
    sc_core::sc_time offset_time;          // start of the current iteration
    sc_core::sc_time prvPlotTime;          // relative time of the last profile row
    std::vector<unsigned> prvPrgMem;
    std::vector<unsigned> prvDataMem;
    bool doMemEntry;

    SC_HAS_PROCESS(performance_monitor);
    performance_monitor(sc_core::sc_module_name name_, unsigned PEcount_, unsigned AppCount_,
                        std::ostream* logFile_, std::ostream* memFile_);
    ~performance_monitor() override;

    // While a log is set, everything written to it passes the monitor's
    // counter; another log, none or the monitor's end gives the stream its
    // own buffer back.
    void set_logFile(std::ostream* logFile_);
    void set_memFile(std::ostream* memFile_);
    void set_offset_time(sc_core::sc_time offset_time_) { offset_time = offset_time_; }
    void initialize(unsigned Itrcount_);

    // op: 0 subtract, 1 add, 2 clear
    void update_prg_memory(unsigned op, unsigned prg_mem, unsigned pe);
    void update_data_memory(unsigned op, unsigned data_mem, unsigned pe);
    // owner: pincode of the job that starts or ends computing (the I/O
    // task's by default). A job that ends leaves the element busy when
    // another job has taken it over on the same edge, so the book does not
    // depend on the kernel's order of the edge's processes.
    void pe_busy(unsigned pe, unsigned owner = 0xFFFFFFFFu);
    void pe_idle(unsigned pe, unsigned owner = 0xFFFFFFFFu);
    void iotask_state(unsigned type, unsigned pe);
    void set_DeadlineMiss(unsigned AppId_);
    bool get_DeadlineMiss(unsigned AppId_);

    // Brings the busy and I/O-task counts up to the samples taken so far.
    void update_counts();
    void pe_utilization_summary(unsigned clock_period, double simulation_time, std::ostream* logFile_);
    void iotask_usage_summary(unsigned clock_period, double simulation_time, std::ostream* logFile_);

    // The time as a bare number of nanoseconds.
    std::string fix_time_str(sc_core::sc_time time);

private:
    // rising edge: note the edge; with a memory profile, two delta cycles
    // later write its row
    void update_monitor_DB();
    // Samples of the book taken so far: one per rising edge, two delta
    // cycles after it.
    uint64_t samples_taken() const;
    void count_busy(unsigned pe, uint64_t samples);
    void count_iotask(unsigned pe, uint64_t samples);
    void write_utilization_header(std::ostream& os, const char* column);
    void write_memory_header(std::ostream& os);
    void start_table_line(std::ostream& os);
    void end_table_line(std::ostream& os);
    void take_log(std::ostream* log);
    void release_log();

    unsigned sample_phase;   // delta cycles still to wait before the sample
    uint64_t edges = 0;                   // rising edges seen
    sc_core::sc_time edge_time;           // instant of the last one
    sc_dt::uint64 edge_delta = 0;         // its delta cycle
    std::vector<uint64_t> busy_counted;   // per element: samples in pe_DB's count
    std::vector<uint64_t> io_counted;     // per element: samples in iotask_DB's counts
    // Counts every character written to the log, by any writer; sits
    // between logFile and the log's own buffer while the log is set.
    class write_counter;
    std::unique_ptr<write_counter> log_counter;
    uint64_t table_end = 0;   // characters written to the log when the last table line ended
};
