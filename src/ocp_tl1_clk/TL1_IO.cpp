/*
 * Builds a master and a slave engine on one clock and passes calls on to both, or to the one
 * concerned. Messages are routed by type alone, without a look at comm. The master's port must be
 * bound before elaboration ends, because the master reads the channel's parameters through it in
 * end_of_elaboration.
 */
#include "ocp_tl1_clk/TL1_IO.h"

#include <sstream>

#include "ocp_tl1_clk/ocp_trace.h"

TL1_IO::TL1_IO(sc_core::sc_module_name name, unsigned int pe, bool screen_dump, std::ofstream* logFile,
               performance_monitor* performance_mon)
    : abs_iodev(name)
{
    pMaster = new TL1_Master<data_type>("master", pe, screen_dump, logFile, performance_mon);
    pSlave = new TL1_Slave<data_type>("slave", pe, screen_dump, logFile, performance_mon);
    pMaster->clock(clock);
    pSlave->clock(clock);
}

TL1_IO::~TL1_IO()
{
    delete pMaster;
    delete pSlave;
}

void TL1_IO::disconnect()
{
    pMaster->disconnect();
    pSlave->disconnect();
}

void TL1_IO::connect_iodrv(abs_iodrv* drv)
{
    pMaster->connect_iodrv(drv);
    pSlave->connect_iodrv(drv);
}

void TL1_IO::set_offset_time(sc_core::sc_time t)
{
    pMaster->set_offset_time(t);
    pSlave->set_offset_time(t);
}

void TL1_IO::initialize()
{
    pMaster->initialize();
    pSlave->initialize();
}

void TL1_IO::io_command(io_message_type* msg)
{
    switch (msg->type) {
    case WRITE:
    case READ:
    case NEXT_READ_DATA:
        pMaster->io_command(msg);
        return;
    case RESPONSE:
    case NEXT_WRITE_DATA:
    case NEXT_READ_REQUEST:
        pSlave->io_command(msg);
        return;
    // No engine has taken the message over at this point; only its type goes into the error text.
    default: {
        std::ostringstream s;
        s << "\n*** Error in TL1_IO::io_command() for " << name() << ":" << " Unknown type passed to IO task ("
          << msg->type << ")\n";
        ocp_fatal(s.str());
    }
    }
}

void TL1_IO::connect_OCP_Master(OCP_TL1_Channel<data_type>* ch)
{
    pMaster->ipP(*ch);
}

void TL1_IO::connect_OCP_Slave(OCP_TL1_Channel<data_type>* ch)
{
    pSlave->tpP(*ch);
}
