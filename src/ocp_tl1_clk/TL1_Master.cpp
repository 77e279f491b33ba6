/*
 * Drives the master side of an OCP channel with three threads: one turns a RUN message into
 * request and data phases, one collects response words in per-thread queues, and one clears
 * thread-busy bits as the driver takes words. io_command stores the RUN in pMsgRX_io and wakes the
 * request thread, which sends FINISHED once the last word is issued. READY announces response
 * words, and SET_FLAG re-arms it for its thread. initialize raises m_generation; the edge waits of
 * a transfer compare it, so a dropped transfer unwinds without touching its deleted message.
 */
#include "ocp_tl1_clk/TL1_Master.h"

#include <sstream>

#include "extension/performance_monitor.h"
#include "ocp_tl1_clk/ocp_trace.h"

using namespace sc_core;

namespace {
const char* const B = "          ";  // ten blanks under the time column
}

// The configuration of the channel cannot be read before the port is bound, so the flags and
// m_threads set here hold only until end_of_elaboration replaces them.
template <class TdataCl>
TL1_Master<TdataCl>::TL1_Master(sc_module_name name, unsigned pe_, bool screen_dump_, std::ofstream* logFile_,
                                performance_monitor* perfmon)
    : sc_module(name), clock("clock"), ipP("ipPort"), iodrv(nullptr), pe(pe_), screen_dump(screen_dump_),
      logFile(logFile_), performance_mon(perfmon), m_curMThreadBusy(0), pMsgRX_io(nullptr), m_threads(1),
      master_buffer_size(16), m_cmdaccept(true), m_must_use_sthreadbusy(false), m_must_use_sdatathreadbusy(false),
      m_mthreadbusy(false), m_must_use_mthreadbusy(false), m_respaccept(true), m_datahandshake(false),
      m_dataaccept(true), m_burstseq(false), m_burstsinglereq(false), m_reqlast(false), m_datalast(false),
      offset_time(SC_ZERO_TIME), m_generation(0), m_elaborated(false)
{
    // rising edges come through clock_edge_waits (edge()), in this order
    SC_THREAD(request_thread_process);
    m_edge_request = clock_edge_waits::instance().add(clock);
    SC_THREAD(response_thread_process);
    m_edge_response = clock_edge_waits::instance().add(clock);
    SC_THREAD(clear_threadbit_process);
    m_edge_clear = clock_edge_waits::instance().add(clock);
}

template <class TdataCl>
TL1_Master<TdataCl>::~TL1_Master()
{
    // A RUN that has not reached FINISHED still belongs to the engine; after FINISHED the pointer
    // is null and the delete does nothing.
    delete pMsgRX_io;
}

template <class TdataCl>
void TL1_Master<TdataCl>::initialize()
{
    // The queues are emptied in place, not replaced, because READY messages hand out their
    // addresses. Before elaboration there are no queues and the loop does nothing.
    for (uint32_t t = 0; t < m_respDataQ.size(); ++t) {
        m_respDataQ[t].clear();
        m_respNotify[t] = true;
    }
    delete pMsgRX_io;
    pMsgRX_io = nullptr;
    // A transfer in progress holds the old number, so it gives up at its next edge even if a new
    // RUN has been stored by then.
    ++m_generation;
    // a phase of the dropped transfer still on the channel goes with it
    if (m_elaborated)
        ipP->withdrawRequestPhases();
}

