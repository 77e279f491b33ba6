// Banner and run-time report of the framework.
#pragma once

#include <cstdint>

// Process times in milliseconds.
struct process_times {
    int64_t user_ms = 0;
    int64_t sys_ms = 0;
    int64_t real_ms = 0;
};

process_times sample_process_times();

// The framework's banner, at the start of every run.
void print_banner();

// "Simulated ... iterations." (unless itrcount is 1), the run-time report
// between the two samples and the closing lines.
void print_run_time_report(uint32_t itrcount, uint32_t skip_counter,
                           const process_times& start, const process_times& end);
