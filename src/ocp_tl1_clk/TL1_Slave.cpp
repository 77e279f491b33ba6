/*
 * Receives requests from the OCP channel, files their addresses and words in per-thread queues for
 * the driver, and sends the driver's response words back on the channel. A request goes from
 * request_thread_process to process_request, directly or, with data handshake, by way of
 * m_requestQ until data_HS_thread_process pairs it with its data. A response RUN goes from
 * io_command to start_response, which hands its words through m_respQ to response_thread_process.
 * Full write queues set bits in m_curSThreadBusy, which hold back further writes until
 * clear_threadbit_process sees room. Processes that wait compare m_generation afterwards to notice
 * that initialize has ended the iteration.
 */
#include "ocp_tl1_clk/TL1_Slave.h"

#include <sstream>

#include "extension/performance_monitor.h"
#include "ocp_tl1_clk/ocp_trace.h"

using namespace sc_core;

namespace {
const char* const B = "          ";  // ten blanks under the time column

bool is_write(uint32_t cmd)
{
    return cmd == OCP_MCMD_WR || cmd == OCP_MCMD_WRNP || cmd == OCP_MCMD_WRC || cmd == OCP_MCMD_BCST;
}
} // namespace

// The protocol flags and m_threads set here are placeholders until end_of_elaboration reads the
// channel's parameters. Each thread that waits for rising edges gets its own clock_edge_waits slot
// right after it is registered.
template <class TdataCl>
TL1_Slave<TdataCl>::TL1_Slave(sc_module_name name, unsigned pe_, bool screen_dump_, std::ofstream* logFile_,
                              performance_monitor* perfmon)
    : sc_module(name), clock("clock"), tpP("tpPort"), iodrv(nullptr), pe(pe_), screen_dump(screen_dump_),
      logFile(logFile_), performance_mon(perfmon), m_concurrentDataWaiting(false), m_curSThreadBusy(0),
      m_respThread(0), m_Reset(false), pMsgRX_io(nullptr), m_threads(1), slave_buffer_size(16), m_datahandshake(false),
      m_dataaccept(true), m_writeresp_enable(false), m_sthreadbusy(false), m_must_use_mthreadbusy(false),
      m_cmdaccept(true), m_burstseq(false), m_sdatathreadbusy(false), offset_time(SC_ZERO_TIME), m_generation(0),
      m_elaborated(false)
{
    SC_METHOD(slave_reset_method);
    sensitive << tpP.reset_start_event();
    // Without this the method would also run at the start of simulation, take that run for the
    // start of a reset and leave m_Reset set until a reset ended.
    dont_initialize();
    // rising edges come through clock_edge_waits (edge()), in this order
    SC_THREAD(request_thread_process);
    m_edge_request = clock_edge_waits::instance().add(clock);
    SC_THREAD(response_thread_process);
    m_edge_response = clock_edge_waits::instance().add(clock);
    SC_THREAD(data_HS_thread_process);
    m_edge_data = clock_edge_waits::instance().add(clock);
    SC_THREAD(exercise_SReset_process);
    SC_THREAD(clear_threadbit_process);
    m_edge_clear = clock_edge_waits::instance().add(clock);
    SC_THREAD(start_response);
    m_edge_start_response = clock_edge_waits::instance().add(clock);
}

template <class TdataCl>
TL1_Slave<TdataCl>::~TL1_Slave()
{
    delete pMsgRX_io;
}

// Both bounds matter: m_threads is 1 from construction, but the queues have no entries until
// end_of_elaboration sizes them, so thread 0 is refused before then. Callers check before they use
// the number as an index or a shift count.
template <class TdataCl>
void TL1_Slave<TdataCl>::check_thread(uint32_t t, const char* where)
{
    if (t < m_threads && t < m_write_dataQ.size())
        return;
    std::ostringstream s;
    s << "\n*** Error in TL1_Slave::" << where << "@" << name() << ":" << " The thread ID (" << t
      << ") is not below the threads-parameter (" << m_threads << ").\n";
    ocp_fatal(s.str());
}

