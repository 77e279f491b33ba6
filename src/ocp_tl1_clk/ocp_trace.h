// Helpers shared by the OCP engines: trace output and fatal errors.
#pragma once

#include <fstream>
#include <string>

#include <systemc>

// The time column of a trace: now minus offset, as the kernel writes a time,
// right-aligned in 10 characters.
std::string ocp_trace_time(const sc_core::sc_time& offset);

// Writes a trace to standard output (when screen_dump) and to the log file
// (when given), standard output first.
void ocp_trace_write(bool screen_dump, std::ofstream* logFile, const std::string& text);

// Prints an error text on standard output and ends the program (status 1).
[[noreturn]] void ocp_fatal(const std::string& text);

// Bit t of a thread-busy mask; threads from 32 on have no bit.
inline bool ocp_thread_bit(uint32_t mask, uint32_t t) { return t < 32 && ((mask >> t) & 1u) != 0; }
