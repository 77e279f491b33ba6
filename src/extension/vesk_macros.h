// Model-building operations of the program entry: the OCP parameter file,
// the processing elements' configuration blocks, the dependency records, the
// task partition, the tasks' remote receivers, the receive-address memory
// maps and the exploration's digit counting.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "extension/dependency_control.h"

class parser;
class scanAPP;
class scanCMM;
class PerTask;

// One processing element's configuration block.
struct pe_data_type {
    uint32_t addr_lo;   // "address", first value
    uint32_t addr_hi;   // "address", second value
    uint32_t processor; // "processor": resource file index
    uint32_t synch;     // "synchronizer"
    uint32_t alloc;     // "resource_allocator"
    uint32_t sched;     // "scheduler": 0 rate-monotonic, 1 earliest deadline first
    bool monitor;       // "monitor"
};

// The receive addresses of one task: one per predecessor on another element,
// in ascending order of the predecessor's number.
struct memory_map_type {
    uint32_t taskID; // stored task number
    uint32_t appID;
    std::deque<uint32_t> address;
};

class vesk_macros {
public:
    vesk_macros() = default;
    ~vesk_macros() = default;
    vesk_macros(const vesk_macros&) = delete;
    vesk_macros& operator=(const vesk_macros&) = delete;

    // Reads an OCP parameter file: whitespace-separated name/value tokens
    // in pairs. A name given twice keeps its first value; a last name
    // without a value is ignored. A file that cannot be opened ends the run.
    // Prints a warning line, in file order, for a value where a name is
    // expected, a known parameter whose value the channels do not take, and
    // a known name written in other letter case.
    static void read_map_from_file(const std::string& filename,
                                   std::map<std::string, std::string>& myParamMap);

    // The configuration block of element pe; a missing block or entry ends
    // the run.
    pe_data_type get_pe_data(uint32_t pe, const parser& p);

    // One dependency record per application, owned here.
    dm_type* copy_db(const scanAPP& p);

    // Gives every task its element from the configuration file's partition.
    void set_task_peID(const scanAPP& scanApp, const parser& scanPrt,
                       std::vector<PerTask*>& task_pool, uint32_t PEcount);

    // Rebuilds every task's list of successors on other elements from the
    // elements the tasks hold now.
    void task_configuration(const scanAPP& scanApp, const scanCMM& scanComm, const parser& scanPrt,
                            std::vector<PerTask*>& task_pool, uint32_t PEcount);

    // Rebuilds the receive-address map of every element.
    void create_memory_map(const scanAPP& scanApp, const parser& scanPrt,
                           std::vector<PerTask*>& task_pool, uint32_t PEcount);

    // Lists the memory maps on standard output (screen_dump) and in logfile
    // (when there is one).
    void dump_memory_map(const scanAPP& scanApp, bool screen_dump, std::ostream* logfile,
                         uint32_t PEcount, uint32_t itr);

    // Writes i in base base into arr[0..size-1], least significant digit
    // first, only as many digits as i has; a number that needs more than
    // size digits ends the run.
    void base_convert(uint32_t* arr, uint32_t size, uint32_t base, uint32_t i);

private:
    void write_memory_map(std::ostream& out, const scanAPP& scanApp, uint32_t PEcount,
                          uint32_t itr) const;

    std::unique_ptr<dm_type[]> dm_list;                       // from copy_db
    std::unique_ptr<std::vector<memory_map_type>[]> memory_map; // one list per element
    uint32_t memory_map_size = 0;
};