template <class TdataCl>
void TL1_Slave<TdataCl>::failed_check(const char* where, const char* condition)
{
    std::ostringstream s;
    s << "\n*** Error in TL1_Slave::" << where << "@" << name() << ":" << " Check failed (" << condition << ").\n";
    ocp_fatal(s.str());
}

// Ends an iteration. It leaves m_curSThreadBusy alone: the write queues are empty now, so
// clear_threadbit_process finds room in each of them and releases the bits itself, waking the
// threads that wait for them.
template <class TdataCl>
void TL1_Slave<TdataCl>::initialize()
{
    for (uint32_t t = 0; t < m_write_dataQ.size(); ++t) {
        m_writeReqAccepts[t] = 0;
        // A fresh record drops the burst count, the bursts not yet announced and the driver's wait
        // flag together, so that no count of the old iteration is applied to the first request of
        // the new one.
        m_writeReqReadyQ[t] = request_DB_type();
        m_readReqReadyQ[t] = request_DB_type();
        m_requestQ[t].clear();
        m_write_dataQ[t].clear();
        m_write_addrQ[t].clear();
        m_read_addrQ[t].clear();
    }
    m_respQ.clear();
    delete pMsgRX_io;
    pMsgRX_io = nullptr;
    // start_response may be waiting with its own pointer to the RUN just deleted. The changed
    // count is its only sign of that, so after every wait it must compare the count before it
    // touches the message.
    ++m_generation;
    // a response of the ended iteration still on the channel goes with it
    if (m_elaborated)
        tpP->withdrawResponsePhase();
}

// The parameters can be read only now that the port is bound. The per-thread containers are sized
// from them here, and the processes index these without resizing.
template <class TdataCl>
void TL1_Slave<TdataCl>::end_of_elaboration()
{
    sc_module::end_of_elaboration();
    const OCPParameters* p = tpP->GetParamCl();
    m_cmdaccept = p->cmdaccept;
    m_writeresp_enable = p->writeresp_enable;
    m_burstseq = p->burstseq;
    m_threads = p->threads;
    m_sthreadbusy = p->sthreadbusy;
    m_sdatathreadbusy = p->sdatathreadbusy;
    // A master without response accept has only its thread-busy bits to hold responses back, so
    // they must then be obeyed even when the exact variant is not configured.
    m_must_use_mthreadbusy = p->mthreadbusy_exact || (p->mthreadbusy && !p->respaccept);
    m_datahandshake = p->datahandshake;
    m_dataaccept = p->dataaccept;
    // Each thread owns one bit of a 32-bit mask, set with 1u << t; thread 32 would shift by the
    // full width, which is undefined.
    if (m_threads > 32) {
        std::ostringstream s;
        s << "\n*** Error in TL1_Slave::end_of_elaboration()@" << name() << ":"
          << " The threads-parameter (" << m_threads << ") exceeds 32, the number of threads"
          << " that the thread-busy masks can hold.\n";
        ocp_fatal(s.str());
    }
    m_respQ.clear();
    m_requestQ.assign(m_threads, std::deque<request_run_type>());
    m_write_dataQ.assign(m_threads, word_queue_type());
    m_write_addrQ.assign(m_threads, word_queue_type());
    m_read_addrQ.assign(m_threads, word_queue_type());
    m_writeReqReadyQ.assign(m_threads, request_DB_type());
    m_readReqReadyQ.assign(m_threads, request_DB_type());
    m_writeReqAccepts.assign(m_threads, 0);
    m_elaborated = true;
    // With a size of 0 even an empty queue would count as full, and no queue could ever hold fewer
    // words, so a busy bit once set would never be released.
    if (slave_buffer_size == 0) {
        std::ostringstream s;
        s << "\n*** Error in " << name() << ":" << " slave_buffer_size is zero." << "\n";
        ocp_fatal(s.str());
    }
}

