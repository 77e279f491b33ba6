// Settings of one run of the framework, kept by the entry for the whole run.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "deferred_ofstream.h"

struct run_settings {
    uint32_t Itrcount = 1;    // 1: user-defined architecture; otherwise exploration
    uint32_t PEcount = 0;     // number of processing elements
    uint32_t simTime = 0;     // simulated time of one iteration, ns
    uint32_t skipCounter = 0; // iterations skipped so far

    std::map<std::string, std::string> ocpParamMap; // OCP parameter names and values

    // Input files in command-line order.
    std::vector<std::string> app_files; // task-graph files; index = application
    std::vector<std::string> rsc_files; // resource files; index = processor type
    std::vector<std::string> cmm_files; // communication files; the first is used
    std::string prt_file;               // configuration file
    std::string ocp_file;               // OCP parameter file

    // Output files named by the configuration; null when not declared.
    deferred_ofstream* pe_logfile = nullptr;
    deferred_ofstream* soc_logfile = nullptr;
    deferred_ofstream* app_logfile = nullptr;
    deferred_ofstream* result_file = nullptr;
    deferred_ofstream* contention_file = nullptr;
    deferred_ofstream* mem_map_file = nullptr;
    deferred_ofstream* mem_file = nullptr; // memory profile of the current iteration

    // Switches named by the configuration.
    bool pe_screen_dump = false;
    bool soc_screen_dump = false;
    bool app_screen_dump = false;
    bool single_app_cycle = false;
    bool ocp_monitor = false;
    bool mem_map_screen_dump = false;
};
