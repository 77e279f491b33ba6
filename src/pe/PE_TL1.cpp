/*
 * Assembles one processing element and forwards outside calls to the part concerned. All modules
 * are built once in the constructor; synch, alloc and sched then point at the ones in use, and
 * connect() wires those together with the task container, the I/O task and the I/O device.
 * Changing the scheduler moves only the sched pointer and wires again. flush_mode and flush_done
 * form a pair around the flush run, the first saving the device's buffer sizes and the second
 * putting them back.
 */
#include "pe/PE_TL1.h"

#include <iostream>

#include "application/application.h"
#include "application/io_task.h"
#include "rtos/DS_synch.h"
#include "rtos/EDF_sched.h"
#include "rtos/PI_alloc.h"
#include "rtos/RM_sched.h"
#include "rtos/monitor.h"
#include "rtos/vesk_exit.h"

using namespace sc_core;

namespace {
constexpr unsigned IO_THREAD_RECORDS = 10;
constexpr unsigned DEFAULT_BUFFER_SIZE = 16;
// The largest 32-bit unsigned value, so no fill level can exceed it.
constexpr unsigned UNBOUNDED_BUFFER = 0xFFFFFFFFu;
} // namespace

PE_TL1::PE_TL1(sc_module_name name, unsigned pe_id_, performance_monitor* performance_mon_,
               dependency_control* dependency_, bool screen_dump_, std::ofstream* logFile_)
    : sc_module(name), clock("clock"), taskID("taskID"), appID("appID"), app(nullptr),
      mon(nullptr), synch(nullptr), alloc(nullptr), sched(nullptr), ds_synch(nullptr),
      pi_alloc(nullptr), rm_sched(nullptr), edf_sched(nullptr), io_drv(nullptr), io_dev(nullptr),
      processor(0), pe_id(pe_id_), addr_lo(0), addr_hi(0), screen_dump(screen_dump_),
      performance_mon(performance_mon_), dependency(dependency_), logFile(logFile_),
      master_buffer_size(DEFAULT_BUFFER_SIZE), slave_buffer_size(DEFAULT_BUFFER_SIZE)
{
    // Only a tracing element has a monitor; without one no RTOS module traces.
    if (screen_dump || logFile)
        mon = new monitor(pe_id, screen_dump, logFile);
    // The monitor pointer is handed over by value from here on, so mon must have its final value
    // before the first module is built.
    app = new application(pe_id, mon);
    ds_synch = new DS_synch("DS_synch", pe_id, dependency, screen_dump, mon, logFile);
    pi_alloc = new PI_alloc("PI_alloc", pe_id, mon);

    // Both schedulers are built and bound now, whichever is used, because SystemC allows neither
    // new modules nor unbound ports once elaboration is over.
    rm_sched = new RM_sched("RM_sched", pe_id, 0, mon);
    rm_sched->taskID(taskID);
    rm_sched->appID(appID);

    // This scheduler also needs the clock: it ages priorities by rising edges and ends the run if
    // the port is not bound to an sc_clock.
    edf_sched = new EDF_sched("EDF_sched", pe_id, 0, mon);
    edf_sched->clock(clock);
    edf_sched->taskID(taskID);
    edf_sched->appID(appID);

    io_drv = new io_task("io_drv", pe_id, IO_TASK_PINCODE, IO_THREAD_RECORDS, mon, performance_mon);
    io_drv->clock(clock);

    io_dev = new TL1_IO("io_dev", pe_id, screen_dump, logFile, performance_mon);
    io_dev->clock(clock);
    io_dev->set_slave_buffer_size(DEFAULT_BUFFER_SIZE);
    io_dev->set_master_buffer_size(DEFAULT_BUFFER_SIZE);

    // connect() reads these three pointers, so they are set before it is called.
    synch = ds_synch;
    alloc = pi_alloc;
    sched = rm_sched;
    connect();
}

PE_TL1::~PE_TL1()
{
    // synch, alloc and sched are second names for modules deleted here, so deleting them too would
    // free the same object twice. Without tracing mon is null, and deleting null does nothing.
    delete app;
    delete ds_synch;
    delete pi_alloc;
    delete rm_sched;
    delete edf_sched;
    delete mon;
    delete io_drv;
    delete io_dev;
}

void PE_TL1::connect()
{
    // The synchronizer and the allocator each keep their own scheduler pointer, so changing sched
    // alone would leave them sending to the old one; this wiring has to run after each change.
    app->connect_synch(synch);
    app->connect_alloc(alloc);
    synch->connect_sched(sched);
    alloc->connect_sched(sched);
    sched->connect_app(app);
    sched->connect_iodrv(io_drv);
    io_drv->connect_synch(synch);
    io_drv->connect_iodev(io_dev);
    io_dev->connect_iodrv(io_drv);
}

void PE_TL1::set_scheduler(unsigned int kind)
{
    // Must come before sched is reassigned, while it still points at the outgoing scheduler.
    // Choosing the kind already in use disconnects it and connects it again.
    sched->disconnect();
    if (kind == 0) {
        sched = rm_sched;
    } else if (kind == 1) {
        sched = edf_sched;
    } else {
        std::cout << "\n*** Error in PE_TL1::set_scheduler for pe#" << pe_id << ":"
                  << " Unkown scheduler selection (" << kind << ")" << std::endl;
        vesk_error_exit();
    }
    connect();
}

void PE_TL1::connect_OCP_Master(pe_ocp_channel_type* ch) { io_dev->connect_OCP_Master(ch); }

void PE_TL1::connect_OCP_Slave(pe_ocp_channel_type* ch) { io_dev->connect_OCP_Slave(ch); }

void PE_TL1::set_master_buffer_size(unsigned int n)
{
    io_dev->set_master_buffer_size(n);
    master_buffer_size = n;
}

void PE_TL1::set_slave_buffer_size(unsigned int n)
{
    io_dev->set_slave_buffer_size(n);
    slave_buffer_size = n;
}

void PE_TL1::map_tasks(std::deque<abs_task*>* pool) { app->map_tasks(pool); }

unsigned PE_TL1::get_task_count() { return app->get_task_count(); }

void PE_TL1::initialize()
{
    app->initialize();
    synch->initialize();
    sched->initialize();
    io_drv->initialize();
    io_dev->initialize();
}

void PE_TL1::flush_mode()
{
    // The I/O task and the device are left out, unlike in initialize(), because transfers under
    // way still need their state to drain.
    app->initialize();
    synch->initialize();
    sched->initialize();
    // Saved before the sizes are overwritten below. A second flush_mode without flush_done between
    // them would save the unbounded value as the size to restore.
    master_buffer_size = io_dev->get_master_buffer_size();
    slave_buffer_size = io_dev->get_slave_buffer_size();
    io_dev->set_master_buffer_size(UNBOUNDED_BUFFER);
    io_dev->set_slave_buffer_size(UNBOUNDED_BUFFER);
}

void PE_TL1::flush_done()
{
    io_dev->set_master_buffer_size(master_buffer_size);
    io_dev->set_slave_buffer_size(slave_buffer_size);
}

void PE_TL1::set_offset_time(sc_time t)
{
    // Trace stamps are the simulation time minus this offset: with an offset of 1000 ns, an event
    // at 1500 ns is shown at 500 ns.
    ds_synch->set_offset_time(t);
    io_dev->set_offset_time(t);
    if (mon)
        mon->set_offset_time(t);
}
