// OCP TL1 master engine: the master half of an I/O device. Takes one RUN
// (write or read) at a time from its driver, issues it on the channel word by
// word, reports it FINISHED once the last request and word are out, and
// gathers the read responses per OCP thread, announced with READY notices.
//
// Timing: the processes act at the rising edge of `clock` itself (delta 0).
// Drivers read and fill the shared queues one delta after the edge, so a word
// the engine queues at an edge is seen by its driver at that edge, and a word
// the driver queues is seen by the engine at the next edge, whatever the
// kernel's order of processes. The thread-busy release looks two deltas
// after the edge, once both have acted.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <systemc>

#include "base_cl/abs_iodrv.h"
#include "extension/clock_edge_waits.h"
#include "ocp_tl1_clk/OCP_TL1_Channel.h"
#include "ocp_tl1_clk/OCP_TL1_MasterPort.h"
#include "rtos/rtos_types.h"

class performance_monitor;

template <class TdataCl>
class TL1_Master : public sc_core::sc_module {
public:
    typedef typename TdataCl::DataType Td;
    typedef typename TdataCl::AddrType Ta;

    sc_core::sc_in<bool> clock;          // system clock
    OCP_TL1_MasterPort<TdataCl> ipP;     // "ipPort", to the channel's master side

    abs_iodrv* iodrv;                    // gets READY and FINISHED notices
    uint32_t pe;                         // element index for the performance monitor
    bool screen_dump;                    // trace to standard output
    std::ofstream* logFile;              // trace to this file too, when given
    performance_monitor* performance_mon;

    std::vector<word_queue_type> m_respDataQ;  // response words per OCP thread
    std::vector<bool> m_respNotify;            // driver waits for the next READY of the thread

    sc_core::sc_event m_RequestEvent;    // a RUN has arrived
    sc_core::sc_event m_threadBusy;      // a bit of m_curMThreadBusy has been set
    uint32_t m_curMThreadBusy;
    io_message_type* pMsgRX_io;          // the RUN being served, owned
    uint32_t m_threads;
    uint32_t master_buffer_size;         // 0xFFFFFFFF: unbounded

    bool m_cmdaccept;
    bool m_must_use_sthreadbusy;
    bool m_must_use_sdatathreadbusy;
    bool m_mthreadbusy;
    bool m_must_use_mthreadbusy;
    bool m_respaccept;
    bool m_datahandshake;
    bool m_dataaccept;
    bool m_burstseq;
    bool m_burstsinglereq;
    bool m_reqlast;
    bool m_datalast;

    sc_core::sc_time offset_time;        // start of the current iteration

    SC_HAS_PROCESS(TL1_Master);
    TL1_Master(sc_core::sc_module_name name, unsigned pe, bool screen_dump, std::ofstream* logFile,
               performance_monitor* perfmon);
    ~TL1_Master() override;

    void connect_iodrv(abs_iodrv* drv) { iodrv = drv; }
    void disconnect() { iodrv = nullptr; }
    void set_buffer_size(unsigned n) { master_buffer_size = n; }
    unsigned get_buffer_size() const { return master_buffer_size; }
    void set_offset_time(sc_core::sc_time t) { offset_time = t; }

    // Empties the response queues, arms every thread and drops the held RUN;
    // a transfer under way is abandoned without FINISHED.
    void initialize();
    // RUN (write, read) or SET_FLAG NEXT_READ_DATA of the driver; the engine takes the message.
    void io_command(io_message_type* msg);

    void end_of_elaboration() override;

    void send_resp_ready_msg(unsigned thread);
    void send_finish_msg(const char* text);

private:
    uint64_t m_generation;               // counts initialize calls
    bool m_elaborated;                   // the port is bound and the parameters read
    unsigned m_edge_request;             // clock_edge_waits slots of the three threads
    unsigned m_edge_response;
    unsigned m_edge_clear;

    // From the thread of `slot`: waits for the next rising edge.
    static void edge(unsigned slot) { clock_edge_waits::instance().wait(slot); }

    void request_thread_process();       // rising edge: issues the held RUN
    void response_thread_process();      // rising edge: polls for responses
    void clear_threadbit_process();      // two deltas after the edge: releases MThreadBusy bits

    // Waits one rising edge; false when initialize has dropped the transfer meanwhile.
    bool wait_edge(uint64_t gen);
    bool serve_transfer(OCPRequestGrp<Td, Ta>& req, OCPDataHSGrp<Td>& dhs);
    bool issue_write(OCPRequestGrp<Td, Ta>& req, io_message_type* m, uint64_t gen);
    bool issue_write_dhs(OCPRequestGrp<Td, Ta>& req, OCPDataHSGrp<Td>& dhs, io_message_type* m, uint64_t gen);
    bool issue_read(OCPRequestGrp<Td, Ta>& req, io_message_type* m, uint64_t gen);
    bool start_request(const OCPRequestGrp<Td, Ta>& req, uint64_t gen);
    bool wait_cmd_accept(uint64_t gen);
    // false when initialize has dropped the transfer while waiting
    bool take_word(io_message_type* m, uint64_t gen, Ta& addr, Td& data);
    void word_sent();
    void trace_request(const OCPRequestGrp<Td, Ta>& req, io_message_type* m);
    void param_check(bool ok, const char* condition);
    // Ends the run with text, then the line naming the OCP parameter file.
    [[noreturn]] void configuration_fault(const std::string& text);
};

extern template class TL1_Master<OCP_TL1_DataCl<unsigned int, unsigned int> >;
