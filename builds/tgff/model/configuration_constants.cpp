/*
 * Carries the constants of the parsed configuration into the run settings: one that names a file
 * becomes an open stream, a numeric one becomes a switch. Both helpers leave the setting untouched
 * when the constant is absent, so defaults belong in run_settings.
 */
#include "configuration_constants.h"

#include <iostream>

#include "parsers/parser.h"
#include "rtos/vesk_exit.h"

namespace {

void file_constant(const parser& p, const char* name, std::ofstream*& file)
{
    const_type c{};
    if (p.get_constant(name, c))
        file = open_output_file(c.str_arg, name);
}

void switch_constant(const parser& p, const char* name, bool& flag)
{
    const_type c{};
    // A constant given as 0 turns off a switch that is on by default.
    if (p.get_constant(name, c))
        flag = c.val_arg != 0;
}

} // namespace

std::ofstream* open_output_file(const std::string& path, const char* constant)
{
    auto* f = new std::ofstream(path, std::ios::out | std::ios::trunc);
    if (!f->is_open()) {
        delete f;
        std::cout << "\n*** Error in configuration file: Cannot create the output file \"" << path
                  << "\" named by " << constant << ".\n";
        vesk_error_exit();
    }
    // Registered only after a successful open, so the failure branch can delete the stream
    // directly. Code that deletes it later must unregister it first, as close_stream does.
    vesk_register_stream(f);
    return f;
}

void read_configuration_constants(run_settings& s, const parser& p)
{
    file_constant(p, "pe_logfile", s.pe_logfile);
    file_constant(p, "soc_logfile", s.soc_logfile);
    file_constant(p, "app_logfile", s.app_logfile);
    file_constant(p, "result_file", s.result_file);
    file_constant(p, "contention_file", s.contention_file);
    file_constant(p, "mem_map_file", s.mem_map_file);
    switch_constant(p, "pe_screen_dump", s.pe_screen_dump);
    switch_constant(p, "single_app_cycle", s.single_app_cycle);
    switch_constant(p, "soc_screen_dump", s.soc_screen_dump);
    switch_constant(p, "app_screen_dump", s.app_screen_dump);
    switch_constant(p, "mem_map_screen_dump", s.mem_map_screen_dump);
    switch_constant(p, "ocp_monitor", s.ocp_monitor);
}
