#include "application/PerTask.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <iostream>

#include "base_cl/abs_alloc.h"
#include "base_cl/abs_synch.h"
#include "extension/performance_monitor.h"
#include "rtos/kernel_time_text.h"
#include "rtos/vesk_exit.h"

namespace {

// The generator is seeded once per run from the wall clock; seeding it at
// every draw would give every job of a second the same time.
int draw_random()
{
    static bool seeded = false;
    if (!seeded) {
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        seeded = true;
    }
    return std::rand();
}

} // namespace

PerTask::PerTask(sc_core::sc_module_name name_, unsigned threadID_, unsigned taskID_, unsigned appID_,
                 unsigned period_, unsigned deadline_, unsigned offset_, std::ostream* logFile_,
                 bool screen_dump_, performance_monitor* performance_mon_)
    : abs_task(name_), sig_state("sig_state", 0), taskname(static_cast<const char*>(name_)),
      blocking(false), unblock_time(sc_core::sc_max_time()), blocking_enable(true),
      soc_transfer_enable(false), after_offset(false), pe(0),
      threadID(threadID_), taskID(taskID_), appID(appID_), pincode(taskID_ * 16 + appID_),
      period(period_), BCET(0), WCET(0), deadline(deadline_), offset(offset_), comp_time(0),
      per_counter(offset_), dl_counter(1), committed_sig(0), context_switch(0), priority(0), state(s_inactive),
      new_state(s_inactive), prg_memory(0), tx_datamem(0), rx_datamem(0),
      stepper_index(0), stepped_edge(0), wake_edge(task_stepper::NEVER),
      run_time(sc_core::SC_ZERO_TIME), tx_withdrawn(false), resumed_start(false),
      screen_dump(screen_dump_),
      logFile(logFile_), performance_mon(performance_mon_)
{
    // the clock-edge steps: state_machine, on the edges the stepper chooses
    stepper_index = task_stepper::instance().enroll(this, clock);
    stepped_edge = done_edge();

    SC_METHOD(refresh_state);
    sensitive << newStateEvent;
    dont_initialize();
}

PerTask::~PerTask() { task_stepper::instance().withdraw(stepper_index); }

void PerTask::end_of_elaboration()
{
    if (clock.get_interface() != task_stepper::instance().clock_interface()) {
        std::cout << "\n*** Error in PerTask: Task(" << taskID << "," << appID
                  << ") is not bound to the clock of the other tasks." << std::endl;
        vesk_error_exit();
    }
}

void PerTask::initialize()
{
    catch_up(done_edge());
    per_counter = offset;
    dl_counter = 1;
    state = new_state = s_inactive;
    blocking = false;
    unblock_time = sc_core::sc_max_time();
    tx_withdrawn = false;
    schedule_wake();
}

void PerTask::connect_synch(abs_synch* s)
{
    catch_up(done_edge());
    abs_task::connect_synch(s);
    schedule_wake();
}

void PerTask::connect_alloc(abs_alloc* a)
{
    catch_up(done_edge());
    abs_task::connect_alloc(a);
    schedule_wake();
}

void PerTask::disconnect()
{
    catch_up(done_edge());
    abs_task::disconnect();
}

void PerTask::unblock()
{
    if (!blocking)
        return;
    catch_up(done_edge());
    blocking = false;
    unblock_time = sc_core::sc_time_stamp();
    schedule_wake();
}

void PerTask::send_to_synch(message_type* msg)
{
    if (!synch) {
        delete msg;
        std::cout << "\n*** Error in PerTask: synch is a NULL pointer." << std::endl;
        vesk_error_exit();
    }
    synch->synchronize(msg);
}

void PerTask::send_to_alloc(message_type* msg)
{
    if (!alloc) {
        delete msg;
        std::cout << "\n*** Error in PerTask: alloc is a NULL pointer." << std::endl;
        vesk_error_exit();
    }
    alloc->allocate(msg);
}

