/*
 * Turns named constants of the parsed configuration into run settings: a file constant becomes a
 * heap-allocated output stream, a switch constant a flag. Opening registers the stream with the
 * exit code and closing unregisters it, so the two must stay paired. Text written before the
 * commit step is held in memory.
 */
#include "configuration_constants.h"

#include <iostream>

#include "parsers/parser.h"
#include "rtos/vesk_exit.h"

namespace {

void file_constant(const parser& p, const char* name, deferred_ofstream*& file)
{
    const_type c{};
    if (p.get_constant(name, c))
        file = open_output_file(c.str_arg, name);
}

void switch_constant(const parser& p, const char* name, bool& flag)
{
    const_type c{};
    // Any non-zero value switches the flag on; an absent constant leaves it as the settings had
    // it.
    if (p.get_constant(name, c))
        flag = c.val_arg != 0;
}

} // namespace

deferred_ofstream* open_output_file(const std::string& path, const char* constant)
{
    auto* f = new deferred_ofstream(path, constant);
    vesk_register_stream(f);
    return f;
}

void close_output_file(deferred_ofstream*& f)
{
    if (f) {
        f->close();
        // Unregistered before the delete, so that the exit code keeps no pointer to a freed
        // stream.
        vesk_unregister_stream(f);
        delete f;
        f = nullptr;
    }
}

void commit_output_files(run_settings& s)
{
    // s.mem_file is not in this list: open_memory_profile commits it itself.
    for (deferred_ofstream* f : { s.pe_logfile, s.soc_logfile, s.app_logfile, s.result_file,
                                  s.contention_file, s.mem_map_file })
        if (f)
            f->commit();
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
