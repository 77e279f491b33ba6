// Network-interface block: the communication model's side of every OCP
// channel. Per node one intermediate adapter "node_<i>" and one network-side
// I/O device "io_port_<i>", wired to each other; the single entry through
// which the reservation buffer, the scheduler and the bus allocator deliver
// messages to the nodes. Also carries the iteration controls of the nodes:
// buffer sizes, address map, start times, re-initialisation and flush mode.
#pragma once

#include <cstdint>
#include <deque>
#include <ostream>
#include <vector>

#include <systemc>

#include "base_cl/abs_comm_ni.h"
#include "ocp_tl1_clk/TL1_IO.h"
#include "rtos/rtos_types.h"
#include "soc_comm/SoC_comm_inter_adapt.h"

class tl1_ni_block : public abs_comm_ni {
public:
    struct node_db_type {
        TL1_IO* io_dev;                  // the node's network-side I/O device
        SoC_comm_inter_adapt* io_drv;    // the node's adapter
    };

    std::deque<noc_message_type*> trash;  // messages that arrived in flush mode
    uint32_t pe_count;                    // number of nodes
    std::vector<node_db_type> node_db;    // per node
    bool flush;                           // flush mode: discard instead of deliver
    uint32_t master_buffer_size;          // given to every device; saved during a flush
    uint32_t slave_buffer_size;

    SC_HAS_PROCESS(tl1_ni_block);
    tl1_ni_block(sc_core::sc_module_name name_, uint32_t pe_count_, uint32_t threads,
                 bool screen_dump, std::ostream* logFile);
    ~tl1_ni_block() override;

    // Hands the allocator to every adapter.
    void connect_comm_alloc(abs_comm_alloc* alloc_) override;
    void initialize() override;
    void set_offset_time(sc_core::sc_time offset_time_) override;
    // Deliver a message to node `to` (into `trash` in flush mode).
    void ni_command(noc_message_type* msg) override;

    void set_master_buffer_size(uint32_t size);
    void set_slave_buffer_size(uint32_t size);
    void set_addr_map(uint32_t id, uint32_t addr_lo, uint32_t addr_hi);
    void flush_mode();
    void flush_done();
    void connect_OCP_Master(OCP_TL1_Channel<OCP_TL1_DataCl<unsigned int, unsigned int> >* pOCP,
                            uint32_t id);
    void connect_OCP_Slave(OCP_TL1_Channel<OCP_TL1_DataCl<unsigned int, unsigned int> >* pOCP,
                           uint32_t id);

private:
    // Rising edge, one delta later: a pass of every awake adapter monitor, in
    // node order; sleeps while no monitor is awake.
    void monitor_method();

    enum { MON_SLEEPING, MON_WAIT_EDGE, MON_WAIT_DELTA } mon_phase;
    sc_core::sc_event mon_wake;           // a sleeping adapter monitor was woken
};