// One rising edge. A job is due when per_counter reads 0, or, after the
// first release, when it has gone below zero (a missed release point); an
// overdue release puts the next point period + 1 edges after the missed one.
// A job of C cycles ends on the C-th edge in s_running; dl_counter counts
// every edge in s_ready, s_running and s_preempted.
void PerTask::state_machine()
{
    switch (state) {
    case s_inactive:
        if (!synch || !alloc)
            return;
        if (per_counter == 0 || (after_offset && per_counter > period)) {
            // an unblock during this edge counts from the next one
            if (!blocking && unblock_time != sc_core::sc_time_stamp()) {
                if (per_counter > period)
                    per_counter = per_counter + period + 1;
                else
                    per_counter = period;
                dl_counter = deadline;
                blocking = blocking_enable;
                after_offset = true;
                new_state = s_ready;
                // the scheduler may answer with RUN inside this call
                send_to_synch(sendIndication(READY));
                newStateEvent.notify();
            }
        }
        --per_counter;
        break;

    case s_ready:
    case s_preempted:
        --per_counter;
        --dl_counter;
        notify_commit();
        break;

    case s_running:
        // a request goes out on the edge on which RRT_timer reads 0, the
        // release CSL running edges later
        for (auto& r : resource_list) {
            if (r->RRT_timer == 0) {
                send_to_alloc(sendResourceInfo(r->ID, REQUEST));
                r->CSL_timer = r->CSL;
                r->RRT_timer = TIMER_DISARMED;
            }
            --r->RRT_timer;
            if (r->CSL_timer == 0) {
                send_to_alloc(sendResourceInfo(r->ID, RELEASE));
                r->CSL_timer = TIMER_DISARMED;
            } else {
                --r->CSL_timer;
            }
        }
        --comp_time;
        --dl_counter;
        if (comp_time == 0) {
            comp_time = 0xFFFFFFFFu;
            if (performance_mon) {
                performance_mon->pe_idle(pe, pincode);
                performance_mon->update_data_memory(0, rx_datamem, pe);
            }
            if (soc_transfer_enable)
                send_to_synch(soc_transfer());
            else
                send_to_synch(sendIndication(FINISHED));
            new_state = s_inactive;
        }
        --per_counter;
        notify_commit();
        break;
    }
}

// The stepper takes a task's step only on the edges on which it does more
// than count down; the edges in between are counted when the task next acts.
void PerTask::step_at(uint64_t edge)
{
    catch_up(edge - 1);
    stepped_edge = edge;
    state_machine();
    schedule_wake();
}

void PerTask::catch_up(uint64_t edge)
{
    if (edge <= stepped_edge)
        return;
    // counters wrap modulo 2^32, so the count of edges does too
    count_down(static_cast<unsigned>(edge - stepped_edge));
    stepped_edge = edge;
}

// What n steps do between two edges with something to do (next_event_edge):
// an inactive task counts its release point down while connected, a released
// one its release point and deadline, a running one its computation too.
void PerTask::count_down(unsigned n)
{
    switch (state) {
    case s_inactive:
        if (synch && alloc)
            per_counter -= n;
        break;
    case s_ready:
    case s_preempted:
        per_counter -= n;
        dl_counter -= n;
        break;
    case s_running:
        // resource countdowns send on their own edges: such a task is stepped
        // on every edge, so there is nothing to count here
        comp_time -= n;
        dl_counter -= n;
        per_counter -= n;
        break;
    }
}

// After the step of edge S (stepped_edge), a counter c that every step
// decreases reads 0 after the step of edge S + c (S + 2^32 for c = 0). The
// step of edge S + 1 + p reads a release point p down to 0. A step notifies a
// commit on the edge its deadline counter reads 0, and on the edge after a
// miss to take the mark off sig_state. No other edge's step does anything but
// count down, so stepping the task only on the edge returned here gives the
// same counters, messages and commits as stepping it on every edge.
uint64_t PerTask::next_event_edge() const
{
    const uint64_t S = stepped_edge;
    const auto reads_zero = [S](unsigned c) { return S + (c == 0 ? (uint64_t(1) << 32) : c); };
    const bool commit_due = new_state != state || committed_sig != static_cast<char>(new_state);
    switch (state) {
    case s_inactive:
        if (!synch || !alloc || blocking)
            return task_stepper::NEVER;   // connect and unblock ask again
        if (after_offset && per_counter > period)
            return S + 1;                 // overdue: released on the next step
        return S + 1 + per_counter;
    case s_ready:
    case s_preempted:
        if (commit_due)
            return S + 1;
        return reads_zero(dl_counter);
    case s_running:
        if (commit_due || !resource_list.empty())
            return S + 1;
        return std::min(reads_zero(comp_time), reads_zero(dl_counter));
    }
    return S + 1;
}

