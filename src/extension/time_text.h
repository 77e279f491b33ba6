// Times written as plain numbers of nanoseconds (the numeric time columns).
#pragma once

#include <string>

#include <systemc>

// Whole nanoseconds for every unit the kernel may choose (1 ms gives
// 1000000). A part below the nanosecond is dropped, or, with keep_fraction,
// written as its exact decimal fraction without trailing zeros.
std::string time_ns_text(const sc_core::sc_time& time, bool keep_fraction = false);
