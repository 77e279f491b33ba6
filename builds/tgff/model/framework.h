// The framework's run, from the command line to the run-time report.
#pragma once

// Returns the process exit status: 0 after a completed run, 1 after the help
// text or when the only iteration of a user-driven run was skipped. Every
// error ends the process with status 1.
int run_framework(int argc, char* argv[]);
