// Helpers shared by the OCP engines: trace output and fatal errors.
#pragma once

#include <fstream>
#include <string>

#include <systemc>

#include "rtos/rtos_types.h"

// The time column of a trace: now minus offset, as the kernel writes a time,
// right-aligned in 10 characters.
std::string ocp_trace_time(const sc_core::sc_time& offset);

// Writes a trace to standard output (when screen_dump) and to the log file
// (when given), standard output first.
void ocp_trace_write(bool screen_dump, std::ofstream* logFile, const std::string& text);

// Prints an error text on standard output and ends the program (status 1).
[[noreturn]] void ocp_fatal(const std::string& text);

// Ends the program on a RUN that came while the previous one is still in use;
// head opens the text and names the engine.
[[noreturn]] void ocp_message_conflict(const std::string& head, const io_message_type& received,
                                       const io_message_type& previous);

// Ends the program when an engine has no driver to talk to; where names the
// function, name the engine.
[[noreturn]] void ocp_no_driver(const char* where, const char* name);

// Bit t of a thread-busy mask; threads from 32 on have no bit.
inline bool ocp_thread_bit(uint32_t mask, uint32_t t) { return t < 32 && ((mask >> t) & 1u) != 0; }
