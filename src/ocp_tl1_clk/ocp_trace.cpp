#include "ocp_tl1_clk/ocp_trace.h"

#include <iomanip>
#include <iostream>
#include <sstream>

#include "rtos/vesk_exit.h"

std::string ocp_trace_time(const sc_core::sc_time& offset)
{
    std::ostringstream s;
    s << std::setw(10) << (sc_core::sc_time_stamp() - offset).to_string();
    return s.str();
}

void ocp_trace_write(bool screen_dump, std::ofstream* logFile, const std::string& text)
{
    if (screen_dump)
        std::cout << text;
    if (logFile)
        *logFile << text;
}

void ocp_fatal(const std::string& text)
{
    std::cout << text;
    vesk_error_exit();
}
