// Rising-edge waits of the clocked threads, woken in the order in which the
// kernel would run them from a static sensitivity to the clock.
//
// A thread statically sensitive to the clock costs the kernel a look on every
// edge, also while it waits for something else. A thread that waits here
// instead is looked at only on the edges it waits for. One method process,
// made with the first slot (inside the first such thread's module, before any
// process that could wake a thread on an edge), wakes the waiting slots on
// each rising edge in the kernel's order, which this class keeps as the
// kernel would: the clock's list of static threads is built port by port in
// the reverse order of the ports' creation, each port adding its threads in
// the order they were made; a thread that ends is taken out by moving the
// last entry into its place; an edge runs the list from its last entry to its
// first.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <systemc>

class clock_edge_waits {
public:
    // The waits of this simulation.
    static clock_edge_waits& instance();

    // A slot for the thread made just before, sensitive to `clock`, in the
    // module under construction; every slot follows the first slot's clock.
    unsigned add(sc_core::sc_in<bool>& clock);
    // From the slot's own thread: returns at the next rising edge.
    void wait(unsigned slot)
    {
        if (!built)
            build();
        const unsigned p = position[slot];
        waiting[p >> 6] |= uint64_t(1) << (p & 63);
        sc_core::wait(*events[slot]);
    }
    // From the slot's own thread, as it ends: its place in the order goes.
    void retire(unsigned slot);

private:
    clock_edge_waits() = default;
    // rising edge: wakes the waiting slots in the kernel's order
    void on_edge();
    // the order of the kernel's list, from the slots made so far
    void build();
    // position and slot_at from `list`, keeping the waiting marks
    void place();

    std::vector<std::unique_ptr<sc_core::sc_event>> events;   // per slot
    std::vector<unsigned> port_of;          // per slot: index into `ports`
    std::vector<sc_core::sc_port_base*> ports;   // in the order of their first slot
    bool built = false;
    std::vector<unsigned> list;             // slots as in the kernel's list
    std::vector<unsigned> position;         // per slot: place in the edge's order
    std::vector<unsigned> slot_at;          // per place: the slot
    std::vector<uint64_t> waiting;          // one bit per place
    std::vector<sc_core::sc_in<bool>*> clocks;   // per slot, checked at the first edge
    bool checked = false;
};
