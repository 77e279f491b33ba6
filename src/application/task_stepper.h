// The clock-edge steps of all periodic tasks, from one clocked process.
//
// A task's step does more than count down only on a few edges: its release,
// the end of its job, its deadline, the edge after a deadline miss. The
// stepper runs each task's step on exactly those edges (and on the edges a
// command or an unblock asks for), in the order in which the tasks were
// created, so an edge with nothing to do for a task costs it nothing. Its one
// method process is made at the first task's construction and so stands in
// the kernel's order of the edge's processes where that task's own clocked
// process would stand; all tasks are made one after the other, so their
// steps keep their place among the other processes of the edge.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <systemc>

class PerTask;

class task_stepper {
public:
    // No wake-up edge.
    static constexpr uint64_t NEVER = UINT64_MAX;

    // The stepper of this simulation.
    static task_stepper& instance();

    // Adds a task and returns its index; the first task's clock is the
    // stepper's clock.
    unsigned enroll(PerTask* task, sc_core::sc_in<bool>& clock);
    void withdraw(unsigned index);
    // The clock every task must be bound to (known once the first is bound).
    const sc_core::sc_interface* clock_interface() const;

    // Number of the last rising edge whose step task `index` has taken: an
    // edge's number is its count from the start, 1 for the first. During an
    // edge's pass, a task after the one being stepped has not taken it yet.
    uint64_t done_edge(unsigned index) const
    {
        return (in_pass && index > current) ? edge - 1 : edge;
    }
    // Steps task `index` on `at` (a later wake-up it had stays and finds
    // nothing to do).
    void wake_at(unsigned index, uint64_t at);

private:
    task_stepper() = default;
    // rising edge: the steps due on this edge, in task order
    void on_edge();

    uint64_t edge = 0;        // rising edges seen
    bool in_pass = false;     // the steps of `edge` are being taken
    unsigned current = 0;     // index of the task being stepped
    std::vector<PerTask*> tasks;
    sc_core::sc_in<bool>* first_clock = nullptr;
    // wake-ups as (edge, task index), earliest first; an entry whose edge is
    // no longer the task's wake-up edge is passed over
    std::vector<std::pair<uint64_t, unsigned>> heap;
};
