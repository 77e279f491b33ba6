// The interfaces' default bodies: report an operation that the concrete
// module does not define, and end the program.
#pragma once

#include <systemc>

[[noreturn]] void abs_not_defined(const sc_core::sc_object* module, const char* what);