template <class TdataCl>
void TL1_Master<TdataCl>::io_command(io_message_type* msg)
{
    if (msg->comm == RUN) {
        // The engine holds one RUN at a time: the pointer stays set until FINISHED is sent or
        // initialize drops the RUN, and a RUN arriving before that is a conflict.
        if (pMsgRX_io)
            ocp_message_conflict(std::string("\n*** Error in TL1_Master::OCP_master()@") + name() + ":", *msg,
                                 *pMsgRX_io);
        pMsgRX_io = msg;
        if (msg->type == WRITE || msg->type == READ) {
            // The notification is immediate, so a waiting request thread resumes at the time of
            // the RUN itself; serve_transfer therefore checks that time has moved on before it
            // sends.
            m_RequestEvent.notify();
            return;
        }
        std::ostringstream s;
        s << "\n*** Error in OCP_master()@" << name() << ":" << " Unknown type received (" << msg->type << ")\n";
        ocp_fatal(s.str());
    }
    if (msg->comm == SET_FLAG) {
        if (msg->type != NEXT_READ_DATA) {
            std::ostringstream s;
            s << "\n*** Error in OCP_master()@" << name() << ":" << " Unknown type received (" << msg->type << ")\n";
            ocp_fatal(s.str());
        }
        uint32_t t = msg->threadID;
        // The limit is the size of the vector, not m_threads, which is already 1 before
        // elaboration while the vector is still empty.
        if (t >= m_respNotify.size()) {
            std::ostringstream s;
            s << "\n*** Error in OCP_master()@" << name() << ":" << " The thread ID of SET_FLAG (" << t
              << ") is not below the threads-parameter (" << m_threads << ").\n";
            ocp_fatal(s.str());
        }
        // The thread's next READY goes out with its next response word.
        m_respNotify[t] = true;
        delete msg;
        return;
    }
    std::ostringstream s;
    s << "\n*** Error in OCP_master()@" << name() << ":" << " Unknown commane received (" << msg->comm << ")\n";
    ocp_fatal(s.str());
}

// Adds the name of the parameter file when the channel was given one. It relies on ocp_fatal not
// returning, or an empty name would lead to a second report.
template <class TdataCl>
void TL1_Master<TdataCl>::configuration_fault(const std::string& text)
{
    const std::string& file = ipP->GetParamCl()->file;
    if (file.empty())
        ocp_fatal(text);
    ocp_fatal(text + "The channel configuration is read from the OCP parameter file " + file + ".\n");
}

// The condition is only the text to print; nothing ties it to the tested expression, so the two
// must be changed together.
template <class TdataCl>
void TL1_Master<TdataCl>::param_check(bool ok, const char* condition)
{
    if (ok)
        return;
    std::ostringstream s;
    s << "\n*** Error in TL1_Master::end_of_elaboration()@" << name() << ":"
      << " The OCP channel configuration is not supported (" << condition << ").\n";
    configuration_fault(s.str());
}

// The port is bound by now, so the channel can be asked for its parameters. They are copied into
// members, and a later setConfiguration on the channel does not reach these copies.
template <class TdataCl>
void TL1_Master<TdataCl>::end_of_elaboration()
{
    sc_module::end_of_elaboration();
    const OCPParameters* p = ipP->GetParamCl();

    param_check(p->addr, "m_OCPParamP->addr");
    param_check(p->write_enable, "m_OCPParamP->write_enable");
    param_check(p->read_enable, "m_OCPParamP->read_enable");
    m_reqlast = p->reqlast;
    m_cmdaccept = p->cmdaccept;
    // With data handshake the word travels in its own phase, so data in the request is demanded
    // only without it.
    param_check(p->datahandshake || p->mdata, "m_OCPParamP->mdata");
    param_check(p->sdata, "m_OCPParamP->sdata");
    param_check(p->resp, "m_OCPParamP->resp");
    param_check(!p->resplast, "!m_OCPParamP->resplast");
    m_respaccept = p->respaccept;
    m_burstseq = p->burstseq;
    if (p->burstseq)
        param_check(p->burstseq_unkn_enable, "m_OCPParamP->burstseq_unkn_enable");
    param_check(p->burstlength, "m_OCPParamP->burstlength");
    param_check(p->burstprecise, "m_OCPParamP->burstprecise");
    param_check(p->data_wdth % 8 == 0, "(m_OCPParamP->data_wdth)%8 == 0");
    m_burstsinglereq = p->burstsinglereq;
    m_threads = p->threads;
    if (m_threads > 32) {
        std::ostringstream s;
        s << "\n*** Error in TL1_Master::end_of_elaboration()@" << name() << ":"
          << " The threads-parameter (" << m_threads << ") exceeds 32, the number of threads"
          << " that the thread-busy masks can hold.\n";
        configuration_fault(s.str());
    }
    m_mthreadbusy = p->mthreadbusy;
    // An exact thread-busy signal and the accept of its phase exclude each other here. The request
    // signal also rules out dataaccept when there is a data handshake without a thread-busy signal
    // of its own.
    if (p->sthreadbusy_exact) {
        param_check(!p->cmdaccept, "!m_OCPParamP->cmdaccept");
        if (p->datahandshake && !p->sdatathreadbusy)
            param_check(!p->dataaccept, "!m_OCPParamP->dataaccept");
    }
    if (p->sdatathreadbusy_exact)
        param_check(!p->dataaccept, "!m_OCPParamP->dataaccept");
    if (p->mthreadbusy_exact)
        param_check(!p->respaccept, "!m_OCPParamP->respaccept");
    if (p->sthreadbusy_exact) {
        param_check(p->sthreadbusy, "m_OCPParamP->sthreadbusy");
        m_must_use_sthreadbusy = true;
    } else {
        // With both signals on, the accept alone paces the requests and the mask is not consulted.
        m_must_use_sthreadbusy = p->sthreadbusy && !p->cmdaccept;
    }
    if (p->mthreadbusy_exact) {
        param_check(p->mthreadbusy, "m_OCPParamP->mthreadbusy");
        m_must_use_mthreadbusy = true;
    } else if (p->mthreadbusy && !p->respaccept) {
        m_must_use_mthreadbusy = true;
    } else {
        // This branch is reached with respaccept on or mthreadbusy off. With both off the
        // configuration is refused, since the master would have no means to hold responses back.
        param_check(p->respaccept, "m_OCPParamP->respaccept");
        m_must_use_mthreadbusy = false;
    }
    m_must_use_sdatathreadbusy = p->sdatathreadbusy_exact || (p->sdatathreadbusy && !p->dataaccept);
    m_datahandshake = p->datahandshake;
    m_dataaccept = p->dataaccept;
    m_datalast = p->datalast;
    param_check(p->reqdata_together, "m_OCPParamP->reqdata_together");

    // READY messages carry pointers to elements of this vector, so resizing it during a run would
    // leave the driver with dangling addresses.
    m_respDataQ.assign(m_threads, word_queue_type());
    m_respNotify.assign(m_threads, true);
    // Until this is set, initialize leaves the channel alone, as the port may not be bound yet.
    m_elaborated = true;

    // With a size of zero each queue would count as full even when empty, and the response thread
    // could wait for room for ever.
    if (master_buffer_size == 0) {
        std::ostringstream s;
        s << "\n*** Error in " << name() << ":" << " master_buffer_size is zero." << "\n";
        ocp_fatal(s.str());
    }
}

