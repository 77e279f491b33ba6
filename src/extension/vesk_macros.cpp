/*
 * Turns parsed configuration files and task graphs into the model's set-up data: element settings,
 * dependency records, task placement, remote receivers and receive addresses. set_task_peID()
 * stores an element in the tasks, and task_configuration() and create_memory_map() read it back,
 * so both must run again after tasks move. Those two walk the same cross-element dependencies from
 * opposite ends, the first from the sender and the second from the receiver. Bad input is printed
 * and handed to vesk_error_exit(), and the code after those calls relies on it not returning.
 */
#include "extension/vesk_macros.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>

#include "application/PerTask.h"
#include "parsers/parser.h"
#include "parsers/scanAPP.h"
#include "parsers/scanCMM.h"
#include "rtos/rtos_types.h"
#include "rtos/vesk_exit.h"

namespace {

// Applications that can exchange data between elements: one OCP thread
// record each in the network adapters.
constexpr uint32_t SOC_APP_THREADS = 8;

// The tasks of task_pool placed on element pe, in pool order.
std::vector<PerTask*> tasks_on(const std::vector<PerTask*>& task_pool, uint32_t pe)
{
    std::vector<PerTask*> on;
    for (PerTask* task : task_pool)
        if (task->get_pe() == pe)
            on.push_back(task);
    return on;
}

// Tells whether a given task of a given application is in the list. Called with the tasks of one
// element, it separates local dependencies from those that cross elements.
bool holds_pincode(const std::vector<PerTask*>& tasks, uint32_t pincode)
{
    return std::any_of(tasks.begin(), tasks.end(),
                       [pincode](PerTask* task) { return task->get_pincode() == pincode; });
}

// A task number taken from a pincode indexes the applications' tables.
void check_task_slot(uint32_t t, const char* where)
{
    // Both callers run this before the number is used as an index into dependency_DB, so the check
    // has to stay ahead of the first table access.
    if (t >= MAX_TASK_SLOTS) {
        std::cout << "\n*** Error in vesk_macros::" << where << "(): task number " << t
                  << " is out of range (0..." << MAX_TASK_SLOTS - 1 << ").\n";
        vesk_error_exit();
    }
}

// Fills lo and hi with the address range of element pe. The callers use both values without a
// further test, so a failed lookup must not get past this point.
void element_address(const parser& p, uint32_t pe, uint32_t& lo, uint32_t& hi, const char* where)
{
    if (!p.get_address(pe, lo, hi)) {
        std::cout << "\n*** Error in vesk_macros::" << where << "(): no address range found for PE"
                  << pe << ".\n";
        vesk_error_exit();
    }
}

} // namespace

