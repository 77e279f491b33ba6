// OCP TL1 channel between one master and one slave, on the system clock.
//
// Timing (registered: nothing depends on the order of processes at an edge):
// - A phase started at rising edge T (request, data handshake or response)
//   is returned to the other side by its poll from edge T+1 on, once.
// - An accept given at edge T (putSCmdAccept(true), putSDataAccept(true),
//   putMRespAccept(), or a poll with accept set) is seen by the sender from
//   edge T+1 on; from then the sender may start its next phase. When the
//   parameter of that accept (cmdaccept, dataaccept, respaccept) is off,
//   reading the phase accepts it. A withheld accept keeps the phase on the
//   channel, and the channel busy for the next one.
// - So an uncontended burst moves one word every two edges: requests start
//   at T, T+2, T+4, ...; the slave reads them at T+1, T+3, ... One word
//   per edge would need a phase or an accept to be seen in the edge it is
//   given, which depends on the order of the two engines' processes.
// - putNext...ThreadBusy at edge T is seen by the other side from T+1 on.
// - A withdrawn phase (re-initialisation) leaves the channel free at once;
//   a later accept of it has no effect.
// - While the channel is in reset no phase can be started. SResetAssert and
//   SResetDeassert notify ResetStartEvent / ResetEndEvent one delta later.
// The channel has no process: it compares the times at which phases and
// accepts were given with the current time. A poller that finds nothing may
// wait for the next start (waitRequestStart, ...) before it polls again at
// the following edge, which gives the same result as polling every edge.
#pragma once

#include <cmath>
#include <map>
#include <string>

#include <systemc>

#include "ocp_tl1_clk/OCPParameters.h"
#include "ocp_tl1_clk/OCP_TL1_DataCl.h"
#include "ocp_tl1_clk/OCP_TL1_MasterIF.h"
#include "ocp_tl1_clk/OCP_TL1_SlaveIF.h"