// Waits one edge and tells whether transfer gen is still alive. On false the caller must return at
// once, because its message may be deleted. The pointer test alone would not do: if initialize
// moves the generation from 4 to 5 and a new RUN follows before the edge, the pointer is set
// again, but 4 differs from 5.
template <class TdataCl>
bool TL1_Master<TdataCl>::wait_edge(uint64_t gen)
{
    edge(m_edge_request);
    return gen == m_generation && pMsgRX_io != nullptr;
}

template <class TdataCl>
void TL1_Master<TdataCl>::word_sent()
{
    if (performance_mon)
        performance_mon->update_data_memory(0, 1, pe);
}

template <class TdataCl>
void TL1_Master<TdataCl>::request_thread_process()
{
    OCPRequestGrp<Td, Ta> req;
    // Set once for the whole run: end_of_elaboration comes before the first activation of the
    // thread, so m_datahandshake is final.
    req.HasMData = !m_datahandshake;
    OCPDataHSGrp<Td> dhs;
    edge(m_edge_request);
    while (true) {
        if (ipP->getReset())
            wait(ipP->ResetEndEvent());
        // the reset is looked at between transfers only
        while (!ipP->getReset())
            serve_transfer(req, dhs);
        // Reached when a reset was seen between transfers. The flag is read again after this edge,
        // so a reset that has already ended is not waited for.
        edge(m_edge_request);
    }
}

