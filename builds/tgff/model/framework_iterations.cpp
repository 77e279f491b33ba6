/*
 * Runs the iterations of a built model. Each one sets the processor types, checks that the tasks
 * can execute where they are mapped, renews the memory maps and the mapping, simulates for the
 * requested time and writes a result row. An iteration that fails the check passes through the
 * same steps without simulating. With an iteration count other than 1 the types are derived from
 * the iteration number, and the model is drained and reset after each iteration, with the current
 * kernel time as the new offset because that time cannot be turned back.
 */
#include "framework_model.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>

#include "application/PerTask.h"
#include "configuration_constants.h"
#include "extension/dependency_control.h"
#include "extension/performance_monitor.h"
#include "extension/vesk_macros.h"
#include "input_readers.h"
#include "rtos/vesk_exit.h"
#include "soc_comm/SoC_comm_ocp20_tl1.h"
#include "sysc/tracing/sc_tracing_ids.h"

namespace {

const std::string rule_eq(76, '=');
const std::string rule_dash(76, '-');

// Name of a per-iteration output file: with more than one iteration the
// iteration number is appended.
std::string iteration_name(const char* base, uint32_t Itrcount, uint32_t itr)
{
    std::string name = base;
    if (Itrcount > 1)
        name += "_" + std::to_string(itr);
    return name;
}

} // namespace

void framework_model::run_iterations(run_settings& s, input_readers& r, vesk_macros& m)
{
    // A count of 0 also selects exploration, but the loop body then never runs and only the final
    // commit has an effect.
    const bool explore = s.Itrcount != 1;
    pe_type.assign(s.PEcount, 0);
    pe_trial.assign(s.PEcount, false);
    if (!explore)
        std::cout << "\nDoing user driven iteration!!" << "\n";

    for (uint32_t itr = 0; itr < s.Itrcount; ++itr) {
        std::cout << "\n" << rule_eq;
        // The first initialisation completes elaboration; the clock's first
        // edge is simulated by the first run.
        if (!kernel_initialized) {
            sc_core::sc_get_curr_simcontext()->initialize(true);
            kernel_initialized = true;
        }

        if (explore) {
            m.base_convert(pe_type.data(), s.PEcount, r.scanRsc.getRscDBCount(), itr);
            std::cout << "\nPlatform Archtecture #" << itr << ": ";
            for (uint32_t i = 0; i < s.PEcount; ++i) {
                pe[i]->set_processor(pe_type[i]);
                std::cout << resource(r, pe_type[i]).rscName << "(PE#" << i << ") ";
            }
            // The marks are cleared once per iteration, not per task: an element that refused one
            // task is not offered to a later task that has to move.
            std::fill(pe_trial.begin(), pe_trial.end(), false);
        } else {
            std::cout << "\nPlatform Archtecture (PE#0 to PE#" << s.PEcount - 1 << "): ";
            for (uint32_t i = 0; i < s.PEcount; ++i) {
                const pe_data_type d = m.get_pe_data(i, r.scanPrt);
                pe[i]->set_processor(d.processor);
                pe_type[i] = d.processor;
                std::cout << resource(r, pe_type[i]).rscName << "(PE#" << i << ") ";
            }
            std::cout << "\n";
        }

        const bool runItr = check_executability(s, r, explore);
        if (!runItr)
            ++s.skipCounter;

        // These updates follow the executability check because it may have moved tasks: get_pe()
        // must give the element a task ends up on. The per-element call comes before the sizes of
        // the tasks are reported.
        for (uint32_t i = 0; i < s.PEcount; ++i)
            performance_mon->update_prg_memory(2, 0, i);
        for (PerTask* t : task_pool)
            performance_mon->update_prg_memory(1, t->get_prg_memory(), t->get_pe());
        if (runItr)
            std::cout << "\nProgram memory database update (performance monitor).";

        m.task_configuration(r.scanApp, r.scanComm, r.scanPrt, task_pool, s.PEcount);
        if (runItr)
            std::cout << "\nTask configuration done";

        m.create_memory_map(r.scanApp, r.scanPrt, task_pool, s.PEcount);
        if (runItr)
            std::cout << "\nPE memory maps created" << "\n";
        m.dump_memory_map(r.scanApp, s.mem_map_screen_dump, s.mem_map_file, s.PEcount, itr);

        // Mapping comes after the check, so the task counts the check compares are still those of
        // the mapping before.
        for (uint32_t i = 0; i < s.PEcount; ++i)
            pe[i]->map_tasks(&abs_task_pool);
        if (runItr)
            std::cout << "\nTask mapping done";

        // The first iteration is set up: the output files are created now.
        commit_output_files(s);

        if (runItr) {
            // Opened only for an iteration that simulates, so a skipped one leaves no profile or
            // waveform of its own.
            open_memory_profile(s, r, itr);
            open_waveform(s, r, itr);
        }

        std::cout << "\n" << rule_dash;
        if (runItr) {
            // Times are shown relative to the iteration's start. If the first iteration simulates
            // 5000 ns and the flush 1000 ns, the second starts at kernel time 6000 ns, which is
            // also the offset, and prints 0.
            std::cout << "\nSimulation start time:" << sc_core::sc_time_stamp() - oldSimTime << "\n";
            sc_core::sc_start(static_cast<double>(s.simTime), sc_core::SC_NS);
            std::cout << "\nSimulation end time:" << sc_core::sc_time_stamp() - oldSimTime << "\n";
        } else {
            std::cout << "\nSimulation stoped. See previous errors." << "\n";
        }

        // Written for a skipped iteration too, so the result file has a row for each iteration.
        write_result_row(s, r, itr, runItr);
        performance_mon->pe_utilization_summary(1, s.simTime, s.pe_logfile);
        std::cout << "\nSoC communication contention: " << soc_comm->get_refuse_count();
        std::cout << "\n" << rule_eq << "\n";

        if (explore)
            flush_and_initialize(itr);
    }
    // with no iteration at all, the files of the set-up
    commit_output_files(s);
}