pe_data_type vesk_macros::get_pe_data(uint32_t pe, const parser& p)
{
    const module_block_type* block = p.module_search("peID", pe);
    if (block == nullptr) {
        std::cout << "\n*** Error in confifuration file:"
                  << " No module-declaration found PE" << pe << "."
                  << " Usage: ''peID'' = " << pe << "\n"
                  << "Configuration file " << p.file_name() << ": no MODULE block has peID = "
                  << pe << ".\n";
        vesk_error_exit();
    }

    // Zero-initialised, but a zero is also a legal entry value, so the flags below, not the
    // fields, record which entries were present.
    pe_data_type d{};
    bool address = false, processor = false, synchronizer = false, allocator = false,
         scheduler = false, monitor = false;
    // A later entry of the same name overrides an earlier one.
    for (const module_type& entry : *block) {
        // An entry whose name matches none of these branches is skipped without a message.
        if (std::strcmp(entry.name, "address") == 0) {
            d.addr_lo = entry.arg[0];
            d.addr_hi = entry.arg[1];
            address = true;
        } else if (std::strcmp(entry.name, "processor") == 0) {
            d.processor = entry.arg[0];
            processor = true;
        } else if (std::strcmp(entry.name, "synchronizer") == 0) {
            d.synch = entry.arg[0];
            synchronizer = true;
        } else if (std::strcmp(entry.name, "resource_allocator") == 0) {
            d.alloc = entry.arg[0];
            allocator = true;
        } else if (std::strcmp(entry.name, "scheduler") == 0) {
            d.sched = entry.arg[0];
            scheduler = true;
        } else if (std::strcmp(entry.name, "monitor") == 0) {
            d.monitor = entry.arg[0] != 0;
            monitor = true;
        }
    }

    // The first absent entry in the order of this chain is the one reported; a block lacking both
    // scheduler and monitor names the scheduler. A new mandatory entry needs a flag, a branch
    // above and a branch here.
    const char* missing1 = nullptr;
    const char* missing2 = nullptr;
    const char* key = nullptr;
    if (!address) {
        missing1 = " No address declaration found.";
        missing2 = " Usage: ''address'' = <addr_lo>:<addr_hi>\n";
        key = "address";
    } else if (!processor) {
        missing1 = " No processor type declaration found.";
        missing2 = " Usage: ''processor'' = <type>\n";
        key = "processor";
    } else if (!synchronizer) {
        missing1 = " No synchronizer type declaration found.";
        missing2 = " Usage: ''synchronizer'' = <type>\n";
        key = "synchronizer";
    } else if (!allocator) {
        missing1 = " No resource allocator type declaration found.";
        missing2 = " Usage: ''resource_allocator'' = <type>\n";
        key = "resource_allocator";
    } else if (!scheduler) {
        missing1 = " No scheduler type declaration found.";
        missing2 = " Usage: ''scheduler'' = <type>\n";
        key = "scheduler";
    } else if (!monitor) {
        missing1 = " No monitor declaration found.";
        missing2 = " Usage: ''monitor'' = [1|0]|[true|false]|[yes|no]\n";
        key = "monitor";
    }
    if (missing1 != nullptr) {
        std::cout << "\n*** Error in configuration file:"
                  << " MODULE-declaration error for PE" << pe << "." << missing1 << missing2
                  << "Configuration file " << p.file_name() << ", line " << p.block_line(block)
                  << ": the MODULE block of PE#" << pe << " has no " << key << " entry.\n";
        vesk_error_exit();
    }
    return d;
}

dm_type* vesk_macros::copy_db(const scanAPP& p)
{
    const uint32_t count = p.get_DB_size();
    // The trailing parentheses zero the records, so task and matrix cells that the loops below do
    // not reach read as unused. With no applications one blank record is still allocated. A second
    // call frees the previous array, and pointers returned earlier then dangle.
    dm_list.reset(new dm_type[count == 0 ? 1 : count]());
    for (uint32_t i = 0; i < count; ++i) {
        const app_DB_type& app = p.get_DB(i);
        dm_type& dm = dm_list[i];
        dm.maxID = app.maxID;
        // The length comes from the destination, so app.name must be at least as large as dm.name.
        // The last byte is then overwritten to guarantee a terminator, which cuts a name that
        // fills the whole field.
        std::memcpy(dm.name, app.name, sizeof dm.name);
        dm.name[sizeof dm.name - 1] = '\0';
        // maxID is the highest task number, not a count, hence the inclusive test: maxID 3 copies
        // tasks 0 to 3. The second bound keeps a larger graph inside the record's fixed arrays.
        for (uint32_t t = 0; t <= app.maxID && t < DM_MAX_TASKS; ++t) {
            dm.task[t] = app.task_DB[t].used;
            for (uint32_t s = 0; s <= app.maxID && s < DM_MAX_TASKS; ++s)
                dm.matrix[t][s] = app.dependency_DB[t][s];
        }
    }
    return dm_list.get();
}

