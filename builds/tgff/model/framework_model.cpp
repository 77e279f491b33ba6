#include "framework_model.h"

#include <iostream>

#include "extension/vesk_macros.h"
#include "input_readers.h"

framework_model::framework_model()
    : CLK(new sc_core::sc_clock("Clk", 1, sc_core::SC_NS, 0.5))
{
}

framework_model::~framework_model()
{
    delete CLK;
}

// The platform modules are not connected yet: the run shows what the
// command line gave.
void framework_model::build(run_settings& s, input_readers&, vesk_macros&)
{
    std::cout << "\nCommand line:";
    for (size_t i = 0; i < s.app_files.size(); ++i)
        std::cout << "\n  task-graph file #" << i << ": " << s.app_files[i];
    for (size_t i = 0; i < s.rsc_files.size(); ++i)
        std::cout << "\n  resource file #" << i << ": " << s.rsc_files[i];
    for (size_t i = 0; i < s.cmm_files.size(); ++i)
        std::cout << "\n  communication file #" << i << ": " << s.cmm_files[i];
    std::cout << "\n  configuration file: " << s.prt_file;
    std::cout << "\n  OCP parameter file: " << s.ocp_file << " (" << s.ocpParamMap.size()
              << " parameters)";
    std::cout << "\n  processing elements: " << s.PEcount;
    std::cout << "\n  simulated time per iteration: " << s.simTime << " ns";
    std::cout << "\n  iterations: " << s.Itrcount << "\n";
}

void framework_model::run_iterations(run_settings&, input_readers&, vesk_macros&) {}
