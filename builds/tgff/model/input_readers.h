// The readers of the input files named on the command line. Each file is
// handed to its reader as soon as the command line names it.
#pragma once

#include <string>

class input_readers {
public:
    // A task-graph file; its application index is its position on the command line.
    void task_graph(const std::string& path);
    // A resource file; its processor type is its position on the command line.
    void resource(const std::string& path);
    // A communication file; only the first is used.
    void communication(const std::string& path);
    // The configuration file, read with the address-range check on; true on error.
    bool configuration(const std::string& path);
};
