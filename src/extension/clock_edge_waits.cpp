/*
 * Parks each thread on its own event and notifies the waiting ones on a rising edge in a fixed
 * order. add() hands out slots, and the first wait() or retire() derives the order from them.
 * wait() then marks the bit at the slot's place, and on_edge() scans the bits upwards and notifies
 * the matching events.
 */
#include "extension/clock_edge_waits.h"

#include <iostream>

#include "rtos/vesk_exit.h"
#include "sysc/kernel/sc_spawn.h"

clock_edge_waits& clock_edge_waits::instance()
{
    static clock_edge_waits waits;
    return waits;
}

unsigned clock_edge_waits::add(sc_core::sc_in<bool>& clock)
{
    if (events.empty()) {
        sc_core::sc_spawn_options opts;
        opts.spawn_method();
        opts.dont_initialize();
        opts.set_sensitivity(&clock.pos());
        sc_core::sc_spawn([this] { on_edge(); }, "clock_edge_waits", &opts);
    }
    const unsigned slot = static_cast<unsigned>(events.size());
    events.push_back(std::make_unique<sc_core::sc_event>());
    clocks.push_back(&clock);
    // Only the last port is compared, so the slots of one port must be added in succession to
    // share an entry.
    if (ports.empty() || ports.back() != &clock)
        ports.push_back(&clock);
    port_of.push_back(static_cast<unsigned>(ports.size() - 1));
    built = false;
    return slot;
}

void clock_edge_waits::build()
{
    list.clear();
    // With slots 0 and 1 on the first port and slot 2 on the second, the list becomes 2, 0, 1 and
    // the edge order 1, 0, 2.
    for (std::size_t p = ports.size(); p-- > 0;)
        for (unsigned s = 0; s < port_of.size(); ++s)
            if (port_of[s] == p)
                list.push_back(s);
    position.assign(events.size(), 0);
    waiting.assign((events.size() + 63) / 64, 0);
    // With no places left, place() finds no marks to carry over: a rebuild starts with no slot
    // waiting.
    slot_at.clear();
    built = true;
    place();
}

void clock_edge_waits::place()
{
    // Marks are bits by place, so they are turned into slot numbers before the places change and
    // set again afterwards.
    std::vector<unsigned> marked;
    for (unsigned p = 0; p < slot_at.size(); ++p)
        if (waiting[p >> 6] & (uint64_t(1) << (p & 63)))
            marked.push_back(slot_at[p]);
    slot_at.assign(list.rbegin(), list.rend());
    for (unsigned p = 0; p < slot_at.size(); ++p)
        position[slot_at[p]] = p;
    std::fill(waiting.begin(), waiting.end(), 0);
    for (unsigned s : marked)
        waiting[position[s] >> 6] |= uint64_t(1) << (position[s] & 63);
}

void clock_edge_waits::retire(unsigned slot)
{
    if (!built)
        build();
    for (std::size_t i = list.size(); i-- > 0;)
        if (list[i] == slot) {
            // Retiring slot 2 from 2, 0, 1 leaves 1, 0, so the edge order becomes 0, 1.
            list[i] = list.back();
            list.pop_back();
            break;
        }
    place();
}

void clock_edge_waits::on_edge()
{
    if (!checked) {
        checked = true;
        for (sc_core::sc_in<bool>* c : clocks)
            if (c->get_interface() != clocks.front()->get_interface()) {
                std::cout << "\n*** Error in clock_edge_waits: " << c->name()
                          << " is not bound to the clock of the other clocked threads." << std::endl;
                vesk_error_exit();
            }
    }
    for (std::size_t w = 0; w < waiting.size(); ++w) {
        uint64_t bits = waiting[w];
        // The word is cleared before the notifications; a woken thread that waits again sets a new
        // mark for the next edge.
        waiting[w] = 0;
        while (bits) {
            const unsigned b = static_cast<unsigned>(__builtin_ctzll(bits));
            bits &= bits - 1;
            events[slot_at[w * 64 + b]]->notify();
        }
    }
}