// Takes ownership of the message. A RUN is kept in pMsgRX_io until send_finish or initialize
// deletes it, and a second RUN before then is a conflict; a SET_FLAG is deleted as soon as its
// fields are copied.
template <class TdataCl>
void TL1_Slave<TdataCl>::io_command(io_message_type* msg)
{
    if (msg->comm == RUN) {
        if (pMsgRX_io)
            ocp_message_conflict(std::string("\n*** Error in void TL1_Slave::OCP_slave()@") + name() + ":", *msg,
                                 *pMsgRX_io);
        pMsgRX_io = msg;
        if (msg->type == RESPONSE) {
            // An immediate notification is lost if start_response is not waiting at this moment.
            // That does no harm, because start_response looks at pMsgRX_io before it waits.
            startresponse.notify();
            return;
        }
        std::ostringstream s;
        s << "\n*** Error in OCP_slave()@" << name() << ":" << " Unknown type received for RUN (" << msg->type
          << ")\n";
        ocp_fatal(s.str());
    }
    if (msg->comm == SET_FLAG) {
        if (msg->type != NEXT_WRITE_DATA && msg->type != NEXT_READ_REQUEST) {
            std::ostringstream s;
            s << "\n*** Error in OCP_slave)@" << name() << ":" << " Unknown type received for SET_FLAG ("
              << msg->type << ")\n";
            ocp_fatal(s.str());
        }
        const uint32_t t = msg->threadID;
        const uint32_t type = msg->type;
        delete msg;
        check_thread(t, "OCP_slave()");
        // a pending burst is announced at once; otherwise the driver waits
        request_DB_type& r = (type == NEXT_WRITE_DATA) ? m_writeReqReadyQ[t] : m_readReqReadyQ[t];
        // No burst is pending, so the flag is left for process_request, which announces the next
        // burst on its arrival. Otherwise the oldest stored length is announced, so bursts reach
        // the driver in order of arrival.
        if (r.burstlength.empty()) {
            r.notify = true;
            return;
        }
        r.notify = false;
        uint32_t n = r.burstlength.front();
        r.burstlength.pop_front();
        if (type == NEXT_WRITE_DATA) {
            send_write_data_ready(t, n);
        } else {
            // For reads, process_request pushes a length and a single-request flag together, so
            // both must be popped together to stay paired.
            bool single = r.singlerequest.front();
            r.singlerequest.pop_front();
            send_read_req_ready(t, n, single);
        }
        return;
    }
    std::ostringstream s;
    s << "\n*** Error in OCP_slave()@" << name() << ":" << " Unknown commane received (" << msg->comm << ")\n";
    ocp_fatal(s.str());
}

// Only formats the trace and changes no state. Lengths 0 and 1 are both shown as a SINGLE request.
template <class TdataCl>
void TL1_Slave<TdataCl>::request_monitor(request_type& req)
{
    bool burst = req.MBurstLength >= 2;
    std::ostringstream s;
    s << "\n\n" << ocp_trace_time(offset_time) << "     |OCP| " << name()
      << (burst ? ": receiving BURST request." : ": receive SINGLE request.")
      << "\n" << B << "     | S | Data handshake: " << (m_datahandshake ? "yes" : "no")
      << "\n" << B << "     | L | MCmd: " << ocp_mcmd_mnemonic(req.MCmd) << ", MAddr: 0x" << std::hex << req.MAddr
      << ", MThreadID: 0x" << req.MThreadID << std::dec << "\n";
    if (burst)
        s << B << "     | A | MBurstSeq: " << (m_burstseq ? ocp_burstseq_mnemonic(req.MBurstSeq) : "not supported")
          << ", MBurstLength: " << req.MBurstLength << ", MBurstSingleReq: " << (req.MBurstSingleReq ? 1 : 0) << "\n";
    ocp_trace_write(screen_dump, logFile, s.str());
}

