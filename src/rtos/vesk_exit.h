// Ending the program on an error: every error exits with status 1, after the
// console and every registered output file have been flushed.
#pragma once

#include <ostream>
#include <string>

// Output files that must be flushed when the program ends on an error.
void vesk_register_stream(std::ostream* s);
void vesk_unregister_stream(std::ostream* s);

// Flushes standard output and every registered stream; allocates nothing.
void vesk_flush_outputs();

// A line naming where the input in use comes from (a file, a line); while it
// is set, an error that ends the run prints it after its own text. An empty
// note clears it.
void vesk_set_error_note(const std::string& note);

// Prints the note, if any, flushes standard output and every registered
// stream, then exits with 1.
[[noreturn]] void vesk_error_exit();
