#include "rtos/prio_sched.h"

#include <algorithm>

#include "rtos/monitor.h"

const char prio_sched::preempt_label[] = "preempt";

prio_sched::prio_sched(sc_core::sc_module_name name, unsigned id_, unsigned context_switch_,
                       monitor* mon_)
    : abs_sched(name), taskID("taskID"), appID("appID"), t{}, ti{}, tj{}, tk{}, id(id_),
      context_switch(context_switch_), mon(mon_), tk_from_list(false)
{
    Q.reserve(16);
    make_idle_descriptor();
}

void prio_sched::make_idle_descriptor()
{
    tk.snum = 0;
    tk.tnum = 0;
    tk.resourceID = 0;
    tk.tper = 0;
    tk.tdl = 0;
    tk.priority = 0;
    tk.comm = 0;
    tk_from_list = false;
}

void prio_sched::initialize()
{
    Q.clear();
    make_idle_descriptor();
}

bool prio_sched::same_instant_before(const message_type& a, const message_type& b)
{
    if (a.tnum != b.tnum)
        return a.tnum < b.tnum;
    if (a.type != b.type)
        return a.type < b.type;
    if (a.threadID != b.threadID)
        return a.threadID < b.threadID;
    return a.initiatorTaskID < b.initiatorTaskID;
}

// Only entries that both came on the current instant are ordered by their
// key; any other pair of equal priorities keeps its list order, so entries
// that reach equal priorities later (EDF ageing down to 0) do not swap.
bool prio_sched::goes_before(const ready_entry& a, const ready_entry& b, const sc_core::sc_time& now)
{
    if (a.priority != b.priority)
        return a.priority < b.priority;
    return a.arrival == now && b.arrival == now && same_instant_before(a, b);
}

// Stable by priority: entries of equal priority keep their list order, and
// new or re-queued entries are always appended, so they go after their equals
// of earlier instants. The list is short and nearly sorted; insertion sort
// needs no buffer.
void prio_sched::sort_ready_list()
{
    const sc_core::sc_time& now = sc_core::sc_time_stamp();
    for (size_t i = 1; i < Q.size(); ++i) {
        if (!goes_before(Q[i], Q[i - 1], now))
            continue;
        ready_entry moving = Q[i];
        size_t j = i;
        while (j > 0 && goes_before(moving, Q[j - 1], now)) {
            Q[j] = Q[j - 1];
            --j;
        }
        Q[j] = moving;
    }
}

// A task started on this instant from an entry of this instant has not run
// a cycle yet; an equal entry of the same instant that sorts before it would
// have been the head had it come first, so it takes over (PAUSE, RUN). The
// I/O task is never displaced: only a more urgent task pauses it, and only
// while it fetches.
bool prio_sched::displaces_new_start(const ready_entry& head) const
{
    const sc_core::sc_time& now = sc_core::sc_time_stamp();
    return tk_from_list && tk.tnum != IO_TASK_PINCODE && head.priority == tk.priority
           && tk.arrival == now && head.arrival == now && same_instant_before(head, tk);
}

// The I/O task hands requests or a response to its device one after the
// other until the last is done; it is not paused meanwhile, so a more urgent
// task waits for its finish.
bool prio_sched::io_sending() const
{
    return tk.tnum == IO_TASK_PINCODE && (tk.type == START_REQUEST || tk.type == START_RESPONSE);
}

// The I/O task's finish names its piece of work (type and thread); of its
// re-queued entries the one of that piece goes, else the first.
bool prio_sched::drop_requeued(const message_type& finished)
{
    auto requeued = [&finished](const ready_entry& e) {
        return e.tnum == finished.tnum && e.text == preempt_label;
    };
    auto it = Q.end();
    if (finished.tnum == IO_TASK_PINCODE)
        it = std::find_if(Q.begin(), Q.end(), [&](const ready_entry& e) {
            return requeued(e) && e.type == finished.type && e.threadID == finished.threadID;
        });
    if (it == Q.end())
        it = std::find_if(Q.begin(), Q.end(), requeued);
    if (it == Q.end())
        return false;
    Q.erase(it);
    return true;
}

void prio_sched::set_queued_priority(unsigned tnum, unsigned priority)
{
    for (message_type& e : Q)
        if (e.tnum == tnum) {
            e.priority = priority;
            return;
        }
}

