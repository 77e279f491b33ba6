// The check of every file a run will write, made before the first is opened.
#pragma once

#include <cstdint>

#include "run_settings.h"

class parser;

// Works out every output file the configuration names: the six files opened
// at the start, and the memory profile and waveform files of every iteration
// that can run (type_count processor types). Ends the run, before any file is
// created or truncated, when one of them cannot be created, or is the same
// file as an input file or as another output. Outputs that are not regular
// files (FIFOs, devices, the process's own descriptors) are left to work as
// they do.
void check_output_files(const run_settings& s, const parser& scanPrt, uint32_t type_count);
