// Ending the program on an error: every error exits with status 1, after the
// console and every registered output file have been flushed.
#pragma once

#include <ostream>

// Output files that must be flushed when the program ends on an error.
void vesk_register_stream(std::ostream* s);
void vesk_unregister_stream(std::ostream* s);

// Flushes standard output and every registered stream; allocates nothing.
void vesk_flush_outputs();

// Flushes standard output and every registered stream, then exits with 1.
[[noreturn]] void vesk_error_exit();