template <class TdataCl>
class OCP_TL1_Channel : public sc_core::sc_module,
                        public OCP_TL1_MasterIF<TdataCl>,
                        public OCP_TL1_SlaveIF<TdataCl> {
public:
    typedef typename TdataCl::DataType Td;
    typedef typename TdataCl::AddrType Ta;

    OCP_TL1_Channel(sc_core::sc_module_name name, sc_core::sc_clock* clk, const std::string& monitor_name = "")
        : sc_core::sc_module(name), m_clk(clk), m_monitorName(monitor_name)
    {
    }
    OCP_TL1_Channel(sc_core::sc_module_name name, sc_core::sc_clock& clk, const std::string& monitor_name = "")
        : OCP_TL1_Channel(name, &clk, monitor_name)
    {
    }

    // file: the OCP parameter file the map was read from, named in the engines' errors.
    void setConfiguration(const std::map<std::string, std::string>& params, const std::string& file = "")
    {
        m_params.setOCPParams(params);
        m_params.file = file;
    }
    const std::string& monitor_name() const { return m_monitorName; }

    OCPParameters* GetParamCl() override { return &m_params; }

    // master side
    bool getSBusy() override { return m_reset || !m_req.free(now()); }
    bool startOCPRequest(const OCPRequestGrp<Td, Ta>& req) override { return start(m_req, req); }
    bool getSCmdAccept() override { return m_req.accept_seen(now()); }
    bool getSBusyDataHS() override { return m_reset || !m_data.free(now()); }
    bool startOCPDataHS(const OCPDataHSGrp<Td>& d) override { return start(m_data, d); }
    bool getSDataAccept() override { return m_data.accept_seen(now()); }
    bool getOCPResponse(OCPResponseGrp<Td>& resp, bool accept) override
    {
        return get(m_resp, resp, accept || !m_params.respaccept);
    }
    void putMRespAccept() override { m_resp.accept(now()); }
    void waitResponseStart() override { wait_start(m_resp); }
    void withdrawRequestPhases() override
    {
        m_req.clear();
        m_data.clear();
    }
    uint32_t getSThreadBusy() override { return m_sThreadBusy.get(now()); }
    uint32_t getSDataThreadBusy() override { return m_sDataThreadBusy.get(now()); }
    void putNextMThreadBusy(uint32_t mask) override { m_mThreadBusy.put(mask, now()); }

    // slave side
    bool getOCPRequest(OCPRequestGrp<Td, Ta>& req, bool accept) override
    {
        return get(m_req, req, accept || !m_params.cmdaccept);
    }
    void putSCmdAccept(bool accept) override
    {
        if (accept)
            m_req.accept(now());
    }
    void waitRequestStart() override { wait_start(m_req); }
    bool getOCPDataHS(OCPDataHSGrp<Td>& d, bool accept) override
    {
        return get(m_data, d, accept || !m_params.dataaccept);
    }
    void putSDataAccept(bool accept) override
    {
        if (accept)
            m_data.accept(now());
    }
    void waitDataHSStart() override { wait_start(m_data); }
    bool startOCPResponse(const OCPResponseGrp<Td>& resp) override { return start(m_resp, resp); }
    void withdrawResponsePhase() override { m_resp.clear(); }
    uint32_t getMThreadBusy() override { return m_mThreadBusy.get(now()); }
    void putNextSThreadBusy(uint32_t mask) override { m_sThreadBusy.put(mask, now()); }
    void putNextSDataThreadBusy(uint32_t mask) override { m_sDataThreadBusy.put(mask, now()); }

    // reset and waiting, both sides
    bool getReset() override { return m_reset; }
    const sc_core::sc_event& ResetStartEvent() const override { return m_resetStart; }
    const sc_core::sc_event& ResetEndEvent() const override { return m_resetEnd; }
    void SResetAssert() override
    {
        if (!m_reset) {
            m_reset = true;
            m_resetStart.notify(sc_core::SC_ZERO_TIME);
        }
    }
    void SResetDeassert() override
    {
        if (m_reset) {
            m_reset = false;
            m_resetEnd.notify(sc_core::SC_ZERO_TIME);
        }
    }
    // Waits n rising edges of the channel's clock (from a thread process).
    void ocpWait(double cycles) override
    {
        long n = std::lround(cycles);
        for (long i = 0; i < n; ++i)
            sc_core::wait(m_clk->posedge_event());
    }

private:
    // One phase on the channel: started by one side, read and accepted by the other.
    template <class G>
    struct phase_slot {
        G grp{};
        bool full = false;       // a phase was started
        bool read = false;       // the receiver has had it
        bool accepted = false;   // the receiver has accepted it
        sc_core::sc_time t_start;
        sc_core::sc_time t_accept;
        sc_core::sc_event started;   // a phase has been started

        void clear()
        {
            full = false;
            read = false;
            accepted = false;
        }
        bool free(const sc_core::sc_time& t) const { return !full || (accepted && t_accept < t); }
        bool accept_seen(const sc_core::sc_time& t) const { return full && accepted && t_accept < t; }
        void accept(const sc_core::sc_time& t)
        {
            if (full && read && !accepted) {
                accepted = true;
                t_accept = t;
            }
        }
    };

    // A mask written at one edge, read from the next edge on.
    struct next_value {
        uint32_t cur = 0;
        uint32_t next = 0;
        bool pending = false;
        sc_core::sc_time t_put;

        void roll(const sc_core::sc_time& t)
        {
            if (pending && t_put < t) {
                cur = next;
                pending = false;
            }
        }
        uint32_t get(const sc_core::sc_time& t)
        {
            roll(t);
            return cur;
        }
        void put(uint32_t v, const sc_core::sc_time& t)
        {
            roll(t);
            next = v;
            pending = true;
            t_put = t;
        }
    };

    static sc_core::sc_time now() { return sc_core::sc_time_stamp(); }

    template <class G>
    bool start(phase_slot<G>& s, const G& g)
    {
        sc_core::sc_time t = now();
        if (m_reset || !s.free(t))
            return false;
        s.grp = g;
        s.full = true;
        s.read = false;
        s.accepted = false;
        s.t_start = t;
        s.started.notify();
        return true;
    }

    template <class G>
    static void wait_start(phase_slot<G>& s)
    {
        if (!s.full || s.read)
            sc_core::wait(s.started);
    }

    template <class G>
    bool get(phase_slot<G>& s, G& g, bool accept)
    {
        sc_core::sc_time t = now();
        if (!s.full || s.read || !(s.t_start < t))
            return false;
        g = s.grp;
        s.read = true;
        if (accept)
            s.accept(t);
        return true;
    }

    sc_core::sc_clock* m_clk;
    std::string m_monitorName;   // kept; this channel writes no monitor file
    OCPParameters m_params;
    phase_slot<OCPRequestGrp<Td, Ta> > m_req;
    phase_slot<OCPDataHSGrp<Td> > m_data;
    phase_slot<OCPResponseGrp<Td> > m_resp;
    next_value m_sThreadBusy;
    next_value m_sDataThreadBusy;
    next_value m_mThreadBusy;
    bool m_reset = false;
    sc_core::sc_event m_resetStart;
    sc_core::sc_event m_resetEnd;
};