// Files one request into the thread's queues and announces bursts to the driver.
template <class TdataCl>
void TL1_Slave<TdataCl>::process_request(request_type& req)
{
    const uint32_t t = req.MThreadID;
    // a burst length of 0 is taken as 1
    const uint32_t len = req.MBurstLength ? req.MBurstLength : 1;
    if (req.MCmd == OCP_MCMD_WR) {
        m_write_addrQ[t].push_back(req.MAddr);
        m_write_dataQ[t].push_back(req.MData);
        request_DB_type& r = m_writeReqReadyQ[t];
        // The counter holds the requests of the current burst still to come. A write burst of 4 is
        // announced or stored as 4 at its first request, which sets the counter to 3; the next
        // three bring it to 2, 1 and 0, and the request after them starts a new burst.
        if (r.counter == 0) {
            r.counter = len - 1;
            if (r.notify) {
                r.notify = false;
                send_write_data_ready(t, len);
            } else {
                r.burstlength.push_back(len);
            }
        } else {
            --r.counter;
            if (r.notify) {
                r.notify = false;
                send_write_data_ready(t, r.counter);
            }
        }
        // the thread is busy from the word that fills its queue
        if (m_write_dataQ[t].size() >= slave_buffer_size && !ocp_thread_bit(m_curSThreadBusy, t)) {
            m_curSThreadBusy |= (1u << t);
            publish_thread_busy();
            m_threadBusy.notify();
        }
        if (performance_mon)
            performance_mon->update_data_memory(1, 1, pe);
    } else if (req.MCmd == OCP_MCMD_IDLE) {
    } else if (req.MCmd == OCP_MCMD_RD) {
        // A single-request burst of 8 arrives as one request, so its address is filed for all 8
        // words at once; otherwise each of the 8 requests files its own address.
        m_read_addrQ[t].append(req.MAddr, 0, req.MBurstSingleReq ? len : 1);
        request_DB_type& r = m_readReqReadyQ[t];
        if (r.counter == 0) {
            // No further requests follow a single-request burst, so the next one already starts a
            // new burst. An ordinary read burst of 8 leaves 7 to come.
            r.counter = req.MBurstSingleReq ? 0 : len - 1;
            if (r.notify) {
                r.notify = false;
                send_read_req_ready(t, len, req.MBurstSingleReq);
            } else {
                r.burstlength.push_back(len);
                r.singlerequest.push_back(req.MBurstSingleReq);
            }
        } else {
            --r.counter;
            if (r.notify) {
                r.notify = false;
                send_read_req_ready(t, r.counter, req.MBurstSingleReq);
            }
        }
    } else {
        std::ostringstream s;
        s << "\n*** Error in TL1_Slave::process_request()@" << name() << ":" << " MCmd #" << req.MCmd
          << " not supported yet.\n";
        ocp_fatal(s.str());
    }
}