void PerTask::schedule_wake()
{
    task_stepper::instance().wake_at(stepper_index, next_event_edge());
}

// A commit that would change nothing (the same state, no miss to report, the
// signal already showing the state) is not asked for.
void PerTask::notify_commit()
{
    if (new_state != state || dl_counter == 0 || committed_sig != static_cast<char>(new_state))
        newStateEvent.notify();
}

// Commits new_state. dl_counter reads 0 on the edge `deadline` edges after
// the release: a job still running on the previous edge misses, also when
// it ends on this one.
void PerTask::refresh_state()
{
    catch_up(done_edge());
    state = new_state;
    if (dl_counter == 0) {
        if (performance_mon)
            performance_mon->set_DeadlineMiss(appID);
        if (screen_dump || logFile) {
            const std::string& stamp = kernel_time_text(sc_core::sc_time_stamp() - offset_time);
            if (screen_dump)
                std::cout << "\n" << std::setw(10) << stamp << " (!) Task(" << taskID << "," << appID
                          << ") has missed its deadline";
            if (logFile)
                *logFile << "\n" << std::setw(10) << stamp << " (!) Task(" << taskID << "," << appID
                         << ") has missed its deadline";
        }
        committed_sig = static_cast<char>(-static_cast<int>(new_state));
    } else {
        committed_sig = static_cast<char>(new_state);
    }
    sig_state.write(committed_sig);
    schedule_wake();
}

void PerTask::command(message_type* msg)
{
    if (msg->messageID != SCHEDULER_COMMAND || msg->tnum != pincode)
        return;
    catch_up(done_edge());
    const message_type m = *msg;
    delete msg;
    switch (m.comm) {
    case RUN:
        context_switch = m.tper;
        priority = m.priority;
        comp_time = context_switch + generate_Comptime();
        for (auto& r : resource_list) {
            r->RRT_timer = r->RRT;
            r->CSL_timer = TIMER_DISARMED;
        }
        if (performance_mon) {
            performance_mon->pe_busy(pe, pincode);
            performance_mon->update_data_memory(1, tx_datamem, pe);
        }
        run_time = sc_core::sc_time_stamp();
        tx_withdrawn = false;
        resumed_start = false;
        new_state = s_running;
        break;
    case PAUSE:
        // A job paused on the instant it was started has not run a cycle:
        // it stays ready and books its tx words when it resumes, as it would
        // had the more urgent release come first in the edge.
        // (A job resumed before it ran shows as preempted again.)
        if (comp_time != 0) {
            if (new_state == s_running && !tx_withdrawn && run_time == sc_core::sc_time_stamp()) {
                if (performance_mon)
                    performance_mon->update_data_memory(0, tx_datamem, pe);
                tx_withdrawn = true;
                new_state = resumed_start ? s_preempted : s_ready;
            } else {
                new_state = s_preempted;
            }
        }
        break;
    case RESUME:
        // A job that has not run a cycle starts on this instant: a PAUSE on
        // it takes its tx words back as after a RUN.
        if (performance_mon) {
            performance_mon->pe_busy(pe, pincode);
            if (tx_withdrawn)
                performance_mon->update_data_memory(1, tx_datamem, pe);
        }
        if (tx_withdrawn) {
            run_time = sc_core::sc_time_stamp();
            resumed_start = true;
        }
        tx_withdrawn = false;
        new_state = s_running;
        break;
    default:
        break;
    }
    newStateEvent.notify();
    schedule_wake();
}

unsigned PerTask::generate_Comptime()
{
    if (WCET < BCET) {
        std::cout << "\n*** Error Task(" << taskID << "," << appID << ") : "
                  << " WCET=" << WCET << " is smaller than BCET=" << BCET << ".\n";
        vesk_error_exit();
    }
    if (period < WCET) {
        std::cout << "\n*** Error Task(" << taskID << "," << appID << ") : "
                  << " period=" << period << " is smaller than WCET=" << WCET << ".\n";
    }
    unsigned result;
    if (BCET == WCET) {
        result = BCET;
    } else {
        const int r = draw_random();
        result = static_cast<unsigned>(static_cast<double>(BCET) +
                                       std::fmod(static_cast<double>(r), static_cast<double>(WCET - BCET)));
    }
    return result == 0 ? 1 : result;
}