// Gives each task its best-case and worst-case execution time for the element it is mapped to. In
// exploration a task that cannot run there is moved until an element accepts it; a user-driven run
// gives up at the first refusal. A false result stops the scan at once, so tasks after the failing
// one are not updated, while moves already made stay in place.
bool framework_model::check_executability(run_settings& s, input_readers& r, bool explore)
{
    for (PerTask* task : task_pool) {
        const uint32_t t = task->get_taskID();
        const uint32_t a = task->get_appID();
        const app_DB_type& app = r.scanApp.get_DB(a);
        // An ID beyond the task table yields MAX_TYPES, which the test below rejects, so neither
        // the task table nor Exable and ExeCyc is read out of range.
        const uint32_t ttype = t < MAX_TASK_SLOTS ? app.task_DB[t].ttype : MAX_TYPES;
        // The loop ends because each refusal marks the current element as tried and the next one
        // is chosen from the untried ones.
        for (;;) {
            const uint32_t p = task->get_pe();
            if (p >= s.PEcount || ttype >= MAX_TYPES) {
                std::cout << "\n*** Error: task (" << t << "," << a
                          << ") has no valid processing element or task type.\n";
                vesk_error_exit();
            }
            const rsc_DB_type& R = resource(r, pe_type[p]);
            if (R.Exable[ttype]) {
                const uint32_t BCET = R.ExeCyc[ttype];
                // Kept in 64 bits so that the limit is tested before narrowing: a penalty of 2 on
                // 3000000000 cycles would give 6000000000, which 32 bits cannot hold.
                const uint64_t WCET = decimal_times(app.timing_penalty_exact, BCET);
                if (WCET > UINT32_MAX) {
                    std::cout << "\n*** Error: the worst-case execution time of task (" << t << ","
                              << a << ") on " << R.rscName << " exceeds 32 bits.\n";
                    vesk_error_exit();
                }
                task->set_execution_time(BCET, static_cast<uint32_t>(WCET));
                break;
            }
            std::cout << "\n(!) Task(" << t << "," << a << ") "
                      << "is not executable on PE#" << p << " which is of type " << R.rscName;
            if (!explore) {
                std::cout << "\n### Skipping iteration. Please try a different partition." << "\n";
                return false;
            }
            // Move the task to the untried element with the fewest tasks of the
            // last mapping; the lowest number wins a tie.
            pe_trial[p] = true;
            uint32_t minimum = 0xFFFFFFFFu;
            // PEcount is not a valid element number, so it stands for "none found". With element 1
            // already tried and task counts 2, 0, 1, 1, the search skips element 1 and picks
            // element 2, since element 3 only equals its count.
            uint32_t chosen = s.PEcount;
            for (uint32_t q = 0; q < s.PEcount; ++q) {
                if (!pe_trial[q] && pe[q]->get_task_count() < minimum) {
                    minimum = pe[q]->get_task_count();
                    chosen = q;
                }
            }
            if (chosen == s.PEcount) {
                std::cout << "\n### Skipping iteration. Not possible to map task at all." << "\n";
                return false;
            }
            task->set_pe(chosen);
            std::cout << "\n    Now trying to map to PE#" << chosen;
        }
    }
    return true;
}

void framework_model::open_memory_profile(run_settings& s, input_readers& r, uint32_t itr)
{
    const_type c{};
    if (!r.scanPrt.get_constant("memory_file", c))
        return;
    // Closing deletes the previous iteration's stream while the monitor still points to it, so
    // set_memFile below must hand over the new one before the simulation goes on.
    close_output_file(s.mem_file);
    s.mem_file = open_output_file(iteration_name(c.str_arg, s.Itrcount, itr), "memory_file");
    // Committed at once, because the common commit has already taken place and does not cover this
    // file.
    s.mem_file->commit();
    performance_mon->set_memFile(s.mem_file);
}