// Every command goes out at once and is handled to its end by its receiver
// before the next: a preemption sends PAUSE before the RUN or RESUME of the
// task that takes over.
void prio_sched::schedule(message_type* m)
{
    if (mon)
        mon->mon_allocator(m);
    t = *m;

    if (t.messageID == TASK_INDICATION) {
        before_decision();
        ti = t;
        ti.priority = entry_priority(t);
        ti.tper = context_switch;
        if (ti.comm == READY) {
            Q.push_back(ready_entry{ ti, sc_core::sc_time_stamp() });
        } else if (t.tnum != tk.tnum && drop_requeued(t)) {
            // The task was paused on the edge on which its job ended (a more
            // urgent task was released first): the job is over, its
            // re-queued entry goes, and the task that took over keeps running.
        } else {
            // The running task counts as finished.
            tk.tnum = 0;
            set_state_signal(nullptr);
        }

        if (!Q.empty()) {
            sort_ready_list();
            tj = Q.front();
            if (tk.tnum == 0) {
                run_head();
            } else if ((tj.priority < tk.priority || displaces_new_start(tj)) && !io_sending()) {
                out(preemptTask(&tk, &Q));
                run_head();
            }
        }
        delete m;
        return;
    }

    if (t.messageID == ALLOCATOR_REPLY) {
        before_decision();
        // The reply becomes the running descriptor as the allocator set it,
        // unless it names a task other than the running one: a task paused
        // on the edge on which it asked or released (a more urgent task was
        // released first), or a queued holder. That task's queued entry takes
        // the reply's priority instead, and the running task stays.
        const bool for_running = tk.tnum == 0 || t.tnum == tk.tnum;
        if (for_running) {
            if (tk.tnum == 0)
                tk_from_list = false;
            static_cast<message_type&>(tk) = t;
        } else if (t.comm != GRANTED)
            set_queued_priority(t.tnum, t.priority);
        if (!Q.empty()) {
            sort_ready_list();
            tj = Q.front();
            if (tj.priority < tk.priority && !io_sending()) {
                out(preemptTask(&tk, &Q));
                run_head();
            }
            // A refused requester is paused and re-queued at the priority the
            // reply carries; the head chosen before it re-entered runs.
            if (for_running && tk.comm == REFUSED) {
                out(preemptTask(&tk, &Q));
                run_head();
            }
        }
        delete m;
        return;
    }

    unknown_message(t.messageID);
}

void prio_sched::run_head()
{
    tk = tj;
    tk_from_list = true;
    out(runTask(&tj, &Q));
    set_state_signal(&tj);
}

message_type* prio_sched::runTask(message_type* entry, ready_list_type* list)
{
    message_type* cmd = new message_type(*entry);
    cmd->messageID = SCHEDULER_COMMAND;
    if (entry->text == preempt_label) {
        cmd->comm = RESUME;
        cmd->text = "resume";
    } else {
        cmd->comm = RUN;
        switch (entry->type) {
        case 0:
            cmd->text = "run";
            break;
        case WRITE_DATA_READY:
            cmd->text = "fetch data from SLAVE";
            break;
        case READ_DATA_READY:
            cmd->text = "fetch response data from MASTER";
            break;
        case START_REQUEST:
            cmd->text = "start request";
            break;
        case START_RESPONSE:
            cmd->text = "start response";
            break;
        default:
            delete cmd;
            unknown_type(entry->type);
        }
    }
    cmd->tper = context_switch;
    if (!list->empty())
        list->erase(list->begin());
    return cmd;
}

message_type* prio_sched::preemptTask(message_type* entry, ready_list_type* list)
{
    message_type* cmd = new message_type(*entry);
    cmd->messageID = SCHEDULER_COMMAND;
    cmd->comm = PAUSE;
    cmd->text = preempt_label;
    list->push_back(ready_entry{ *cmd, sc_core::sc_time_stamp() });
    return cmd;
}

void prio_sched::set_state_signal(message_type* entry)
{
    if (!entry) {
        taskID.write(0);
        appID.write(1);
    } else if (entry->tnum == IO_TASK_PINCODE) {
        taskID.write(IO_TASK_PINCODE);
        appID.write(entry->type + 1);
    } else {
        taskID.write(pincode_task(entry->tnum));
        appID.write(pincode_app(entry->tnum) + 1);
    }
}
