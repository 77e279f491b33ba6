// The output files and switches that the configuration file declares.
#pragma once

#include "run_settings.h"

class parser;

// Looks the run's constants up in the configuration and opens the output
// files it names; they are created when the run commits to them.
void read_configuration_constants(run_settings& s, const parser& scanPrt);

// An output file named by the configuration, registered to be flushed when
// the run ends on an error; it is created (truncated) at its commit, and one
// that cannot be created then ends the run, naming the path and the constant.
deferred_ofstream* open_output_file(const std::string& path, const char* constant);

// Closes and deletes an output file, if any, and unregisters it.
void close_output_file(deferred_ofstream*& f);

// Creates the files opened by read_configuration_constants, with what has
// been written to them so far: done once the first iteration is set up, so
// that an error found in the inputs, the model or that set-up leaves every
// earlier file as it was. Later calls do nothing.
void commit_output_files(run_settings& s);
