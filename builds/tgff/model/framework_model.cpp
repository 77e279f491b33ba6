/*
 * Builds the simulated platform from the parsed inputs and owns it until destruction. The
 * dependency controller, monitor and channels come first because the processing elements are given
 * pointers to them; the interconnect then joins the other ends of the channels, and the tasks are
 * created and assigned last. Configuration errors end the run during the build, with an error note
 * naming the block whose settings are being applied. The resource lookup at the end also serves
 * the iterations.
 */
#include "framework_model.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "application/PerTask.h"
#include "extension/dependency_control.h"
#include "extension/performance_monitor.h"
#include "extension/vesk_macros.h"
#include "input_readers.h"
#include "rtos/vesk_exit.h"
#include "soc_comm/SoC_comm_ocp20_tl1.h"

namespace {

// Words per OCP thread in the master and slave buffers of both channel ends.
constexpr unsigned OCP_BUFFER_WORDS = 16;
// OCP threads of each network node.
constexpr uint32_t SOC_THREADS = 8;

std::string numbered(const char* format, uint32_t i)
{
    char name[32];
    // numbered("OCPM%d", 3) gives "OCPM3"; snprintf cuts a longer result to 31 characters.
    std::snprintf(name, sizeof name, format, i);
    return name;
}

// A decimal fraction as written, without trailing zeros: 0.1, 40.5, 7.
std::string decimal_text(const decimal_type& d)
{
    uint64_t div = 1;
    for (uint32_t i = 0; i < d.scale; ++i)
        div *= 10;
    std::string text = std::to_string(d.mantissa / div);
    // Adding div before dropping the first digit keeps leading zeros. Mantissa 1050 with scale 3
    // has div 1000 and remainder 50; 1050 becomes "050", then "05" after trimming, and the result
    // is "1.05". With scale 0 the sum is 1 and the fraction is empty.
    std::string fraction = std::to_string(d.mantissa % div + div).substr(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        text += "." + fraction;
    return text;
}

// Ends the run when the processor type of element pe's configuration block
// names no resource file: the reader's index error, then where the number
// came from.
void check_processor_type(const run_settings& s, const input_readers& r, uint32_t pe,
                          uint32_t processor)
{
    const uint32_t count = r.scanRsc.getRscDBCount();
    if (processor < count)
        return;
    // Without resource files no number can be valid, so this case gets its own message instead of
    // "not below 0".
    if (count == 0)
        r.scanRsc.getTaskDB(processor, "No resource file is given after \"-rsc\"; every "
                                       "processing element needs a processor type.");
    r.scanRsc.getTaskDB(processor, "Configuration file " + s.prt_file + ", MODULE block of PE#" +
                                       std::to_string(pe) + ": processor = " +
                                       std::to_string(processor) + " is not below " +
                                       std::to_string(count) +
                                       ", the number of resource files after \"-rsc\".");
}

} // namespace

framework_model::framework_model()
    : CLK(new sc_core::sc_clock("Clk", 1, sc_core::SC_NS, 0.5))
{
}

framework_model::~framework_model()
{
    // The trace file goes first because it refers to the clock and to variables inside the tasks
    // and elements deleted below. The clock goes last because the modules are bound to it.
    close_waveform();
    delete performance_mon;
    delete dependency;
    delete soc_comm;
    for (PE_TL1* p : pe)
        delete p;
    for (pe_ocp_channel_type* c : chm)
        delete c;
    for (pe_ocp_channel_type* c : chs)
        delete c;
    for (PerTask* t : task_pool)
        delete t;
    delete CLK;
}

// Must run once, before run_iterations, which relies on the modules, the task pool and the initial
// partitioning made here. It appends to the member lists, and chm[i], chs[i] and pe[i] must keep
// belonging to element i.
void framework_model::build(run_settings& s, input_readers& r, vesk_macros& m)
{
    // the command line has refused more than MAX_APPLICATIONS task graphs
    const uint32_t app_count = r.scanApp.get_DB_size();

    // Every element needs its configuration block. An element count beyond
    // the blocks is reported before any table of that size is made.
    uint32_t declared = 0;
    // Counts the blocks from element 0 up to the first gap. With four elements and blocks for 0, 1
    // and 3 it stops at 2, and element 2 is the one reported.
    while (declared < s.PEcount && r.scanPrt.module_search("peID", declared) != nullptr)
        ++declared;
    if (declared < s.PEcount)
        m.get_pe_data(declared, r.scanPrt); // ends the run with the missing-block error

    dependency = new dependency_control(m.copy_db(r.scanApp), app_count, s.app_screen_dump,
                                        s.app_logfile);
    dependency->single_cycle(s.single_app_cycle);
    dependency->setEndsetTime(sc_core::sc_time(s.simTime, sc_core::SC_NS));
    std::cout << "\nDependency controller created";

    performance_mon = new performance_monitor("performance_monitor", s.PEcount, app_count, nullptr,
                                              nullptr);
    performance_mon->set_logFile(s.pe_logfile);
    performance_mon->clock(*CLK);
    std::cout << "\nPerformance monitor created";

    for (uint32_t i = 0; i < s.PEcount; ++i) {
        const std::string m_name = numbered("OCPM%d", i);
        const std::string s_name = numbered("OCPS%d", i);
        // Element i is master on chm[i] and slave on chs[i]. Both must exist before the elements
        // are connected in the next loop.
        chm.push_back(new pe_ocp_channel_type(m_name.c_str(), CLK, s.ocp_monitor ? m_name : ""));
        chs.push_back(new pe_ocp_channel_type(s_name.c_str(), CLK, s.ocp_monitor ? s_name : ""));
        chm[i]->setConfiguration(s.ocpParamMap, s.ocp_file);
        chs[i]->setConfiguration(s.ocpParamMap, s.ocp_file);
    }
    std::cout << "\n" << 2ull * s.PEcount << " (2 per PE) OCP2.0 channels created" << "\n";

    for (uint32_t i = 0; i < s.PEcount; ++i) {
        const pe_data_type d = m.get_pe_data(i, r.scanPrt);
        // Checked before the element is created, since this number later indexes the resource
        // table.
        check_processor_type(s, r, i, d.processor);
        // the element's settings come from its block
        vesk_set_error_note("Configuration file " + s.prt_file + ", line " +
                            std::to_string(r.scanPrt.block_line(r.scanPrt.module_search("peID", i))) +
                            ": the MODULE block of PE#" + std::to_string(i) + ".");
        // Tracing needs both the element's own monitor setting and the global switch; an untraced
        // element gets no log file either.
        const bool trace = d.monitor && s.pe_screen_dump;
        PE_TL1* p = new PE_TL1(numbered("PE_TL1%d", i).c_str(), i, performance_mon, dependency,
                               trace, trace ? s.pe_logfile : nullptr);
        pe.push_back(p);
        p->set_processor(d.processor);
        p->set_synchronizer(d.synch);
        p->set_allocator(d.alloc);
        p->set_scheduler(d.sched);
        p->clock(*CLK);
        p->connect_OCP_Master(chm[i]);
        p->connect_OCP_Slave(chs[i]);
        p->set_address(d.addr_lo, d.addr_hi);
        p->set_master_buffer_size(OCP_BUFFER_WORDS);
        p->set_slave_buffer_size(OCP_BUFFER_WORDS);
        // Cleared so that a later error is not attributed to this element's block.
        vesk_set_error_note("");
    }

    const module_block_type* topology = r.scanPrt.module_search("soc_comm_topology", 0);
    if (topology == nullptr) {
        std::cout << "\n*** Error in configuration file: " << s.prt_file
                  << "\nMissing SoC communication topology declaration.\n";
        vesk_error_exit();
    }
    const module_type* allocator = nullptr;
    // The first soc_allocator entry wins; further ones in the block are ignored.
    for (const module_type& entry : *topology)
        if (allocator == nullptr && std::string(entry.name) == "soc_allocator")
            allocator = &entry;
    if (allocator == nullptr) {
        std::cout << "\n*** Error in configuration file: " << s.prt_file
                  << "\nMissing SoC allocator declaration. Usage: ''soc_allocator'' = <type>, "
                     "<span>\n";
        vesk_error_exit();
    }
    // Both values are read below, so a shorter declaration has to be refused here.
    if (allocator->arg_count < 2) {
        std::cout << "\n*** Error in configuration file: " << s.prt_file
                  << "\nIncomplete SoC allocator declaration: " << allocator->arg_count
                  << " of 2 values. Usage: ''soc_allocator'' = <type>, <span>\n";
        vesk_error_exit();
    }

    soc_comm = new SoC_comm_ocp20_tl1("soc_comm", s.PEcount, SOC_THREADS, s.soc_screen_dump,
                                      s.soc_logfile, s.contention_file);
    soc_comm->clock(*CLK);
    vesk_set_error_note("Configuration file " + s.prt_file + ", line " +
                        std::to_string(r.scanPrt.block_line(topology)) +
                        ": the MODULE block of the interconnect (soc_allocator).");
    soc_comm->set_allocator(allocator->arg[0], allocator->arg[1]);
    vesk_set_error_note("");
    for (uint32_t i = 0; i < s.PEcount; ++i) {
        // The ends are crossed: the interconnect is master on the channel where the element is
        // slave, and slave where the element is master.
        soc_comm->connect_OCP_Master(chs[i], i);
        soc_comm->connect_OCP_Slave(chm[i], i);
        soc_comm->set_master_buffer_size(OCP_BUFFER_WORDS);
        soc_comm->set_slave_buffer_size(OCP_BUFFER_WORDS);
        unsigned lo = 0, hi = 0;
        // The range is read back from the element, so the interconnect's address map agrees with
        // what the element itself holds.
        pe[i]->get_address(lo, hi);
        soc_comm->set_addr_map(i, lo, hi);
    }
    std::cout << "SoC communication model created";

    const cmm_DB_type cmm = r.scanComm.getDataDB(
        0, "No communication file is given after \"-cmm\"; the first one gives the data words of "
           "every edge type.");
    // Words of the edge from task p to task s.
    auto edge_words = [&cmm](const app_DB_type& app, uint32_t s, uint32_t p) {
        // The first index is the receiving task and the second the sending one. A type outside the
        // table counts as 0 words instead of reading past cmmCyc.
        const uint32_t etype = app.etype_DB[s][p];
        return etype < MAX_TYPES ? cmm.cmmCyc[etype] : 0u;
    };

    for (uint32_t i = 0; i < app_count; ++i) {
        const app_DB_type& app = r.scanApp.get_DB(i);
        // maxID is itself scanned, so the bound is inclusive and limited to the last slot of the
        // table. IDs may have gaps; unused slots are skipped below.
        const uint32_t last = app.maxID < MAX_TASK_SLOTS ? app.maxID : MAX_TASK_SLOTS - 1;
        for (uint32_t j = 0; j <= last; ++j) {
            if (!app.task_DB[j].used)
                continue;
            PerTask* t = new PerTask(app.task_DB[j].name, i, j, i, app.period_cycles,
                                     app.deadline_cycles, 0, s.app_logfile, s.app_screen_dump,
                                     performance_mon);
            t->clock(*CLK);
            t->set_prg_memory(400);
            // dependency_DB[k][j] is set when task k depends on task j. Column j therefore lists
            // the edges task j sends on, and row j those it receives on. An edge from task 0 to
            // task 2 sits in [2][0] and adds to the send memory of task 0 and the receive memory
            // of task 2.
            for (uint32_t k = 0; k <= last; ++k)
                if (app.dependency_DB[k][j] != 0)
                    t->update_tx_datamem(edge_words(app, k, j));
            for (uint32_t k = 0; k <= last; ++k)
                if (app.dependency_DB[j][k] != 0)
                    t->update_rx_datamem(edge_words(app, j, k));
            // The same pointer goes to three holders; the destructor deletes the tasks through
            // task_pool alone.
            dependency->push_task_ptr(t);
            task_pool.push_back(t);
            abs_task_pool.push_back(t);
        }
        std::cout << "\n"
                  << "Loaded application " << app.name << " with " << app.maxID
                  << " tasks. (Deadline: " << decimal_text(app.deadline_exact) << "ms)";
    }
    std::cout << "\nTotal " << task_pool.size() << " tasks created.";

    m.set_task_peID(r.scanApp, r.scanPrt, task_pool, s.PEcount);
    std::cout << "\nInitial task partitioning done (configuration file based)" << "\n";

    // The columns must match write_result_row: two leading ones, one per element, two per
    // application and two closing ones. Two elements and three applications give 2 + 2 + 6 + 2 =
    // 12.
    if (s.result_file) {
        std::ostream& f = *s.result_file;
        f << "Profile\tTask Count";
        for (uint32_t i = 0; i < s.PEcount; ++i)
            f << "\tPE#" << i;
        for (uint32_t j = 0; j < app_count; ++j)
            f << "\tET@app#" << j << "\tDeadline";
        f << "\tTotal ET" << "\tContention\n";
    }
}

const rsc_DB_type& framework_model::resource(input_readers& r, uint32_t type)
{
    // Filled at the first lookup and not changed afterwards, so returned references stay valid.
    // Without resource files it stays empty and any type ends in the error below.
    if (rsc_table.empty())
        for (uint32_t i = 0; i < r.scanRsc.getRscDBCount(); ++i)
            rsc_table.push_back(r.scanRsc.getTaskDB(i));
    if (type >= rsc_table.size()) {
        r.scanRsc.getTaskDB(type); // ends the run with the reader's index error
        // Guarantees that control cannot reach the indexing below with a type out of range.
        vesk_error_exit();
    }
    return rsc_table[type];
}
