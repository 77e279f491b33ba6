// OCP I/O device at one end of an element's two OCP channels: one master
// engine ("master") and one slave engine ("slave"). Routes its driver's RUN
// and SET_FLAG messages to the engine that serves them; the engines send
// their READY and FINISHED notices straight to the driver.
//
// Ownership: a RUN belongs to the engine until its FINISHED, which is a new
// copy carrying the same queue pointers; the driver deletes that copy and the
// queues. A READY points to the engine's own per-thread queues, which the
// driver empties in place and never frees. SET_FLAG messages are deleted by
// the engine at once.
#pragma once

#include <fstream>

#include <systemc>

#include "base_cl/abs_iodev.h"
#include "ocp_tl1_clk/OCP_TL1_Channel.h"
#include "ocp_tl1_clk/OCP_TL1_DataCl.h"
#include "ocp_tl1_clk/TL1_Master.h"
#include "ocp_tl1_clk/TL1_Slave.h"

class performance_monitor;

class TL1_IO : public abs_iodev {
public:
    typedef OCP_TL1_DataCl<unsigned int, unsigned int> data_type;

    TL1_Master<data_type>* pMaster;  // owned
    TL1_Slave<data_type>* pSlave;    // owned

    TL1_IO(sc_core::sc_module_name name, unsigned int pe, bool screen_dump, std::ofstream* logFile,
           performance_monitor* performance_mon);
    ~TL1_IO() override;

    void disconnect() override;
    void connect_iodrv(abs_iodrv* drv) override;
    void set_offset_time(sc_core::sc_time t) override;
    // Both engines: queues emptied, notices re-armed, held RUN messages dropped.
    void initialize() override;
    // Types 1, 2, 7 to the master; 3, 6, 8 to the slave; the engine takes the message.
    void io_command(io_message_type* msg) override;

    void set_master_buffer_size(unsigned int n) { pMaster->set_buffer_size(n); }
    unsigned int get_master_buffer_size() const { return pMaster->get_buffer_size(); }
    void set_slave_buffer_size(unsigned int n) { pSlave->set_buffer_size(n); }
    unsigned int get_slave_buffer_size() const { return pSlave->get_buffer_size(); }

    // Binds the master's "ipPort" / the slave's "tpPort" to the channel.
    void connect_OCP_Master(OCP_TL1_Channel<data_type>* ch);
    void connect_OCP_Slave(OCP_TL1_Channel<data_type>* ch);
};