// Fetches requests, holds back writes of busy threads, and splits a single-request burst into
// words. Accept is driven only when the channel is configured with it.
template <class TdataCl>
void TL1_Slave<TdataCl>::request_thread_process()
{
    request_type req;
    m_curSThreadBusy = 0;
    if (m_sthreadbusy)
        tpP->putNextSThreadBusy(m_curSThreadBusy);
    if (m_sdatathreadbusy)
        tpP->putNextSDataThreadBusy(m_curSThreadBusy);
    edge(m_edge_request);
    while (true) {
        if (m_Reset) {
            // slave_reset_method is triggered by the same event. The extra delta lets it clear
            // m_Reset first; a thread that still found the flag set would go back to waiting for
            // the end of another reset.
            wait(tpP->ResetEndEvent());
            wait(SC_ZERO_TIME);
        }
        if (m_cmdaccept)
            tpP->putSCmdAccept(true);
        // the reset is looked at between requests
        while (!m_Reset) {
            // polled once per edge; an idle channel is not polled until a request starts
            while (!tpP->getOCPRequest(req, false)) {
                tpP->waitRequestStart();
                edge(m_edge_request);
            }
            if (screen_dump || logFile)
                request_monitor(req);
            const uint32_t t = req.MThreadID;
            check_thread(t, "request_thread_process()");
            if (m_cmdaccept) {
                // a write of a busy thread stays unaccepted until its bit is cleared
                const uint64_t gen = m_generation;
                // Only writes are held back, since the busy bits follow m_write_dataQ, which reads
                // do not fill. m_threadClear is notified when the bit of any thread clears, so the
                // bit of this one is tested again after each wake-up.
                if (is_write(req.MCmd))
                    while (ocp_thread_bit(m_curSThreadBusy, t)) {
                        tpP->putSCmdAccept(false);
                        wait(m_threadClear);
                    }
                // a request withheld until the iteration ended is dropped
                if (gen != m_generation)
                    continue;
                tpP->putSCmdAccept(true);
            }
            uint32_t c = 1;
            // One request here stands for the whole burst: length 4 gives c = 4 words. In other
            // bursts each word has a request of its own and c stays 1.
            if (req.MBurstSingleReq) {
                if (req.MBurstLength == 0)
                    failed_check("request_thread_process()", "dataCount>0");
                c = req.MBurstLength;
            }
            if (is_write(req.MCmd)) {
                if (m_dataaccept) {
                    // The count is the words requested less the data phases taken. At -1 one data
                    // phase came ahead of its request and was left without an accept; its request
                    // is here now, so the accept is given before the c words are added.
                    if (m_writeReqAccepts[t] == -1)
                        tpP->putSDataAccept(true);
                    m_writeReqAccepts[t] += int32_t(c);
                }
                for (uint32_t i = 1; i <= c; ++i) {
                    if (m_writeresp_enable) {
                        if (i == c)
                            req.MCmd = OCP_MCMD_WRNP;
                        else if (req.MCmd == OCP_MCMD_WRNP)
                            req.MCmd = OCP_MCMD_WR;
                    }
                    if (!m_datahandshake) {
                        process_request(req);
                    } else if (m_concurrentDataWaiting) {
                        // The data phase arrived first and data_HS_thread_process kept it. Only
                        // one can be held, so it has to belong to the thread of this request.
                        if (req.MThreadID != m_dataHeld.MDataThreadID)
                            failed_check("request_thread_process()", "req.MThreadID == m_dataHeld.MDataThreadID");
                        req.HasMData = true;
                        req.MData = m_dataHeld.MData;
                        m_concurrentDataWaiting = false;
                        process_request(req);
                    } else {
                        // this request and the rest of the burst wait for their data phases
                        req.HasMData = false;
                        // Counts the current word too: in a burst of 4 whose first word took the
                        // held data, i is 2 and 3 requests are queued.
                        queue_requests(req, c - i + 1);
                        break;
                    }
                }
            } else if (req.MCmd == OCP_MCMD_RD) {
                process_request(req);
            }
            // other commands are dropped after their trace
        }
    }
}

// n requests of a burst, req and its copies, wait for their data phases; with
// write responses the burst's last one is a WRNP.
template <class TdataCl>
void TL1_Slave<TdataCl>::queue_requests(request_type& req, uint32_t n)
{
    // Equal requests are stored once with a count instead of n times. The change to req.MCmd also
    // reaches the caller's copy, which is not used again because the caller leaves its loop.
    std::deque<request_run_type>& q = m_requestQ[req.MThreadID];
    if (m_writeresp_enable && n > 1) {
        q.push_back({ req, n - 1 });
        req.MCmd = OCP_MCMD_WRNP;
        n = 1;
    }
    q.push_back({ req, n });
}