// One transfer; false when initialize dropped it on the way (no FINISHED then).
template <class TdataCl>
bool TL1_Master<TdataCl>::serve_transfer(OCPRequestGrp<Td, Ta>& req, OCPDataHSGrp<Td>& dhs)
{
    // A RUN given while the process was not waiting (during an OCP reset, or
    // while an abandoned transfer unwound) is served without a new event.
    if (!pMsgRX_io)
        wait(m_RequestEvent);
    // Taken after the wait, so that the number belongs to the RUN now held and not to one dropped
    // earlier.
    uint64_t gen = m_generation;
    // served from the first rising edge after the RUN
    const sc_time t_run = sc_time_stamp();
    // An edge that falls at the time of the RUN does not count: a RUN given at edge T is worked on
    // from T+1.
    do {
        if (!wait_edge(gen))
            return false;
    } while (sc_time_stamp() == t_run);
    io_message_type* m = pMsgRX_io;
    uint32_t t = m->threadID;

    // The mask holds back the start of a RUN; its later requests follow without another look at
    // it.
    if (m_must_use_sthreadbusy && ocp_thread_bit(ipP->getSThreadBusy(), t)) {
        // the text is gone before the wait, which a run may end
        if (screen_dump || logFile) {
            std::ostringstream s;
            s << "\n\n" << ocp_trace_time(offset_time) << "     |OCP| " << name() << ":"
              << "\n" << B << "     | M | SThreadID 0x" << std::hex << t << std::dec << " is busy."
              << " Waiting until it becomes free.";
            ocp_trace_write(screen_dump, logFile, s.str());
        }
        do {
            if (!wait_edge(gen))
                return false;
        } while (ocp_thread_bit(ipP->getSThreadBusy(), t));
    }

    req.MCmd = (m->type == WRITE) ? OCP_MCMD_WR : OCP_MCMD_RD;
    // Valid IDs run from 0 to m_threads - 1; with 4 threads, ID 4 already fails.
    if (t >= m_threads) {
        std::ostringstream s;
        s << "\n*** Error in TL1_Master::request_thread_process()@" << name() << ":"
          << " The provided value for MThreadID exceeds the threads-parameter."
          << " MThreadID: " << t << ", threads: " << m_threads << "."
          << " Please increase threads-parameter in the OCP channel configuration file.";
        ocp_fatal(s.str());
    }
    req.MThreadID = t;
    // A RUN of 0 units also takes this branch; it issues nothing and still gets its FINISHED.
    if (m->dataUnits < 2) {
        req.MBurstSingleReq = false;
        req.MBurstLength = 1;
        req.MBurstPrecise = false;
    } else {
        if (m_burstseq)
            req.MBurstSeq = OCP_MBURSTSEQ_UNKN;
        req.MBurstPrecise = true;
        req.MBurstLength = m->dataUnits;
        // A write can use one request for the burst only with data handshake, since otherwise each
        // word needs a request to carry it. With the parameter off the field keeps its initial
        // false.
        if (m_burstsinglereq)
            req.MBurstSingleReq = m_datahandshake || req.MCmd == OCP_MCMD_RD;
    }
    if (screen_dump || logFile)
        trace_request(req, m);

    // A RUN without words needs no queues and a read does not use dataQ. The issue methods
    // dereference the queues they use without a test, so this check must come first.
    if (m->dataUnits > 0 && (!m->addrQ || (m->type == WRITE && !m->dataQ))) {
        std::ostringstream s;
        s << "\n*** Error in TL1_Master::request_thread_process()@" << name() << ":"
          << " The RUN message has no address queue or no data queue.\n";
        ocp_fatal(s.str());
    }
    bool done;
    if (m->type == WRITE)
        done = m_datahandshake ? issue_write_dhs(req, dhs, m, gen) : issue_write(req, m, gen);
    else
        done = issue_read(req, m, gen);
    // On false pMsgRX_io is null or already holds a new RUN, and a FINISHED sent now would answer
    // the wrong message.
    if (!done)
        return false;

    // FINISHED in the cycle of the last word, before any response of a read
    send_finish_msg("Request completed");
    return true;
}

template <class TdataCl>
bool TL1_Master<TdataCl>::start_request(const OCPRequestGrp<Td, Ta>& req, uint64_t gen)
{
    // No edge passes when the channel is free. The channel also reports busy during a reset, so a
    // transfer caught by one waits here and goes on afterwards.
    while (ipP->getSBusy())
        if (!wait_edge(gen))
            return false;
    while (!ipP->startOCPRequest(req))
        if (!wait_edge(gen))
            return false;
    return true;
}

template <class TdataCl>
bool TL1_Master<TdataCl>::wait_cmd_accept(uint64_t gen)
{
    // Returns without waiting when the accept is already visible, so the next request can start at
    // the same edge at which this accept is seen.
    while (!ipP->getSCmdAccept())
        if (!wait_edge(gen))
            return false;
    return true;
}

