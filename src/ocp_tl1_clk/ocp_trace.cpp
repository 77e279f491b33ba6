/*
 * Builds the trace and error texts of the OCP engines. The two reporting functions for a
 * conflicting message and a missing driver put their text together in a string stream first and
 * pass it on whole to ocp_fatal, which prints it and ends the program, so control does not come
 * back to the engine.
 */
#include "ocp_tl1_clk/ocp_trace.h"

#include <iostream>
#include <sstream>

#include "rtos/kernel_time_text.h"
#include "rtos/vesk_exit.h"

std::string ocp_trace_time(const sc_core::sc_time& offset)
{
    // right-aligned in 10 columns
    const std::string& t = kernel_time_text(sc_core::sc_time_stamp() - offset);
    // A text of 5 characters gets 5 blanks in front; one of 10 or more is returned whole, so a
    // long time widens the column instead of being cut.
    return t.size() < 10 ? std::string(10 - t.size(), ' ') + t : t;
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

void ocp_message_conflict(const std::string& head, const io_message_type& received,
                          const io_message_type& previous)
{
    std::ostringstream s;
    s << head << " Message pointer conflict. A new message pointer has been"
      << " received, while the previous message pointer is still"
      << " in use. This indicates an uncovered condition.\n"
      << "Received message pointer charateristics:\n"
      << "comm: " << 1 << "\n"
      << "type: " << received.type << "\n"
      << "Previous message pointer charateristics:\n"
      << "comm: " << previous.comm << "\n"
      << "type: " << previous.type << "\n";
    ocp_fatal(s.str());
}

void ocp_no_driver(const char* where, const char* name)
{
    std::ostringstream s;
    s << "\n*** Error in " << where << " for " << name << ":"
      << " iodrv is a NULL pointer (io driver has not been connected)." << "\n";
    ocp_fatal(s.str());
}
