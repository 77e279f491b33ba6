// Reading the command line of the framework.
#pragma once

#include "run_settings.h"

class input_readers;
class vesk_macros;

// Reads the words after the program name strictly in the order
//   -app <task graphs> -rsc <resources> -cmm <communication> -prt <configuration>
//   [-itr <count>] <OCP parameters> <number of PEs> <simulated time in ns>
// An option word met anywhere else is a file name of the list being read.
// Every word is checked before any file is read; then every file is handed
// to its reader in command-line order, and the OCP parameter file is read
// into s.ocpParamMap. Every fault ends the run.
void read_command_line(int argc, char* argv[], run_settings& s, input_readers& readers,
                       vesk_macros& macros);