void framework_model::open_waveform(run_settings& s, input_readers& r, uint32_t itr)
{
    const_type c{};
    if (!r.scanPrt.get_constant("vcd_file", c))
        return;
    close_waveform();
    const std::string name = iteration_name(c.str_arg, s.Itrcount, itr);
    // The kernel reports a file it cannot create only when it first writes.
    {
        // The probe creates or truncates the file and is closed at the end of this block, before
        // the kernel opens the same path. The suffix is added by hand here because the kernel
        // appends ".vcd" to the name it is given.
        std::ofstream probe(name + ".vcd");
        if (!probe.is_open())
            cannot_create_output(name + ".vcd", "vcd_file");
    }
    // The kernel's notice of the time unit stays off the screen.
    sc_core::sc_report_handler::set_actions(sc_core::SC_ID_TRACING_TIMESCALE_UNIT_,
                                            sc_core::SC_DO_NOTHING);
    vcdFile = sc_core::sc_create_vcd_trace_file(name.c_str());
    // 100 ps: fine enough for the clock's falling edges between the 1 ns edges.
    vcdFile->set_time_unit(100, sc_core::SC_PS);
    // The kernel accepts no new traces once it has begun writing a trace file, so all signals are
    // registered here, ahead of the next sc_start.
    sc_core::sc_trace(vcdFile, *CLK, "clock");
    for (PerTask* t : task_pool)
        sc_core::sc_trace(vcdFile, t->sig_state, t->get_task_name());
    for (uint32_t i = 0; i < s.PEcount; ++i) {
        const std::string pe_name = "PE" + std::to_string(i);
        sc_core::sc_trace(vcdFile, pe[i]->taskID, pe_name + "_taskID");
        sc_core::sc_trace(vcdFile, pe[i]->appID, pe_name + "_appID");
    }
    std::cout << "\n    VCD files initialized";
}

void framework_model::close_waveform()
{
    if (vcdFile) {
        sc_core::sc_close_vcd_trace_file(vcdFile);
        // Clearing the pointer makes repeated calls harmless: this runs before each new waveform,
        // at the end of the run and again in the model's destructor.
        vcdFile = nullptr;
    }
}

void framework_model::release_pe_log()
{
    if (performance_mon)
        performance_mon->set_logFile(nullptr);
}

// An application's verdict: MISS when a job missed its deadline, MET when its
// graph completed without a miss, INCOMPLETE when it did not complete, and
// SKIPPED for every application of an iteration that did not run.
void framework_model::write_result_row(run_settings& s, input_readers& r, uint32_t itr, bool ran)
{
    if (!s.result_file)
        return;
    std::ostream& f = *s.result_file;
    f << itr << "\t" << task_pool.size() << "\t";
    for (uint32_t i = 0; i < s.PEcount; ++i)
        f << resource(r, pe_type[i]).rscName << "\t";
    // Holds the longest execution time of the applications, not their sum: 40, 70 and 55 ns give
    // 70 ns.
    sc_core::sc_time acc_exec_time = sc_core::SC_ZERO_TIME;
    for (uint32_t j = 0; j < r.scanApp.get_DB_size(); ++j) {
        const sc_core::sc_time et = dependency->get_exec_time(j);
        const char* verdict = !ran                                 ? "SKIPPED\t"
                              : performance_mon->get_DeadlineMiss(j) ? "MISS\t"
                              : dependency->has_completed(j)        ? "MET\t"
                                                                    : "INCOMPLETE\t";
        f << et << "\t" << verdict;
        if (et > acc_exec_time)
            acc_exec_time = et;
    }
    f << acc_exec_time << "\t" << soc_comm->get_refuse_count() << "\n";
}

// Between iterations of the exploration: drain pending transfers for
// 1000 ns, then start every module afresh with the current time as offset.
void framework_model::flush_and_initialize(uint32_t itr)
{
    std::cout << "Flush framework." << "\n";
    for (PE_TL1* p : pe)
        p->flush_mode();
    soc_comm->flush_mode();
    sc_core::sc_start(1000, sc_core::SC_NS);
    // Taken after the drain, so the 1000 ns spent on it do not count towards the next iteration.
    oldSimTime = sc_core::sc_time_stamp();
    for (PE_TL1* p : pe)
        p->flush_done();
    soc_comm->flush_done();

    std::cout << "Initialize framework." << "\n";
    // The number passed on is that of the coming iteration. This also happens after the last one,
    // when no further iteration follows.
    dependency->initialize(itr + 1);
    dependency->setOffsetTime(oldSimTime);
    performance_mon->initialize(itr + 1);
    performance_mon->set_offset_time(oldSimTime);
    for (uint32_t i = 0; i < pe.size(); ++i) {
        pe[i]->initialize();
        pe[i]->set_offset_time(oldSimTime);
        performance_mon->update_data_memory(2, 0, i);
    }
    soc_comm->initialize(itr + 1);
    soc_comm->set_offset_time(oldSimTime);
    for (PerTask* t : task_pool) {
        t->initialize();
        t->set_offset_time(oldSimTime);
    }
}
