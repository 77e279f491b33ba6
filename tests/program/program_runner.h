// Runs the built vesk binary in a directory with a list of arguments.
#pragma once

#include <string>
#include <vector>

#include "support/child_run.h"

// Runs the vesk binary in dir with args (after the program name).
ChildResult run_vesk(const std::string& dir, const std::vector<std::string>& args);

// The framework's banner, which starts every run's output.
std::string banner();

// The output with the value of every run-time line replaced by "T", after
// checking that each value is a plain number of seconds; "" when a value is
// malformed.
std::string mask_run_times(const std::string& out);

// Copies the test platform (two elements on a bus, the applications mp3 and
// gsm; tests/program/platform) into dir.
void copy_platform(const std::string& dir);

// Copies the example platform of examples/ into dir.
void copy_examples(const std::string& dir);

// Copies the mesh test platform (six elements on a mesh of span 2, four
// applications whose transfers contend for two links;
// tests/program/mesh_platform) into dir.
void copy_mesh_platform(const std::string& dir);