// The next word of a write and its address, once the driver has put both.
template <class TdataCl>
bool TL1_Master<TdataCl>::take_word(io_message_type* m, uint64_t gen, Ta& addr, Td& data)
{
    // An empty queue is no error for a write, as the driver may still be filling it. Address and
    // word are taken together only when both are there, which keeps the two queues in step.
    while (m->addrQ->empty() || m->dataQ->empty())
        if (!wait_edge(gen))
            return false;
    addr = m->addrQ->front();
    m->addrQ->pop_front();
    data = m->dataQ->front();
    m->dataQ->pop_front();
    return true;
}

// Writes without data handshake: one request per word carrying the word; the
// next word's request is tried at once, then once per edge.
template <class TdataCl>
bool TL1_Master<TdataCl>::issue_write(OCPRequestGrp<Td, Ta>& req, io_message_type* m, uint64_t gen)
{
    const uint32_t n = m->dataUnits;
    for (uint32_t i = 0; i < n; ++i) {
        if (!take_word(m, gen, req.MAddr, req.MData))
            return false;
        // For 4 words the flag is false, false, false, true; a write of one word sends false.
        // Without the parameter the field keeps its initial true.
        if (m_reqlast)
            req.MReqLast = (n >= 2 && i == n - 1);
        if (!start_request(req, gen))
            return false;
        if (m_cmdaccept && !wait_cmd_accept(gen))
            return false;
        word_sent();
    }
    return true;
}

// Writes with data handshake: a request per word (or one for the burst with
// single requests), each word in a data phase of its own.
template <class TdataCl>
bool TL1_Master<TdataCl>::issue_write_dhs(OCPRequestGrp<Td, Ta>& req, OCPDataHSGrp<Td>& dhs, io_message_type* m,
                                          uint64_t gen)
{
    const uint32_t n = m->dataUnits;
    for (uint32_t i = 0; i < n; ++i) {
        // Each word takes an address, even when one request serves the burst. The driver must
        // therefore put as many addresses as words; those after the first are then taken but not
        // sent.
        if (!take_word(m, gen, req.MAddr, dhs.MData))
            return false;
        dhs.MDataThreadID = req.MThreadID;
        bool last = (n >= 2 && i == n - 1);
        if (m_datalast)
            dhs.MDataLast = last;
        // With one request for the burst, the first request is also the last. Otherwise the mark
        // goes with the request of the final word.
        if (m_reqlast)
            req.MReqLast = (n >= 2 && ((i == 0 && m_burstsinglereq) || (last && !m_burstsinglereq)));
        bool with_request = !req.MBurstSingleReq || i == 0;
        if (with_request && !start_request(req, gen))
            return false;
        // Unlike the request mask, the data mask is looked at again for each word.
        if (m_must_use_sdatathreadbusy)
            while (ocp_thread_bit(ipP->getSDataThreadBusy(), req.MThreadID))
                if (!wait_edge(gen))
                    return false;
        while (ipP->getSBusyDataHS())
            if (!wait_edge(gen))
                return false;
        while (!ipP->startOCPDataHS(dhs))
            if (!wait_edge(gen))
                return false;
        // An accept cannot be seen at the edge at which its phase starts. This wait also applies
        // with both accepts off, so FINISHED comes at least one edge after the last data phase
        // starts.
        if (!wait_edge(gen))
            return false;
        // An accept stays visible until the next phase of its kind starts, so a data accept that
        // comes first is not missed while the command accept is awaited.
        if (m_cmdaccept && with_request && !wait_cmd_accept(gen))
            return false;
        if (m_dataaccept)
            while (!ipP->getSDataAccept())
                if (!wait_edge(gen))
                    return false;
        word_sent();
    }
    return true;
}

