/*
 * Routes messages of the communication model to one adapter and device pair per node, and drives
 * all adapter monitors from a single clocked process. A message enters through ni_command, which
 * picks the pair by destination and passes it to the adapter, or to trash while flush is set. OCP
 * channels attach to the devices, the allocator and address map to the adapters. flush_mode starts
 * the discarding and lifts the buffer limits; flush_done restores the limits, and initialize turns
 * delivery back on.
 */
#include "soc_comm/tl1_ni_block.h"

#include <iostream>
#include <string>

#include "rtos/vesk_exit.h"

using namespace sc_core;

tl1_ni_block::tl1_ni_block(sc_module_name name_, uint32_t pe_count_, uint32_t threads, bool,
                           std::ostream*)
    : abs_comm_ni(name_), pe_count(pe_count_), node_db(pe_count_), flush(false),
      master_buffer_size(16), slave_buffer_size(16), mon_phase(MON_SLEEPING)
{
    for (uint32_t i = 0; i < pe_count; ++i) {
        const std::string n = std::to_string(i);
        node_db[i].io_drv = new SoC_comm_inter_adapt(("node_" + n).c_str(), i, threads);
        node_db[i].io_drv->clock(clock);
        // network-side engines: element 0, no trace, no log, not measured
        node_db[i].io_dev = new TL1_IO(("io_port_" + n).c_str(), 0, false, nullptr, nullptr);
        node_db[i].io_dev->clock(clock);
        node_db[i].io_dev->set_master_buffer_size(master_buffer_size);
        node_db[i].io_dev->set_slave_buffer_size(slave_buffer_size);
        node_db[i].io_drv->connect_iodev(node_db[i].io_dev);
        node_db[i].io_dev->connect_iodrv(node_db[i].io_drv);
        // All adapters share this one event, so a wake-up does not tell which node caused it;
        // monitor_method finds out by asking each adapter.
        node_db[i].io_drv->connect_monitor_wake(&mon_wake);
    }

    // an adapter monitor was woken; then rising edges while any is awake
    SC_METHOD(monitor_method);
    sensitive << mon_wake;
    // Without this the method would also run at simulation start and leave MON_SLEEPING with no
    // monitor awake.
    dont_initialize();
}

tl1_ni_block::~tl1_ni_block()
{
    for (node_db_type& n : node_db) {
        delete n.io_drv;
        delete n.io_dev;
    }
    for (noc_message_type* m : trash) {
        delete m->addrQ;
        delete m->dataQ;
        delete m;
    }
}

// The monitors of all nodes pass one delta cycle after each rising edge, in
// node order, so that the allocator sees the requests of one edge in a fixed
// order and after everything the engines and the buffer did at that edge.
void tl1_ni_block::monitor_method()
{
    // Each next_trigger with an argument overrides the static sensitivity for one activation, so
    // mon_wake is not heard outside MON_SLEEPING; monitors woken meanwhile are found by asking
    // monitors_awake. With edges at whole ns, a wake-up at 3.2 ns gives passes one delta after 4
    // ns, 5 ns and so on.
    switch (mon_phase) {
    case MON_SLEEPING:    // woken: first pass at the next edge
        mon_phase = MON_WAIT_EDGE;
        next_trigger(clock->posedge_event());
        return;
    case MON_WAIT_EDGE:
        mon_phase = MON_WAIT_DELTA;
        next_trigger(SC_ZERO_TIME);
        return;
    case MON_WAIT_DELTA:
        break;
    }
    for (node_db_type& n : node_db)
        if (n.io_drv->monitors_awake())
            n.io_drv->monitor_pass();
    // Asked again after the last pass, since a pass may change whether a monitor is awake.
    bool any = false;
    for (node_db_type& n : node_db)
        any = any || n.io_drv->monitors_awake();
    if (any) {
        mon_phase = MON_WAIT_EDGE;
        next_trigger(clock->posedge_event());
    } else {
        mon_phase = MON_SLEEPING;
        next_trigger();    // back to waiting for a wake-up
    }
}

