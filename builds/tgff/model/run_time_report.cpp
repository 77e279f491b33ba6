/*
 * Samples CPU and wall-clock times as millisecond counts and prints the differences between two
 * samples, so one must be taken before the measured work and one after it.
 */
#include "run_time_report.h"

#include <chrono>
#include <iostream>
#include <string>

#include <sys/resource.h>

namespace {

int64_t to_ms(const timeval& t)
{
    // Whole milliseconds only: 2 s and 345678 us give 2345.
    return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_usec / 1000;
}

// Seconds from a millisecond count, in single precision.
float seconds(int64_t ms)
{
    return static_cast<float>(ms) / 1000.0f;
}

const std::string rule(76, '=');

} // namespace

process_times sample_process_times()
{
    process_times t;
    rusage ru{};
    // If the call fails, both CPU times keep their default of 0.
    if (getrusage(RUSAGE_SELF, &ru) == 0) {
        t.user_ms = to_ms(ru.ru_utime);
        t.sys_ms = to_ms(ru.ru_stime);
    }
    // The steady clock counts from an arbitrary point, so real_ms has meaning only as a
    // difference; changes to the system time do not disturb it.
    t.real_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now().time_since_epoch())
                    .count();
    return t;
}

void print_banner()
{
    std::cout << "\n" << rule << "\n" << std::string(27, ' ') << "VESK SoC Modelling Framework"
              << "\n" << rule << "\n";
}

void print_run_time_report(uint32_t itrcount, uint32_t skip_counter,
                           const process_times& start, const process_times& end)
{
    if (itrcount != 1)
        std::cout << "\nSimulated " << itrcount - skip_counter << " of  " << itrcount
                  << " iterations." << "\n";
    std::cout << "\nSimulation runtime: " << "\n";
    std::cout << "\tuser time : " << seconds(end.user_ms - start.user_ms) << "\n";
    std::cout << "\tsys  time : " << seconds(end.sys_ms - start.sys_ms) << "\n";
    std::cout << "\treal time : " << seconds(end.real_ms - start.real_ms) << "\n";
    std::cout << "\n" << "Simulation Finished!" << "\n" << rule << "\n";
    std::cout.flush();
}
