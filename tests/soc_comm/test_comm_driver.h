// Test driver: hands transfers to an allocator at given clock edges, one
// delta cycle after the edge, so that the reservation buffer's pass of that
// edge has already run (its first countdown pass is then the next edge).
#pragma once

#include <utility>
#include <vector>

#include <systemc>

#include "base_cl/abs_comm_alloc.h"
#include "rtos/rtos_types.h"

class test_comm_driver : public sc_core::sc_module {
public:
    sc_core::sc_in<bool> clock;
    abs_comm_alloc* alloc = nullptr;
    std::vector<std::pair<uint64_t, noc_message_type*>> plan;  // (edge, transfer), edges ascending

    SC_HAS_PROCESS(test_comm_driver);
    explicit test_comm_driver(sc_core::sc_module_name name) : sc_core::sc_module(name), clock("clock")
    {
        SC_THREAD(run);
    }

    void at(uint64_t edge, noc_message_type* msg) { plan.emplace_back(edge, msg); }

private:
    // Edge k is the rising edge at k ns.
    void run()
    {
        size_t next = 0;
        for (uint64_t edge = 0; next < plan.size(); ++edge) {
            wait(clock.posedge_event());
            wait(sc_core::SC_ZERO_TIME);
            while (next < plan.size() && plan[next].first == edge)
                alloc->comm_allocate(plan[next++].second);
        }
    }
};