// Reads: a request per word, or one for the burst with single requests.
template <class TdataCl>
bool TL1_Master<TdataCl>::issue_read(OCPRequestGrp<Td, Ta>& req, io_message_type* m, uint64_t gen)
{
    const uint32_t n = m->dataUnits;
    // The record is shared with the writes; without this a read would carry the word written last.
    req.MData = 0;
    // A read of 8 units sends one request and takes one address with single requests, else eight
    // of each.
    const uint32_t requests = req.MBurstSingleReq ? (n > 0 ? 1 : 0) : n;
    for (uint32_t i = 0; i < requests; ++i) {
        // Unlike a write, a read does not wait for the driver: its address must be in the queue
        // when the request is due.
        if (m->addrQ->empty()) {
            std::ostringstream s;
            if (req.MBurstSingleReq)
                s << "\n*** Error - OCP Master single burst RD request:" << " AddrQ is empty.\n";
            else
                s << "\n*** Error - OCP Master non-single burst RD request:" << " AddrQ is empty.\n";
            ocp_fatal(s.str());
        }
        req.MAddr = m->addrQ->front();
        m->addrQ->pop_front();
        if (m_reqlast)
            req.MReqLast = req.MBurstSingleReq ? true : (n >= 2 && i == n - 1);
        if (!start_request(req, gen))
            return false;
        if (!wait_edge(gen))
            return false;
        if (m_cmdaccept && !wait_cmd_accept(gen))
            return false;
    }
    return true;
}

template <class TdataCl>
void TL1_Master<TdataCl>::trace_request(const OCPRequestGrp<Td, Ta>& req, io_message_type* m)
{
    // the first address of the RUN, 0 while the driver has put none yet
    Ta first = (m->addrQ && !m->addrQ->empty()) ? Ta(m->addrQ->front()) : Ta(0);
    bool burst = m->dataUnits >= 2;
    std::ostringstream s;
    s << "\n\n" << ocp_trace_time(offset_time) << "     |OCP| " << name()
      << (burst ? ": sent BURST request." : ": sent SINGLE request.")
      << "\n" << B << "     | M | Data handshake: " << (m_datahandshake ? "yes" : "no")
      << "\n" << B << "     | A | MCmd: " << ocp_mcmd_mnemonic(req.MCmd) << ", MAddr: 0x" << std::hex << first
      << ", MThreadID: 0x" << req.MThreadID << std::dec << "\n";
    if (burst)
        s << B << "     | S | MBurstSeq: " << (m_burstseq ? ocp_burstseq_mnemonic(req.MBurstSeq) : "not supported")
          << ", MBurstLength: " << req.MBurstLength << ", MBurstSingleReq: " << (req.MBurstSingleReq ? 1 : 0) << "\n";
    else
        s << B << "     | S | No.of requests: " << m->dataUnits << "\n";
    ocp_trace_write(screen_dump, logFile, s.str());
}

template <class TdataCl>
void TL1_Master<TdataCl>::send_finish_msg(const char* text)
{
    if (screen_dump || logFile) {
        std::ostringstream s;
        s << "\n\n" << ocp_trace_time(offset_time) << "     |OCP| " << name() << ": " << text;
        ocp_trace_write(screen_dump, logFile, s.str());
    }
    if (!iodrv)
        ocp_no_driver("TL1_Master::send_finish_msg()", name());
    // The copy must be made before the delete, as it takes over the queue pointers and the thread
    // ID; only the command differs.
    io_message_type* fin = new io_message_type(*pMsgRX_io);
    fin->comm = FINISHED;
    // The RUN is released before the driver hears of it, so that the driver
    // may hand over its next RUN at once.
    delete pMsgRX_io;
    pMsgRX_io = nullptr;
    iodrv->io_command(fin);
}

template <class TdataCl>
void TL1_Master<TdataCl>::send_resp_ready_msg(unsigned thread)
{
    if (screen_dump || logFile) {
        std::ostringstream s;
        s << "\n\n" << ocp_trace_time(offset_time) << "     |OCP| " << name() << ": Response data ready in buffer."
          << "\n" << B << "     | M | SThreadID: 0x" << std::hex << thread << std::dec << "\n";
        ocp_trace_write(screen_dump, logFile, s.str());
    }
    if (!iodrv)
        ocp_no_driver("TL1_Master::send_resp_ready_msg()", name());
    // The message points to the live queue, so words pushed after this READY reach the driver
    // through the same pointer without a further notice.
    io_message_type* r = new io_message_type{ READY, READ_DATA_READY, false, thread, 0, &m_respDataQ[thread],
                                              nullptr, "read response data ready" };
    iodrv->io_command(r);
}

