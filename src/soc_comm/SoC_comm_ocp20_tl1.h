// Communication top module "soc_comm": the whole SoC communication model as
// the rest of the system sees it. Builds and wires the network-interface
// block (nodes with their adapters and OCP devices), the reservation buffer,
// the communication scheduler and the allocator of the configuration (0: one
// shared bus, 1: a two-dimensional mesh of `span` nodes per row).
//
// Set-up: construct, bind `clock`, set_allocator, then per element i
// connect_OCP_Master(OCPS<i>, i), connect_OCP_Slave(OCPM<i>, i), the buffer
// sizes and set_addr_map(i, lo, hi). Between iterations of an exploration:
// flush_mode, 1000 ns more simulation, flush_done, initialize(next iteration),
// set_offset_time(now).
#pragma once

#include <cstdint>
#include <ostream>

#include <systemc>

#include "base_cl/abs_comm_alloc.h"
#include "base_cl/abs_comm_buff.h"
#include "base_cl/abs_comm_sched.h"
#include "ocp_tl1_clk/TL1_IO.h"
#include "soc_comm/SoC_comm_alloc_bus.h"
#include "soc_comm/SoC_comm_alloc_mesh.h"
#include "soc_comm/SoC_comm_res_buff.h"
#include "soc_comm/SoC_comm_sched.h"
#include "soc_comm/tl1_ni_block.h"

class SoC_comm_ocp20_tl1 : public sc_core::sc_module {
public:
    sc_core::sc_in<bool> clock;           // the one system clock
    abs_comm_alloc* alloc;                // the active allocator; null until set_allocator
    abs_comm_buff* buff;                  // the reservation buffer in use
    abs_comm_sched* sched;                // the scheduler in use
    SoC_comm_alloc_bus* alloc_bus;        // the bus allocator, if built
    SoC_comm_alloc_mesh* alloc_mesh;      // the mesh allocator, if built
    SoC_comm_res_buff* basic_buff;        // the reservation buffer
    SoC_comm_sched* fcfs_sched;           // the communication scheduler
    tl1_ni_block* ni;                     // the network-interface block
    uint32_t pe_count;                    // number of nodes
    bool screen_dump;                     // communication traces to standard output
    std::ostream* logFile;                // communication log, may be null
    std::ostream* contentionFile;         // contention table, may be null

    SoC_comm_ocp20_tl1(sc_core::sc_module_name name_, uint32_t pe_count_, uint32_t threads,
                       bool screen_dump_, std::ostream* logFile_, std::ostream* contentionFile_);
    ~SoC_comm_ocp20_tl1() override;

    // 0: bus, 1: mesh with `span` nodes per row (span ignored for the bus).
    void set_allocator(uint32_t type, uint32_t span);
    void connect();
    void connect_OCP_Master(OCP_TL1_Channel<OCP_TL1_DataCl<unsigned int, unsigned int> >* pOCP,
                            uint32_t id);
    void connect_OCP_Slave(OCP_TL1_Channel<OCP_TL1_DataCl<unsigned int, unsigned int> >* pOCP,
                           uint32_t id);
    void set_master_buffer_size(uint32_t size);
    void set_slave_buffer_size(uint32_t size);
    void set_addr_map(uint32_t id, uint32_t addr_lo, uint32_t addr_hi);
    // Start of iteration itr_count: allocator, buffer, scheduler, nodes.
    void initialize(uint32_t itr_count);
    void set_offset_time(sc_core::sc_time offset_time);
    // Refused allocation requests since the allocator's last initialize.
    double get_refuse_count();
    void flush_mode();
    void flush_done();

private:
    void need_allocator(const char* where);
};
