/*
 * Builds the parts of the communication model, wires them together and passes outside calls on to
 * them. The constructor creates everything but the allocator; set_allocator adds that and then
 * lets connect hand the parts their pointers to each other. Calls that use the allocator therefore
 * need set_allocator first, while channels, buffer sizes and address ranges go straight to the
 * network-interface block, which exists from construction.
 */
#include "soc_comm/SoC_comm_ocp20_tl1.h"

#include <iostream>

#include "rtos/vesk_exit.h"

using namespace sc_core;

SoC_comm_ocp20_tl1::SoC_comm_ocp20_tl1(sc_module_name name_, uint32_t pe_count_, uint32_t threads,
                                       bool screen_dump_, std::ostream* logFile_,
                                       std::ostream* contentionFile_)
    : sc_module(name_), clock("clock"), alloc(nullptr), buff(nullptr), sched(nullptr),
      alloc_bus(nullptr), alloc_mesh(nullptr), basic_buff(nullptr), fcfs_sched(nullptr),
      ni(nullptr), pe_count(pe_count_), screen_dump(screen_dump_), logFile(logFile_),
      contentionFile(contentionFile_)
{
    // Binding a child's clock to this module's own port lets the outer clock be bound after
    // construction. The scheduler gets no clock, as it acts only when called.
    ni = new tl1_ni_block("tl1_ni", pe_count, threads, screen_dump, logFile);
    ni->clock(clock);
    basic_buff = new SoC_comm_res_buff("CSL_buff");
    basic_buff->clock(clock);
    fcfs_sched = new SoC_comm_sched("scheduler", screen_dump, logFile);
    buff = basic_buff;
    sched = fcfs_sched;
}

SoC_comm_ocp20_tl1::~SoC_comm_ocp20_tl1()
{
    // An allocator that was not built is null, and deleting null does nothing. alloc, buff and
    // sched merely alias these objects, so they must not be deleted too.
    delete alloc_mesh;
    delete alloc_bus;
    delete basic_buff;
    delete fcfs_sched;
    delete ni;
}

void SoC_comm_ocp20_tl1::set_allocator(uint32_t type, uint32_t span)
{
    if (alloc != nullptr)
        alloc->disconnect();
    if (type == 0) {
        // Built at the first selection and kept until the destructor, so going from bus to mesh
        // and back reuses the same bus object.
        if (alloc_bus == nullptr)
            alloc_bus = new SoC_comm_alloc_bus("alloc_bus", screen_dump, logFile, contentionFile);
        alloc = alloc_bus;
    } else if (type == 1) {
        if (alloc_mesh == nullptr)
            alloc_mesh = new SoC_comm_alloc_mesh("alloc_mesh", pe_count, screen_dump, logFile,
                                                 contentionFile);
        // Set at every selection, not just at creation, so a reused mesh also takes the new row
        // length.
        alloc_mesh->set_span(span);
        alloc = alloc_mesh;
    } else {
        std::cout << "\n*** Error in SoC_comm_ocp20_tl1::set_allocator():"
                  << " Unkown allocator selection (" << type << ")" << std::endl;
        vesk_error_exit();
    }
    connect();
}

// Dereferences alloc, so an allocator must be selected. It has to run again after each change, or
// ni and buff would keep pointing to the previous one.
void SoC_comm_ocp20_tl1::connect()
{
    ni->connect_comm_alloc(alloc);
    alloc->connect_comm_buff(buff);
    alloc->connect_comm_sched(sched);
    alloc->connect_comm_ni(ni);
    buff->connect_comm_alloc(alloc);
    buff->connect_comm_ni(ni);
    sched->connect_comm_buff(buff);
    sched->connect_comm_ni(ni);
}

void SoC_comm_ocp20_tl1::connect_OCP_Master(
    OCP_TL1_Channel<OCP_TL1_DataCl<unsigned int, unsigned int> >* pOCP, uint32_t id)
{
    ni->connect_OCP_Master(pOCP, id);
}

void SoC_comm_ocp20_tl1::connect_OCP_Slave(
    OCP_TL1_Channel<OCP_TL1_DataCl<unsigned int, unsigned int> >* pOCP, uint32_t id)
{
    ni->connect_OCP_Slave(pOCP, id);
}

void SoC_comm_ocp20_tl1::set_master_buffer_size(uint32_t size) { ni->set_master_buffer_size(size); }

void SoC_comm_ocp20_tl1::set_slave_buffer_size(uint32_t size) { ni->set_slave_buffer_size(size); }

void SoC_comm_ocp20_tl1::set_addr_map(uint32_t id, uint32_t addr_lo, uint32_t addr_hi)
{
    ni->set_addr_map(id, addr_lo, addr_hi);
}

void SoC_comm_ocp20_tl1::need_allocator(const char* where)
{
    if (alloc != nullptr)
        return;
    std::cout << "\n*** Error in SoC_comm_ocp20_tl1::" << where << "():"
              << " No allocator selected (set_allocator() has not been called)." << std::endl;
    vesk_error_exit();
}

void SoC_comm_ocp20_tl1::initialize(uint32_t itr_count)
{
    need_allocator("initialize");
    alloc->initialize(itr_count);
    buff->initialize();
    sched->initialize();
    ni->initialize();
}

void SoC_comm_ocp20_tl1::set_offset_time(sc_time offset_time)
{
    need_allocator("set_offset_time");
    // The reservation buffer gets no offset, as it prints no times.
    alloc->set_offset_time(offset_time);
    sched->set_offset_time(offset_time);
    ni->set_offset_time(offset_time);
}

double SoC_comm_ocp20_tl1::get_refuse_count()
{
    need_allocator("get_refuse_count");
    return alloc->get_refuse_count();
}

void SoC_comm_ocp20_tl1::flush_mode() { ni->flush_mode(); }

void SoC_comm_ocp20_tl1::flush_done() { ni->flush_done(); }