template <class TdataCl>
void TL1_Slave<TdataCl>::data_HS_thread_process()
{
    // data phases come only with data handshake
    if (!m_datahandshake) {
        // This thread ends here and will not wait for an edge again, so it gives up its slot.
        clock_edge_waits::instance().retire(m_edge_data);
        return;
    }
    OCPDataHSGrp<Td> d;
    edge(m_edge_data);
    while (true) {
        if (m_Reset) {
            // The first delta lets slave_reset_method clear m_Reset; the second makes this thread
            // resume after request_thread_process.
            wait(tpP->ResetEndEvent());
            wait(SC_ZERO_TIME);
            wait(SC_ZERO_TIME);
        }
        if (m_dataaccept)
            tpP->putSDataAccept(true);
        while (!m_Reset) {
            do {
                tpP->waitDataHSStart();
                edge(m_edge_data);
            } while (!tpP->getOCPDataHS(d, false));
            const uint32_t t = d.MDataThreadID;
            check_thread(t, "data_HS_thread_process()");
            const uint64_t gen = m_generation;
            if (m_dataaccept)
                while (ocp_thread_bit(m_curSThreadBusy, t)) {
                    // The word would go into a queue that is already full, so its accept is
                    // withheld. If another thread's bit was the one cleared, the loop withdraws
                    // the accept again and waits on.
                    tpP->putSDataAccept(false);
                    wait(m_threadClear);
                    tpP->putSDataAccept(true);
                }
            // a data phase withheld until the iteration ended is dropped
            if (gen != m_generation)
                continue;
            std::deque<request_run_type>& q = m_requestQ[t];
            if (!q.empty()) {
                // A copy is taken because the entry may serve further data phases: a run with
                // count 3 supplies three of them and is removed with the third. Data phases of a
                // thread thus meet its requests in order.
                request_type req = q.front().req;
                if (--q.front().count == 0)
                    q.pop_front();
                req.MData = d.MData;
                req.HasMData = true;
                process_request(req);
            } else {
                if (m_concurrentDataWaiting)
                    failed_check("data_HS_thread_process()", "m_concurrentDataWaiting == false");
                // No request of this thread is waiting, so the data came first. It is held until
                // request_thread_process files it with the next write request.
                m_dataHeld = d;
                m_concurrentDataWaiting = true;
            }
            if (m_dataaccept) {
                // A positive count means that the request came first. At 0 no accept is given here
                // and the count drops to -1, which leaves the accept to request_thread_process; a
                // second early data phase would reach -2 and fail the check.
                if (m_writeReqAccepts[t] > 0)
                    tpP->putSDataAccept(true);
                --m_writeReqAccepts[t];
                if (!(m_writeReqAccepts[t] > -2))
                    failed_check("data_HS_thread_process()", "m_writeReqAccepts[myThread] > -2");
            }
        }
    }
}

// Both signals carry the same mask, because request and data phases fill the same write queues.
template <class TdataCl>
void TL1_Slave<TdataCl>::publish_thread_busy()
{
    if (m_sthreadbusy)
        tpP->putNextSThreadBusy(m_curSThreadBusy);
    if (m_sdatathreadbusy)
        tpP->putNextSDataThreadBusy(m_curSThreadBusy);
}

template <class TdataCl>
void TL1_Slave<TdataCl>::clear_threadbit_process()
{
    while (true) {
        wait(m_threadBusy);
        // Notifications sent while this loop runs are not seen, but a bit set meanwhile keeps the
        // mask nonzero and the loop going, so it is still handled.
        while (m_curSThreadBusy != 0) {
            // a bit is cleared at the first edge after it was set at which the
            // thread's queue holds fewer words; looked at once the engine and
            // the driver have acted
            edge(m_edge_clear);
            wait(SC_ZERO_TIME);
            wait(SC_ZERO_TIME);
            bool cleared = false;
            for (uint32_t t = 0; t < m_write_dataQ.size() && t < 32; ++t) {
                // With a buffer size of 16 one word taken by the driver is enough: 15 words
                // release the bit. The bound of 32 in the loop keeps the shift within the mask.
                if (ocp_thread_bit(m_curSThreadBusy, t) && m_write_dataQ[t].size() < slave_buffer_size) {
                    m_curSThreadBusy &= ~(1u << t);
                    cleared = true;
                }
            }
            // The mask is updated and published before the waiting threads wake, so they test the
            // new bits. One notification covers all bits cleared at this edge.
            if (cleared) {
                publish_thread_busy();
                m_threadClear.notify();
            }
        }
    }
}

