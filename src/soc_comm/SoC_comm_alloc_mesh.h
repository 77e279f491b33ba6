// Allocator of a two-dimensional mesh: one hop per call, X first, each link
// direction a resource of its own, held for the transfer's reservation length
// before the next hop is requested (store and forward).
//
// Grid: node n sits at cell X = 2 * (n / span), Y = 2 * (n % span); the link
// between (X, Y) and (X + 2, Y) is cell (X + 1, Y), the link between (X, Y)
// and (X, Y + 2) cell (X, Y + 1). Path 1 (FORWARD) runs towards the larger
// coordinate, path 0 (RETURN) towards the smaller.
#pragma once

#include <ostream>
#include <string>

#include <systemc>

#include "base_cl/abs_comm_alloc.h"
#include "rtos/rtos_types.h"

class SoC_comm_alloc_mesh : public abs_comm_alloc {
public:
    static constexpr uint32_t GRID = 64;        // cells per grid side
    static constexpr uint32_t MAX_SIDE = GRID / 2; // nodes per mesh row and column

    uint32_t link_matrix[2][GRID][GRID];        // [path][X][Y]: 0 free, else holder + waiters
    uint32_t contention_matrix[2][GRID][GRID];  // refusals per link direction
    uint32_t span;                              // nodes per mesh row; 0 until set_span
    uint32_t PEcount;                           // number of nodes
    bool screen_dump;                           // trace lines to standard output too
    std::ostream* logFile;                      // communication log, may be null
    std::ostream* contentionFile;               // contention table, may be null
    double refuse_counter;                      // refusals since the last initialize
    uint32_t itr_count;                         // number of the current iteration

    SoC_comm_alloc_mesh(sc_core::sc_module_name name, unsigned int PEcount_, bool screen_dump_,
                        std::ostream* logFile_, std::ostream* contentionFile_);

    void initialize(unsigned int itr_count_) override;
    double get_refuse_count() override;
    void comm_allocate(noc_message_type* msg) override;

    // Nodes per mesh row; a mesh beyond 32 x 32 nodes is rejected.
    void set_span(unsigned int span_);
    // Release notice for the link (path, X, Y) to the scheduler.
    void send_release_message(unsigned int select, unsigned int i, unsigned int j);
    // Time column of the contention table: whole nanoseconds.
    std::string fix_time_str(sc_core::sc_time time);

private:
    void route_hop(noc_message_type* msg);
    void clear_matrices();
    void print_grid(uint32_t path);
    void trace(int kind, const noc_message_type* msg);
    void trace_line(std::ostream& os, int kind, const noc_message_type* msg);
    void contention_row(const char* what, uint32_t count, const uint32_t* rid);
    void span_error(const char* where);
};
