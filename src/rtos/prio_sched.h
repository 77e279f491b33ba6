// The design shared by the rate-monotonic and earliest-deadline-first
// schedulers: a ready list sorted by priority (the smaller value first),
// preemption by a more urgent task (of the I/O task only while it fetches),
// and the element's two state outputs.
#pragma once

#include <vector>

#include <systemc>

#include "base_cl/abs_sched.h"
#include "rtos/rtos_types.h"

class monitor;

// A ready-list entry: the message and the instant it entered the list.
struct ready_entry : message_type {
    sc_core::sc_time arrival;
};

typedef std::vector<ready_entry> ready_list_type;

class prio_sched : public abs_sched {
public:
    sc_core::sc_out<unsigned int> taskID; // running task number (0xFFFFFFFF: I/O task, 0: idle)
    sc_core::sc_out<unsigned int> appID;  // running application + 1 (I/O task: work type + 1)

    message_type t;         // copy of the message being handled
    message_type ti;        // ready-list entry built from a task indication
    ready_entry tj;         // copy of the ready-list head after sorting
    ready_entry tk;         // running descriptor; tnum 0 means idle
    ready_list_type Q;      // the ready list
    unsigned id;            // the processing element's number
    unsigned context_switch; // passed on in every RUN and RESUME as tper
    monitor* mon;           // the element's trace monitor, or none

    // The label of the PAUSE commands this scheduler sends. Re-queued entries
    // are recognised by this pointer, never by the text.
    static const char preempt_label[];

    void schedule(message_type* m) override;
    void initialize() override;

    // The RUN or RESUME command for entry; removes the list's head.
    message_type* runTask(message_type* entry, ready_list_type* list);
    // The PAUSE command for entry; a copy of it goes to the end of the list.
    message_type* preemptTask(message_type* entry, ready_list_type* list);
    // Writes the state outputs for entry, or the idle values for none.
    void set_state_signal(message_type* entry);

protected:
    prio_sched(sc_core::sc_module_name name, unsigned id_, unsigned context_switch_, monitor* mon_);

    // Priority of a new ready-list entry made from a task indication.
    virtual unsigned entry_priority(const message_type& indication) const = 0;
    // Brings priorities up to date before a decision (EDF ageing).
    virtual void before_decision() {}
    [[noreturn]] virtual void unknown_message(unsigned messageID) = 0;
    [[noreturn]] virtual void unknown_type(unsigned type) = 0;

private:
    bool tk_from_list;      // tk was started from a ready-list entry (arrival is its instant)

    // tj, the sorted ready list's head, becomes the running task.
    void run_head();

    // Order of the ready list: by priority; of equal priorities an entry of an
    // earlier instant stays ahead, and entries of the same instant go by
    // pincode, type, thread and initiator, whatever order their processes ran in.
    static bool same_instant_before(const message_type& a, const message_type& b);
    static bool goes_before(const ready_entry& a, const ready_entry& b, const sc_core::sc_time& now);
    // The head takes the place of a task started on this instant from an
    // entry of this instant that the head precedes.
    bool displaces_new_start(const ready_entry& head) const;
    void sort_ready_list();
    // The running task is the I/O task sending requests or a response.
    bool io_sending() const;
    void make_idle_descriptor();
    // Removes the re-queued entry of a task that finished after being paused
    // on the same edge; false when there is none.
    bool drop_requeued(const message_type& finished);
    // Gives the task's ready-list entry a new priority, if it has one.
    void set_queued_priority(unsigned tnum, unsigned priority);
};