// Serves one RUN at a time. The driver may fill the RUN's queue bit by bit; each batch goes to
// response_thread_process, and the next is looked for once that batch has gone out.
template <class TdataCl>
void TL1_Slave<TdataCl>::start_response()
{
    while (true) {
        // The RUN may already be here: a driver can send it from inside the FINISHED notice, while
        // this thread is still running and misses startresponse.
        if (!pMsgRX_io)
            wait(startresponse);
        const uint64_t gen = m_generation;
        // from the first rising edge after the RUN
        const sc_time t_run = sc_time_stamp();
        do {
            edge(m_edge_start_response);
        } while (sc_time_stamp() == t_run);
        if (gen != m_generation || !pMsgRX_io)
            continue;
        io_message_type* m = pMsgRX_io;
        if (screen_dump || logFile) {
            std::ostringstream s;
            s << "\n\n" << ocp_trace_time(offset_time) << "     |OCP| " << name() << ": Starting response phase."
              << "\n" << B << "     | S | SThreadID: 0x" << std::hex << m->threadID << std::dec
              << ", dataUnits: " << m->dataUnits << "\n";
            ocp_trace_write(screen_dump, logFile, s.str());
        }
        check_thread(m->threadID, "start_response()");
        if (m->dataUnits > 0 && !m->dataQ) {
            std::ostringstream s;
            s << "\n*** Error in void TL1_Slave::start_response()@" << name() << ":"
              << " The response RUN has no data queue.\n";
            ocp_fatal(s.str());
        }
        bool dropped = false;
        // dataUnits counts the words not yet taken from the driver. For 8 units with 3 words
        // queued, 3 are moved and 5 remain to wait for. The dropped flag must be tested first,
        // since the message is deleted once it is set.
        while (!dropped && m->dataUnits != 0) {
            bool queued = false;
            if (!m->dataQ->empty()) {
                // More words than units left would make the unsigned subtraction below wrap
                // around, and the loop would wait for words that never come.
                if (m->dataQ->size() > m->dataUnits) {
                    std::ostringstream s;
                    s << "\n*** Error in void TL1_Slave::start_response()@" << name() << ":"
                      << " The response dataQ contains more data than expected,"
                      << " defined by pMsgRX_io->dataUnits.\n";
                    ocp_fatal(s.str());
                }
                // One thread number serves all of m_respQ. That holds because the queue is drained
                // before the next batch or RUN is taken.
                m_respThread = m->threadID;
                m->dataUnits -= uint32_t(m->dataQ->size());
                m_respQ.append(*m->dataQ);
                m->dataQ->clear();
                queued = true;
            }
            if (queued) {
                // response_thread_process cannot run before this thread reaches its wait, as
                // SystemC processes give way only at a wait. The respQ_empty notification is
                // therefore not missed.
                respQ_ready.notify();
                wait(respQ_empty);
                if (gen != m_generation) {
                    dropped = true;
                    break;
                }
            }
            // Looks at the driver's queue once per edge until words appear.
            while (m->dataUnits != 0 && m->dataQ->empty()) {
                edge(m_edge_start_response);
                if (gen != m_generation) {
                    dropped = true;
                    break;
                }
            }
        }
        // A RUN of 0 units skips the loop, needs no data queue and is reported FINISHED without a
        // response.
        if (!dropped)
            send_finish("Finished response phase", m);
    }
}

// Sends the words of m_respQ as valid responses, at most one per rising edge, and tells
// start_response when the last has gone.
template <class TdataCl>
void TL1_Slave<TdataCl>::response_thread_process()
{
    edge(m_edge_response);
    while (true) {
        if (m_Reset) {
            // Three deltas, so this thread resumes after slave_reset_method and after the request
            // and data threads.
            wait(tpP->ResetEndEvent());
            wait(SC_ZERO_TIME);
            wait(SC_ZERO_TIME);
            wait(SC_ZERO_TIME);
        }
        while (!m_Reset) {
            wait(respQ_ready);
            while (!m_respQ.empty()) {
                OCPResponseGrp<Td> r;
                r.SResp = OCP_SRESP_DVA;
                r.SThreadID = m_respThread;
                r.SData = m_respQ.front();
                m_respQ.pop_front();
                // Taken after the word has left the queue: initialize can clear m_respQ but not
                // this local copy, so the comparison below is what stops an old word from being
                // sent.
                const uint64_t gen = m_generation;
                if (m_must_use_mthreadbusy)
                    while (ocp_thread_bit(tpP->getMThreadBusy(), r.SThreadID))
                        edge(m_edge_response);
                // a response of an iteration that ended meanwhile is not sent
                while (gen == m_generation && !tpP->startOCPResponse(r))
                    edge(m_edge_response);
                // Leaves the response one edge on the channel before the next is tried. The word
                // is counted for the monitor only if the iteration did not end meanwhile.
                edge(m_edge_response);
                if (performance_mon && gen == m_generation)
                    performance_mon->update_data_memory(0, 1, pe);
                // Notified for a dropped iteration too, or start_response would stay in its wait.
                // This thread runs on to wait(respQ_ready) before start_response can hand over the
                // next batch.
                if (m_respQ.empty())
                    respQ_empty.notify();
            }
        }
    }
}