message_type* PerTask::sendIndication(unsigned indication)
{
    const char* label = nullptr;
    switch (indication) {
    case READY: label = "ready"; break;
    case RESUME: label = "resuming"; break;
    case NOC_TRANSACTION: label = "NoC transaction"; break;
    case RUNNING: label = "running"; break;
    case PREEMPTED: label = "preempt"; break;
    case FINISHED: label = "finished"; break;
    default:
        std::cout << "\n*** FATAL ERROR in PerTask::sendIndication@Task(" << taskID << "," << appID
                  << "):" << " Unknown indication passed on to this function (" << indication << ")\n";
        vesk_error_exit();
    }
    message_type* m = new message_type{};
    m->messageID = TASK_INDICATION;
    m->snum = pe;
    m->tnum = pincode;
    m->tper = period;
    m->tdl = deadline;
    m->type = 0;
    m->comm = indication;
    m->text = label;
    return m;
}

message_type* PerTask::soc_transfer()
{
    message_type* m = new message_type{};
    m->messageID = SOC_TRANSFER_INDICATION;
    m->snum = pe;
    m->tnum = pincode;
    m->tper = 0;
    m->tdl = dl_counter;
    m->initiatorTaskID = pincode;
    m->threadID = threadID;
    m->soc = &soc;
    if (!soc.empty() && soc.front().transfer_type == RESPONSE) {
        m->type = START_RESPONSE;
        m->text = "response to SoC";
    } else {
        m->type = START_REQUEST;
        m->text = "request to SoC";
    }
    return m;
}

message_type* PerTask::sendResourceInfo(unsigned resource_id, unsigned action)
{
    message_type* m = new message_type{};
    m->messageID = RESOURCE_INDICATION;
    m->snum = pe;
    m->tnum = pincode;
    m->resourceID = resource_id;
    m->tper = period;
    m->tdl = dl_counter;
    m->priority = priority;
    m->comm = action;
    m->type = 0;
    m->text = action == REQUEST ? "request" : "release";
    return m;
}

// A task may send any number of writes, at most one read request among
// them, and a response only as its single transfer.
void PerTask::push_soc_comm_nfo(unsigned taskID_, unsigned appID_, unsigned addrLO_, unsigned addrHI_,
                                unsigned size_, unsigned type_, const char* graph_, unsigned etype_)
{
    soc.push_back(soc_comm_nfo_type{ taskID_, appID_, addrLO_, addrHI_, size_, type_ });
    soc_transfer_enable = true;

    if (size_ == 0) {
        std::cout << "\n*** Error in PerTask::push_soc_comm_nfo() : "
                  << " Zero data transfer size is not allowed for a task"
                  << " having inter-dependency.\n"
                  << " Preceeding task ID: " << taskID << "\n"
                  << " Suceeding  task ID: " << taskID_ << "\n"
                  << " Application ID    : " << appID << "\n";
        if (graph_)
            std::cout << " Task graph: " << graph_ << ", edge type: " << etype_ << "\n";
        vesk_error_exit();
    }
    if (soc.size() >= 2) {
        unsigned reads = 0;
        for (const soc_comm_nfo_type& s : soc) {
            if (s.transfer_type == RESPONSE) {
                std::cout << "\n*** Error in PerTask::push_soc_comm_nfo() : "
                          << " A task issuing a response is not allowed to have"
                          << " other inter-dependencies.\n";
                vesk_error_exit();
            }
            if (s.transfer_type == READ && ++reads == 2) {
                std::cout << "\n*** ERROR in PerTask::push_soc_comm_nfo() : "
                          << " Only one read request is allowed for a task"
                          << " with multiple inter-dependencies.\n";
                vesk_error_exit();
            }
        }
    }
}

void PerTask::new_resource_requirement(unsigned ID_, unsigned RRT_, unsigned CSL_)
{
    // a running task with requirements is stepped on every edge from now on
    catch_up(done_edge());
    resource_list.push_back(std::unique_ptr<resource_req_info_type>(
        new resource_req_info_type{ ID_, RRT_, CSL_, 0, 0 }));
    schedule_wake();
}
