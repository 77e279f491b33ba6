// The readers of the input files named on the command line. Each file is
// handed to its reader as soon as the command line names it; the readers
// keep their records for the whole run.
#pragma once

#include <string>

#include "parsers/parser.h"
#include "parsers/scanAPP.h"
#include "parsers/scanCMM.h"
#include "parsers/scanRSC.h"

class input_readers {
public:
    input_readers() : scanPrt(2, 1) {}

    // A task-graph file; its application index is its position on the command line.
    void task_graph(const std::string& path) { scanApp.scan(path.c_str()); }
    // A resource file; its processor type is its position on the command line.
    void resource(const std::string& path) { scanRsc.openfile(path.c_str()); }
    // A communication file; only the first is used.
    void communication(const std::string& path) { scanComm.openfile(path.c_str()); }
    // The configuration file, read with the address-range check on; true on error.
    bool configuration(const std::string& path) { return scanPrt.scan_file(path.c_str(), true); }

    scanAPP scanApp;   // task graphs
    scanRSC scanRsc;   // processor types
    scanCMM scanComm;  // communication amounts
    parser scanPrt;    // configuration: a TASK: line carries 2 values, a RESOURCE: line 1
};