// Drives the slave's own reset once, from the start of simulation until the wait is over; without
// the sreset parameter it only waits.
template <class TdataCl>
void TL1_Slave<TdataCl>::exercise_SReset_process()
{
    const OCPParameters* p = tpP->GetParamCl();
    if (p->sreset)
        tpP->SResetAssert();
    tpP->ocpWait(10.0);
    if (p->sreset)
        tpP->SResetDeassert();
}

// Clears what the engine still has in hand. Unlike initialize it keeps the words and addresses
// already filed for the driver, the held RUN and m_generation.
template <class TdataCl>
void TL1_Slave<TdataCl>::reset_state()
{
    for (auto& q : m_requestQ)
        q.clear();
    m_respQ.clear();
    m_concurrentDataWaiting = false;
    for (auto& a : m_writeReqAccepts)
        a = 0;
    m_curSThreadBusy = 0;
}

// Runs twice per reset. The first run sets m_Reset and uses next_trigger to replace the static
// sensitivity once, so the second run comes at the end of the reset; after that the method waits
// for a reset start again. The state is cleared both times, so nothing gathered during the reset
// survives.
template <class TdataCl>
void TL1_Slave<TdataCl>::slave_reset_method()
{
    if (!m_Reset) {
        m_Reset = true;
        reset_state();
        next_trigger(tpP->ResetEndEvent());
        return;
    }
    if (tpP->getReset())
        failed_check("slave_reset_method()", "!(tpP->getReset())");
    reset_state();
    m_Reset = false;
}

// The message points to the live queues, not to copies. A burst of 4 is announced at its first
// word, so the driver may find fewer than n words there; what it takes out is what later releases
// the busy bit.
template <class TdataCl>
void TL1_Slave<TdataCl>::send_write_data_ready(unsigned thread, unsigned n)
{
    if (!iodrv)
        ocp_no_driver("TL1_Slave::send_write_data_ready()", name());
    io_message_type* r = new io_message_type{ READY, WRITE_DATA_READY, false, thread, n, &m_write_dataQ[thread],
                                              &m_write_addrQ[thread], "write data ready" };
    iodrv->io_command(r);
}

template <class TdataCl>
void TL1_Slave<TdataCl>::send_read_req_ready(unsigned thread, unsigned n, bool single)
{
    if (!iodrv)
        ocp_no_driver("TL1_Slave::send_read_req_ready()", name());
    // There is no data queue because the words come later, with the driver's response RUN. The
    // engine keeps no pointer to the message after handing it over.
    io_message_type* r = new io_message_type{ READY, RESPONSE, single, thread, n, nullptr, &m_read_addrQ[thread],
                                              "request for read data" };
    iodrv->io_command(r);
}

template <class TdataCl>
void TL1_Slave<TdataCl>::send_finish(const char* text, io_message_type* msg)
{
    if (screen_dump || logFile) {
        std::ostringstream s;
        s << "\n\n" << ocp_trace_time(offset_time) << "     |OCP| " << name() << ": " << text;
        ocp_trace_write(screen_dump, logFile, s.str());
    }
    if (!iodrv)
        ocp_no_driver("TL1_Slave::send_finish()", name());
    // The notice is a copy of the RUN with its command changed, so it has to be made before the
    // RUN is deleted. The driver gets the copy.
    io_message_type* fin = new io_message_type(*msg);
    fin->comm = FINISHED;
    // released before the driver hears of it, so that it may send its next RUN
    if (msg == pMsgRX_io)
        pMsgRX_io = nullptr;
    delete msg;
    iodrv->io_command(fin);
}

// The member definitions are in this source file, so another data class needs its own
// instantiation here to link.
template class TL1_Slave<OCP_TL1_DataCl<unsigned int, unsigned int> >;
