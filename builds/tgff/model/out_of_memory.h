// An allocation that fails ends the run like any other error: the outputs
// are flushed, a fixed message goes to standard output and the exit status
// is 1, instead of an exception thrown through the kernel.
#pragma once

// The new-handler; it allocates nothing.
[[noreturn]] void vesk_out_of_memory();

// Installs vesk_out_of_memory as the program's new-handler.
void install_out_of_memory_handler();
