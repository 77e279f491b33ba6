#include "input_readers.h"

// The files are kept by the command line; the readers themselves are not
// connected yet.

void input_readers::task_graph(const std::string&) {}

void input_readers::resource(const std::string&) {}

void input_readers::communication(const std::string&) {}

bool input_readers::configuration(const std::string&)
{
    return false;
}
