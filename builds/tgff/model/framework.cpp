/*
 * Drives one run: the command line and configuration fill the shared settings and readers, the
 * model is built from them and iterated, and the outputs are closed before the time report. Each
 * step uses what earlier ones stored, so the order is fixed.
 */
#include "framework.h"

#include <iostream>

#include "command_line.h"
#include "configuration_constants.h"
#include "display/Display.h"
#include "extension/vesk_macros.h"
#include "framework_model.h"
#include "input_readers.h"
#include "output_files.h"
#include "rtos/vesk_exit.h"
#include "run_settings.h"
#include "run_time_report.h"

namespace {

// Closes the output files in their fixed order.
void close_output_files(run_settings& s)
{
    close_output_file(s.pe_logfile);
    close_output_file(s.soc_logfile);
    close_output_file(s.app_logfile);
    close_output_file(s.result_file);
    close_output_file(s.mem_file);
    close_output_file(s.mem_map_file);
    close_output_file(s.contention_file);
}

} // namespace

int run_framework(int argc, char* argv[])
{
    vesk_macros macros;
    run_settings s;
    framework_model model;
    const process_times start = sample_process_times();

    print_banner();

    if (argc < 2) {
        Display().helpMsg();
        return 1;
    }

    input_readers readers;
    read_command_line(argc, argv, s, readers, macros);
    // Comes before the next call, which opens the output files.
    check_output_files(s, readers.scanPrt, readers.scanRsc.getRscDBCount());
    read_configuration_constants(s, readers.scanPrt);

    model.build(s, readers, macros);
    model.run_iterations(s, readers, macros);

    model.close_waveform();
    // The monitor lives until the model is destroyed on return, so its log pointer is cleared
    // before the log stream is deleted below.
    model.release_pe_log();
    close_output_files(s);
    const process_times end = sample_process_times();
    print_run_time_report(s.Itrcount, s.skipCounter, start, end);

    // A user-driven run whose only iteration was skipped simulated nothing.
    return (s.Itrcount == 1 && s.skipCounter > 0) ? 1 : 0;
}
