// What an OCP master sees of a TL1 channel.
#pragma once

#include <systemc>

#include "ocp_tl1_clk/OCPParameters.h"
#include "ocp_tl1_clk/OCP_TL1_DataCl.h"

template <class TdataCl>
class OCP_TL1_MasterIF : virtual public sc_core::sc_interface {
public:
    typedef typename TdataCl::DataType Td;
    typedef typename TdataCl::AddrType Ta;

    virtual OCPParameters* GetParamCl() = 0;

    // Request phase: started when the channel can take it, else false.
    virtual bool getSBusy() = 0;
    virtual bool startOCPRequest(const OCPRequestGrp<Td, Ta>& req) = 0;
    virtual bool getSCmdAccept() = 0;

    // Data-handshake phase.
    virtual bool getSBusyDataHS() = 0;
    virtual bool startOCPDataHS(const OCPDataHSGrp<Td>& d) = 0;
    virtual bool getSDataAccept() = 0;

    // Response phase: each response is returned once.
    virtual bool getOCPResponse(OCPResponseGrp<Td>& resp, bool accept) = 0;
    virtual void putMRespAccept() = 0;
    // Returns once a response is on the channel that has not been returned
    // yet (at once when there is one); call from a thread process.
    virtual void waitResponseStart() = 0;

    // Takes the master's request and data-handshake phases off the channel,
    // read or not (re-initialisation between iterations).
    virtual void withdrawRequestPhases() = 0;

    // Thread-busy masks, bit t = thread t.
    virtual uint32_t getSThreadBusy() = 0;
    virtual uint32_t getSDataThreadBusy() = 0;
    virtual void putNextMThreadBusy(uint32_t mask) = 0;

    // OCP reset.
    virtual bool getReset() = 0;
    virtual const sc_core::sc_event& ResetStartEvent() const = 0;
    virtual const sc_core::sc_event& ResetEndEvent() const = 0;
    virtual void ocpWait(double cycles) = 0;
};
