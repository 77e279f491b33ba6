// The kernel's own text of a time, for the trace lines.
#pragma once

#include <string>

#include <systemc>

// The text that sc_time::to_string gives ("0 s", "250 ns", "3 us"). Building
// it is costly and the trace lines of one instant share their time, so the
// text of the last time asked for is kept; the reference holds until the next
// call.
const std::string& kernel_time_text(const sc_core::sc_time& t);