void vesk_macros::set_task_peID(const scanAPP& scanApp, const parser& scanPrt,
                                std::vector<PerTask*>& task_pool, uint32_t PEcount)
{
    for (PerTask* task : task_pool) {
        const uint32_t t = task->get_taskID();
        const char* name = scanApp.get_DB(task->get_appID()).name;

        // The first APPLICATION block whose NAME occurs in the task graph's path.
        const application_DB_type* block = nullptr;
        // The search is by substring and stops at the first hit, so block order matters: a block
        // named app1 placed before app10 also claims a path containing app10.
        for (uint32_t i = 0; i < scanPrt.get_app_DB_size() && block == nullptr; ++i)
            if (std::strstr(name, scanPrt.get_app_DB(i).name) != nullptr)
                block = &scanPrt.get_app_DB(i);
        if (block == nullptr) {
            std::cout << "\n*** Error in vesk_macros::task_partitioning():"
                      << " No application declaration found for " << name
                      << " in partitioning file.\n"
                      << "Configuration file " << scanPrt.file_name()
                      << ": no APPLICATION block has a NAME: that occurs in " << name << ".\n";
            vesk_error_exit();
        }

        // The first TASK line with this number wins and later duplicates are ignored, the reverse
        // of get_pe_data(), where the last entry counts.
        auto line = std::find_if(block->task.begin(), block->task.end(),
                                 [t](const arg_type& a) { return a.arg[0] == t; });
        if (line == block->task.end()) {
            std::cout << "\n*** Error in vesk_macros::task_partitioning():"
                      << " No declaration found for task " << t << " in application: " << name
                      << ". "
                      << "Please correct the partitioning file.\n"
                      << "Configuration file " << scanPrt.file_name() << ", line "
                      << scanPrt.block_line(block) << ": the APPLICATION block \"" << block->name
                      << "\" has no TASK: line for task " << t << ".\n";
            vesk_error_exit();
        }
        // Checked before it is stored, because the later passes visit elements 0 to PEcount - 1
        // and would pass over a task placed beyond them.
        const uint32_t pe = line->arg[1];
        if (pe >= PEcount) {
            std::cout << "\n*** Error in vesk_macros::task_partitioning():"
                      << " Task " << t << " in application: " << name
                      << " has been assigned to a PE ID, which is out of range.\n"
                      << "PE ID : " << pe << "Valid PE ID range: 0..." << PEcount - 1 << ". "
                      << "Please correct the partitioning file.\n"
                      << "Configuration file " << scanPrt.file_name() << ", line "
                      << scanPrt.task_line(block, size_t(line - block->task.begin()))
                      << ": TASK: " << t << ", " << pe << " names PE#" << pe
                      << "; the command line's elements are PE#0 to PE#" << PEcount - 1 << ".\n";
            vesk_error_exit();
        }
        task->set_pe(pe);
    }
}

