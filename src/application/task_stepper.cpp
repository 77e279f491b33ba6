/*
 * A min-heap of (edge, index) pairs drives the stepping: wake_at pushes a pair, and on_edge pops
 * those that are due and calls step_at. A task's wake_edge tells which of its pairs still counts,
 * so superseded pairs stay in the heap until popped. Tasks enroll first, as the returned index
 * names them in the other calls.
 */
#include "application/task_stepper.h"

#include <algorithm>
#include <functional>

#include "application/PerTask.h"
#include "sysc/kernel/sc_spawn.h"

task_stepper& task_stepper::instance()
{
    static task_stepper stepper;
    return stepper;
}

unsigned task_stepper::enroll(PerTask* task, sc_core::sc_in<bool>& clock)
{
    if (!first_clock) {
        // made inside the task's construction: the process takes the place
        // the task's own clocked process would have had
        first_clock = &clock;
        sc_core::sc_spawn_options opts;
        opts.spawn_method();
        opts.dont_initialize();
        opts.set_sensitivity(&clock.pos());
        sc_core::sc_spawn([this] { on_edge(); }, "task_stepper", &opts);
    }
    tasks.push_back(task);
    return static_cast<unsigned>(tasks.size() - 1);
}

void task_stepper::withdraw(unsigned index)
{
    if (index < tasks.size() && tasks[index]) {
        if (first_clock == &tasks[index]->clock)
            first_clock = nullptr;
        // The slot stays as null so that later tasks keep their indices.
        tasks[index] = nullptr;
    }
}

const sc_core::sc_interface* task_stepper::clock_interface() const
{
    return first_clock ? first_clock->get_interface() : nullptr;
}

void task_stepper::wake_at(unsigned index, uint64_t at)
{
    PerTask* t = tasks[index];
    // never before the task's next step: the order of one edge's steps is
    // the tasks' order
    at = std::max(at, done_edge(index) + 1);
    // With a wake-up at 50, a request for 60 is dropped, while one for 20 leaves the old pair
    // stale.
    if (at >= t->wake_edge)
        return;
    t->wake_edge = at;
    heap.emplace_back(at, index);
    std::push_heap(heap.begin(), heap.end(), std::greater<>());
}

void task_stepper::on_edge()
{
    ++edge;
    in_pass = true;
    while (!heap.empty() && heap.front().first <= edge) {
        const std::pair<uint64_t, unsigned> w = heap.front();
        std::pop_heap(heap.begin(), heap.end(), std::greater<>());
        heap.pop_back();
        PerTask* t = tasks[w.second];
        if (!t || t->wake_edge != w.first)
            continue;
        current = w.second;
        // Cleared before the step, or a wake_at for edge 9 during the step of edge 7 would be
        // dropped as too late.
        t->wake_edge = NEVER;
        t->step_at(edge);
    }
    in_pass = false;
}