template <class TdataCl>
void TL1_Master<TdataCl>::response_thread_process()
{
    OCPResponseGrp<Td> r;
    if (m_mthreadbusy)
        ipP->putNextMThreadBusy(m_curMThreadBusy);
    edge(m_edge_response);
    while (true) {
        if (ipP->getReset()) {
            wait(ipP->ResetEndEvent());
            // The two zero-time waits let other processes woken by the same event act before the
            // first poll.
            wait(SC_ZERO_TIME);
            wait(SC_ZERO_TIME);
        }
        while (!ipP->getReset()) {
            // polled once per edge; an idle channel is not polled until a response starts
            while (!ipP->getOCPResponse(r, false)) {
                // A response started at edge T is not returned by a poll at T. The wait returns at
                // once for it, and the edge that follows brings the poll at T+1 that finds it.
                ipP->waitResponseStart();
                edge(m_edge_response);
            }
            if (performance_mon)
                performance_mon->update_data_memory(1, 1, pe);
            if (r.SResp == OCP_SRESP_DVA) {
                uint32_t t = r.SThreadID;
                // The ID comes from the slave and indexes both per-thread vectors below, so it is
                // checked first.
                if (t >= m_respDataQ.size()) {
                    std::ostringstream s;
                    s << "\n*** Error in TL1_Master::response_thread_process()@" << name() << ":"
                      << " The SThreadID of a response (" << t << ") is not below the threads-parameter ("
                      << m_threads << ").\n";
                    ocp_fatal(s.str());
                }
                word_queue_type& q = m_respDataQ[t];
                if (m_respNotify[t]) {
                    // The word is stored before READY so that the driver finds it in the queue.
                    // The flag falls before the call because the driver may answer with SET_FLAG
                    // from within it, and clearing the flag afterwards would undo that.
                    q.push_back(r.SData);
                    m_respNotify[t] = false;
                    send_resp_ready_msg(t);
                } else if (m_must_use_mthreadbusy) {
                    q.push_back(r.SData);
                    // The word is kept in any case; the bit only asks the slave to stop. With a
                    // size of 16 the 16th word sets it, and as the slave sees the mask an edge
                    // later, the queue can grow past the limit. The test on t keeps the shift
                    // within 32 bits.
                    if (q.size() >= master_buffer_size && t < 32) {
                        m_curMThreadBusy |= (1u << t);
                        ipP->putNextMThreadBusy(m_curMThreadBusy);
                        // The notice has no effect when the clearing thread is already in its
                        // loop, but none is needed then, since that loop runs until the mask is 0.
                        m_threadBusy.notify();
                    }
                } else {
                    // the response stays unaccepted while the thread's queue is full;
                    // a word whose iteration ended meanwhile is dropped
                    uint64_t gen = m_generation;
                    // initialize empties the queue, so this wait also ends for a dropped
                    // iteration; the generation then tells that case from a word taken by the
                    // driver.
                    while (q.size() >= master_buffer_size)
                        edge(m_edge_response);
                    if (gen == m_generation)
                        q.push_back(r.SData);
                }
            }
            // The poll above took the response without accepting it, so the channel stays busy for
            // the slave until this call. It is made for responses other than DVA too, as they
            // occupy the channel just the same. With respaccept off the poll itself accepts.
            if (m_respaccept)
                ipP->putMRespAccept();
        }
        edge(m_edge_response);
    }
}

template <class TdataCl>
void TL1_Master<TdataCl>::clear_threadbit_process()
{
    while (true) {
        wait(m_threadBusy);
        while (m_curMThreadBusy != 0) {
            // a bit is cleared at the first edge at which the driver has taken a
            // word; looked at once the engine and the driver have acted
            edge(m_edge_clear);
            wait(SC_ZERO_TIME);
            wait(SC_ZERO_TIME);
            bool cleared = false;
            for (uint32_t t = 0; t < m_respDataQ.size() && t < 32; ++t) {
                // With a size of 16 the bit falls once 15 words or fewer are left. initialize does
                // not touch the mask, so bits left from a dropped iteration are also cleared here,
                // through the emptied queues.
                if (ocp_thread_bit(m_curMThreadBusy, t) && m_respDataQ[t].size() < master_buffer_size) {
                    m_curMThreadBusy &= ~(1u << t);
                    cleared = true;
                }
            }
            // One update carries all bits cleared at this edge.
            if (cleared && m_mthreadbusy)
                ipP->putNextMThreadBusy(m_curMThreadBusy);
        }
    }
}

// The member definitions are in this source file, so other units can link only against the data
// class instantiated here; another one needs a line of its own.
template class TL1_Master<OCP_TL1_DataCl<unsigned int, unsigned int> >;