void vesk_macros::task_configuration(const scanAPP& scanApp, const scanCMM& scanComm,
                                     const parser& scanPrt, std::vector<PerTask*>& task_pool,
                                     uint32_t PEcount)
{
    // The model construction has refused an empty communication list.
    const cmm_DB_type cmm = scanComm.getDataDB(0);
    // Done for the whole pool before anything is pushed, so that a repeated call builds the lists
    // afresh instead of adding to those of the previous placement.
    for (PerTask* task : task_pool)
        task->init_soc_comm();

    for (uint32_t e = 0; e < PEcount; ++e) {
        const std::vector<PerTask*> on_e = tasks_on(task_pool, e);
        for (PerTask* task : on_e) {
            const uint32_t t = pincode_task(task->get_pincode());
            const uint32_t a = pincode_app(task->get_pincode());
            check_task_slot(t, "task_configuration");
            const app_DB_type& app = scanApp.get_DB(a);
            // dependency_DB is indexed by receiver first and sender second, so fixing column t and
            // walking the rows finds the successors of t. create_memory_map() fixes the row
            // instead.
            for (uint32_t s = 0; s <= app.maxID && s < MAX_TASK_SLOTS; ++s) {
                if (app.dependency_DB[s][t] == 0 || holds_pincode(on_e, make_pincode(s, a)))
                    continue;
                // The successor runs on another element.
                auto succ = std::find_if(task_pool.begin(), task_pool.end(), [s, a](PerTask* p) {
                    // The pool is searched across elements because the successor's own element
                    // supplies the destination range below.
                    return p->get_taskID() == s && p->get_appID() == a;
                });
                // The dependency table can name a task that the pool does not hold; dereferencing
                // the end iterator below would be undefined.
                if (succ == task_pool.end()) {
                    std::cout << "\n*** Error in vesk_macros::task_configuration(): task " << s
                              << " in application: " << app.name << " is a successor of task "
                              << t << " but is not declared in the task graph.\n";
                    vesk_error_exit();
                }
                // The network adapters keep 8 per-thread records, one per application.
                if (a >= SOC_APP_THREADS) {
                    // Reached only for a dependency that crosses elements, so an application
                    // numbered 8 or higher is accepted as long as its communicating tasks share an
                    // element.
                    std::cout << "\n*** Error in vesk_macros::task_configuration(): task " << t
                              << " in application: " << app.name << " (application " << a
                              << ") sends data from PE#" << e << " to PE#" << (*succ)->get_pe()
                              << "; only applications 0 to " << SOC_APP_THREADS - 1
                              << " can exchange data between PEs.\n";
                    vesk_error_exit();
                }
                uint32_t lo = 0, hi = 0;
                element_address(scanPrt, (*succ)->get_pe(), lo, hi, "task_configuration");
                const uint32_t etype = app.etype_DB[s][t];
                // An edge type outside the communication table yields size 0 instead of reading
                // past cmmCyc.
                const uint32_t size = etype < MAX_TYPES ? cmm.cmmCyc[etype] : 0;
                task->push_soc_comm_nfo(s, a, lo, hi, size, 1, app.name, etype);
            }
        }
    }
}

void vesk_macros::create_memory_map(const scanAPP& scanApp, const parser& scanPrt,
                                    std::vector<PerTask*>& task_pool, uint32_t PEcount)
{
    // Replaces the maps of an earlier call, so no old addresses survive. The array has at least
    // one list even for PEcount 0, and memory_map_size must change together with it because
    // write_memory_map() uses it as its bound.
    memory_map.reset(new std::vector<memory_map_type>[PEcount == 0 ? 1 : PEcount]);
    memory_map_size = PEcount;

    for (uint32_t e = 0; e < PEcount; ++e) {
        const std::vector<PerTask*> on_e = tasks_on(task_pool, e);
        for (PerTask* task : on_e) {
            const uint32_t t = pincode_task(task->get_pincode());
            const uint32_t a = pincode_app(task->get_pincode());
            check_task_slot(t, "create_memory_map");
            const app_DB_type& app = scanApp.get_DB(a);
            memory_map_type entry{ t, a, {} };
            for (uint32_t l = 0; l <= app.maxID && l < MAX_TASK_SLOTS; ++l) {
                if (app.dependency_DB[t][l] == 0 || holds_pincode(on_e, make_pincode(l, a)))
                    continue;
                // Data of predecessor l arrive from another element.
                uint32_t lo = 0, hi = 0;
                // The range is that of element e, the receiver's own, whereas task_configuration()
                // looks up the range of the successor's element.
                element_address(scanPrt, e, lo, hi, "create_memory_map");
                // Packs application, receiving task and sending task into separate fields above
                // the element's base. With lo 0x1000000, application 1, task 2 and predecessor 3
                // the result is 0x1010203. The fields stay distinct while both task numbers are
                // below 256.
                const uint32_t address = lo + a * 0x10000u + t * 0x100u + l;
                // An address outside the element's range would be delivered elsewhere.
                if (address < lo || address > hi) {
                    // The test against lo catches a sum that wrapped past 32 bits, the one against
                    // hi a range too small for the application or task number.
                    std::cout << "\n*** Error in vesk_macros::create_memory_map(): the receive "
                                 "address 0x"
                              << std::hex << address << " of task " << std::dec << t
                              << " in application: " << app.name
                              << " lies outside the address range 0x" << std::hex << lo
                              << "...0x" << hi << std::dec << " of PE#" << e << ".\n";
                    vesk_error_exit();
                }
                entry.address.push_back(address);
            }
            // Stored even when the address list is empty, so a task without remote predecessors
            // still appears in the printed map.
            memory_map[e].push_back(entry);
        }
    }
}