void tl1_ni_block::connect_comm_alloc(abs_comm_alloc* alloc_)
{
    for (node_db_type& n : node_db)
        n.io_drv->connect_comm_alloc(alloc_);
}

void tl1_ni_block::initialize()
{
    for (node_db_type& n : node_db) {
        n.io_drv->initialize();
        n.io_dev->initialize();
    }
    // flush_done leaves this flag set, so messages go to trash until this point.
    flush = false;
    for (noc_message_type* m : trash) {
        delete m->dataQ;
        delete m->addrQ;
        delete m;
    }
    trash.clear();
}

void tl1_ni_block::set_offset_time(sc_time offset_time_)
{
    for (node_db_type& n : node_db)
        n.io_dev->set_offset_time(offset_time_);
}

void tl1_ni_block::ni_command(noc_message_type* msg)
{
    // Checked before node_db is indexed, in flush mode too: with 4 nodes, 3 is the last valid
    // destination.
    if (msg->to >= pe_count) {
        std::cout << "\n*** Error in tl1_ni_block::ni_command()@" << name() << ":"
                  << " Message node ID (" << msg->to << ") is out of range." << std::endl;
        vesk_error_exit();
    }
    if (flush)
        trash.push_back(msg);
    else
        node_db[msg->to].io_drv->command(msg);
}

void tl1_ni_block::set_master_buffer_size(uint32_t size)
{
    for (node_db_type& n : node_db)
        n.io_dev->set_master_buffer_size(size);
    master_buffer_size = size;
}

void tl1_ni_block::set_slave_buffer_size(uint32_t size)
{
    for (node_db_type& n : node_db)
        n.io_dev->set_slave_buffer_size(size);
    slave_buffer_size = size;
}

void tl1_ni_block::set_addr_map(uint32_t id, uint32_t addr_lo, uint32_t addr_hi)
{
    for (node_db_type& n : node_db)
        n.io_drv->push_node_address(id, addr_lo, addr_hi);
}

// Unbounded device buffers while pending transfers drain; the sizes of
// node 0's device are saved and given back by flush_done.
void tl1_ni_block::flush_mode()
{
    // Call once per flush: a second call before flush_done would save the unbounded sizes as the
    // ones to restore.
    flush = true;
    if (!node_db.empty()) {
        master_buffer_size = node_db[0].io_dev->get_master_buffer_size();
        slave_buffer_size = node_db[0].io_dev->get_slave_buffer_size();
    }
    for (node_db_type& n : node_db) {
        n.io_dev->set_master_buffer_size(0xFFFFFFFFu);
        n.io_dev->set_slave_buffer_size(0xFFFFFFFFu);
    }
}

void tl1_ni_block::flush_done()
{
    // Every device gets the sizes saved from node 0, so they must be equal across nodes before the
    // flush to come back unchanged.
    for (node_db_type& n : node_db) {
        n.io_dev->set_master_buffer_size(master_buffer_size);
        n.io_dev->set_slave_buffer_size(slave_buffer_size);
    }
}

void tl1_ni_block::connect_OCP_Master(
    OCP_TL1_Channel<OCP_TL1_DataCl<unsigned int, unsigned int> >* pOCP, uint32_t id)
{
    if (id >= pe_count) {
        std::cout << "\n*** Error in tl1_ni_block::connect_OCP_Master()@" << name() << ":"
                  << " Provided node ID (" << id << ") is out of range." << std::endl;
        vesk_error_exit();
    }
    node_db[id].io_dev->connect_OCP_Master(pOCP);
}

void tl1_ni_block::connect_OCP_Slave(
    OCP_TL1_Channel<OCP_TL1_DataCl<unsigned int, unsigned int> >* pOCP, uint32_t id)
{
    if (id >= pe_count) {
        std::cout << "\n*** Error in tl1_ni_block::connect_OCP_Slave()@" << name() << ":"
                  << " Provided node ID (" << id << ") is out of range." << std::endl;
        vesk_error_exit();
    }
    node_db[id].io_dev->connect_OCP_Slave(pOCP);
}
