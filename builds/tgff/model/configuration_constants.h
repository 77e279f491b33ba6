// The output files and switches that the configuration file declares.
#pragma once

#include "run_settings.h"

class parser;

// Looks the run's constants up in the configuration and opens the output
// files it names (truncated). A file that cannot be created ends the run.
void read_configuration_constants(run_settings& s, const parser& scanPrt);

// Opens an output file named by the configuration, registered to be flushed
// when the run ends on an error; a file that cannot be created ends the run,
// naming the path and the constant.
std::ofstream* open_output_file(const std::string& path, const char* constant);