void vesk_macros::write_memory_map(std::ostream& out, const scanAPP& scanApp, uint32_t PEcount,
                                   uint32_t itr) const
{
    // The stream is shared with other writers, so its flags and fill are saved here and put back
    // at the end; without that the alignment and base set below would leak into later output.
    const std::ios_base::fmtflags flags = out.flags();
    const char fill = out.fill(' ');
    out << std::dec << std::right;
    out << "\nTask memory map for iteration: " << itr << "\n" << std::string(37, '-');
    // Bounded by the map's real size as well, so a PEcount larger than at the last build, or a
    // call before any build, does not read past the array.
    for (uint32_t e = 0; e < PEcount && e < memory_map_size; ++e) {
        if (memory_map[e].empty())
            continue;
        out << "\n   PE#" << e << ":";
        for (const memory_map_type& entry : memory_map[e]) {
            // Widths are minimums: a longer application name is printed whole. The last setw(3)
            // pads the two-character separator to one blank, a colon and a blank.
            out << "\n   Task(" << std::setw(3) << entry.taskID << "," << std::setw(2)
                << scanApp.get_DB(entry.appID).name << ")" << std::setw(3) << ": ";
            // Hexadecimal is switched off again after each address, since the task and element
            // numbers that follow must be decimal.
            for (size_t k = 0; k < entry.address.size(); ++k)
                out << (k == 0 ? "" : ",") << "0x" << std::hex << entry.address[k] << std::dec;
        }
        out << "\n";
    }
    out.flags(flags);
    out.fill(fill);
}

void vesk_macros::dump_memory_map(const scanAPP& scanApp, bool screen_dump, std::ostream* logfile,
                                  uint32_t PEcount, uint32_t itr)
{
    // The two outputs are independent: both, one or neither may be written, with the same text.
    if (screen_dump)
        write_memory_map(std::cout, scanApp, PEcount, itr);
    if (logfile != nullptr)
        write_memory_map(*logfile, scanApp, PEcount, itr);
}

void vesk_macros::base_convert(uint32_t* arr, uint32_t size, uint32_t base, uint32_t i)
{
    // Divisions of i by base while it is not below base: one less than its
    // digit count. Bases 0 and 1 have no second digit, so only 0 fits.
    uint32_t divisions = 0;
    bool fits = size > 0;
    if (base < 2) {
        fits = fits && i == 0;
    } else {
        // For i 10 and base 3 the copy runs 10, 3, 1, giving two divisions and so three digits.
        // Size 3 fits; with size 2 the second division reaches size and the number is refused
        // before arr is touched.
        for (uint32_t copy = i; fits && copy >= base; copy /= base)
            if (++divisions == size)
                fits = false;
    }
    if (!fits) {
        std::cout << "\n*** Error in base_convert() : "
                  << "Array size is too small.\n";
        vesk_error_exit();
    }
    // Handled apart because base 0 would divide by zero in the loop below. Only i 0 gets here, so
    // a single zero digit is the full result.
    if (base < 2) {
        arr[0] = 0;
        return;
    }
    // Runs once more than the divisions counted, so 0 still yields one digit. For 10 in base 3 it
    // writes 1, 0, 1. Elements above the top digit keep their old contents, so a caller that reads
    // the whole array must clear it first.
    for (uint32_t k = 0; k <= divisions; ++k) {
        arr[k] = i % base;
        i /= base;
    }
}
