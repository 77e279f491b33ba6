// OCP TL1 slave engine: the slave half of an I/O device. Takes the requests
// of its channel, keeps write words and read addresses in queues per OCP
// thread and tells its driver with READY notices where to find them; plays
// back a driver's response RUN on the channel; guards each thread's write
// buffer with SThreadBusy and withheld accepts; follows the OCP reset.
//
// Timing: the clocked processes act at the rising edge of `clock` itself
// (delta 0). Drivers read and fill the shared queues one delta after the
// edge, so a word queued here at an edge is seen by the driver at that edge,
// and what the driver queues is seen here at the next edge, whatever the
// kernel's order of processes. A thread-busy bit is set by the word that
// fills the thread's queue and cleared two deltas after a later edge, from
// the queue as the engine and the driver left it.
#pragma once

#include <cstdint>
#include <deque>
#include <fstream>
#include <vector>

#include <systemc>

#include "base_cl/abs_iodrv.h"
#include "extension/clock_edge_waits.h"
#include "ocp_tl1_clk/OCP_TL1_Channel.h"
#include "ocp_tl1_clk/OCP_TL1_SlavePort.h"
#include "rtos/rtos_types.h"

class performance_monitor;

template <class TdataCl>
class TL1_Slave : public sc_core::sc_module {
public:
    typedef typename TdataCl::DataType Td;
    typedef typename TdataCl::AddrType Ta;
    typedef OCPRequestGrp<Td, Ta> request_type;

    // Notice state of one thread and direction.
    struct request_DB_type {
        bool notify = true;               // the driver waits for the next notice
        uint32_t counter = 0;             // requests of the current burst still to come
        std::deque<uint32_t> burstlength; // lengths of bursts not announced yet
        std::deque<bool> singlerequest;   // their single-request flags (reads)
    };

    // count copies of a write request, each waiting for its data phase
    struct request_run_type {
        request_type req;
        uint32_t count;
    };

    sc_core::sc_in<bool> clock;          // system clock
    OCP_TL1_SlavePort<TdataCl> tpP;      // "tpPort", to the channel's slave side

    abs_iodrv* iodrv;                    // gets READY and FINISHED notices
    uint32_t pe;                         // element index for the performance monitor
    bool screen_dump;                    // trace to standard output
    std::ofstream* logFile;              // trace to this file too, when given
    performance_monitor* performance_mon;

    sc_core::sc_event respQ_empty;       // every queued response has been sent
    sc_core::sc_event respQ_ready;       // responses have been queued
    sc_core::sc_event m_threadBusy;      // a write queue has reached the buffer size
    sc_core::sc_event m_threadClear;     // bits of m_curSThreadBusy have been cleared
    sc_core::sc_event startresponse;     // a response RUN has arrived

    std::vector<std::deque<request_run_type> > m_requestQ; // writes waiting for their data phase
    word_queue_type m_respQ;                            // words of the response RUN still to send
    std::vector<word_queue_type> m_write_dataQ;         // write words per thread
    std::vector<word_queue_type> m_write_addrQ;         // their addresses
    std::vector<word_queue_type> m_read_addrQ;          // read addresses per thread
    std::vector<request_DB_type> m_writeReqReadyQ;      // write notice state per thread
    std::vector<request_DB_type> m_readReqReadyQ;       // read notice state per thread
    bool m_concurrentDataWaiting;        // a data phase came before its request
    OCPDataHSGrp<Td> m_dataHeld;         // that data phase
    std::vector<int32_t> m_writeReqAccepts;
    uint32_t m_curSThreadBusy;
    uint32_t m_respThread;               // the thread of the words in m_respQ
    bool m_Reset;                        // the channel is in an OCP reset
    io_message_type* pMsgRX_io;          // the response RUN being played back, owned
    uint32_t m_threads;
    uint32_t slave_buffer_size;          // 0xFFFFFFFF: unbounded

    bool m_datahandshake;
    bool m_dataaccept;
    bool m_writeresp_enable;
    bool m_sthreadbusy;
    bool m_must_use_mthreadbusy;
    bool m_cmdaccept;
    bool m_burstseq;
    bool m_sdatathreadbusy;

    sc_core::sc_time offset_time;        // start of the current iteration

    SC_HAS_PROCESS(TL1_Slave);
    TL1_Slave(sc_core::sc_module_name name, unsigned pe, bool screen_dump, std::ofstream* logFile,
              performance_monitor* perfmon);
    ~TL1_Slave() override;

    void connect_iodrv(abs_iodrv* drv) { iodrv = drv; }
    void disconnect() { iodrv = nullptr; }
    void set_buffer_size(unsigned n) { slave_buffer_size = n; }
    unsigned get_buffer_size() const { return slave_buffer_size; }
    void set_offset_time(sc_core::sc_time t) { offset_time = t; }

    // Empties every queue, re-arms every notice and drops the held response
    // RUN; a response phase under way is abandoned without FINISHED.
    void initialize();
    // RUN (response) or SET_FLAG NEXT_WRITE_DATA / NEXT_READ_REQUEST of the driver.
    void io_command(io_message_type* msg);

    void end_of_elaboration() override;

    void reset_state();
    void process_request(request_type& req);
    void queue_requests(request_type& req, uint32_t n);
    void request_monitor(request_type& req);
    void send_write_data_ready(unsigned thread, unsigned n);
    void send_read_req_ready(unsigned thread, unsigned n, bool single);
    void send_finish(const char* text, io_message_type* msg);

private:
    uint64_t m_generation;               // counts initialize calls
    bool m_elaborated;                   // the port is bound and the parameters read
    unsigned m_edge_request;             // clock_edge_waits slots of the clocked threads
    unsigned m_edge_response;
    unsigned m_edge_data;
    unsigned m_edge_clear;
    unsigned m_edge_start_response;

    // From the thread of `slot`: waits for the next rising edge.
    static void edge(unsigned slot) { clock_edge_waits::instance().wait(slot); }

    void slave_reset_method();           // start and end of an OCP reset
    void request_thread_process();       // rising edge: takes requests
    void response_thread_process();      // sends queued responses
    void data_HS_thread_process();       // rising edge: takes data phases
    void exercise_SReset_process();      // once: the slave's own reset at the start
    void clear_threadbit_process();      // sets and clears SThreadBusy bits
    void start_response();               // plays back a response RUN

    void check_thread(uint32_t t, const char* where);
    [[noreturn]] void failed_check(const char* where, const char* condition);
    void publish_thread_busy();          // m_curSThreadBusy to the channel's masks
};

extern template class TL1_Slave<OCP_TL1_DataCl<unsigned int, unsigned int> >;
