// The simulated platform: built once from the input files, then run for
// every iteration.
#pragma once

#include <systemc>

#include "run_settings.h"

class input_readers;
class vesk_macros;

class framework_model {
public:
    // Creates the one clock "Clk": 1 ns period, duty cycle 0.5.
    framework_model();
    ~framework_model();
    framework_model(const framework_model&) = delete;
    framework_model& operator=(const framework_model&) = delete;

    // Builds the whole model from the readers' records.
    void build(run_settings& s, input_readers& readers, vesk_macros& macros);
    // Runs s.Itrcount iterations.
    void run_iterations(run_settings& s, input_readers& readers, vesk_macros& macros);

private:
    sc_core::sc_clock* CLK;
};
