// What an OCP slave sees of a TL1 channel.
#pragma once

#include <systemc>

#include "ocp_tl1_clk/OCPParameters.h"
#include "ocp_tl1_clk/OCP_TL1_DataCl.h"

template <class TdataCl>
class OCP_TL1_SlaveIF : virtual public sc_core::sc_interface {
public:
    typedef typename TdataCl::DataType Td;
    typedef typename TdataCl::AddrType Ta;

    virtual OCPParameters* GetParamCl() = 0;

    // Request phase: each request is returned once; accept = accept it at once.
    virtual bool getOCPRequest(OCPRequestGrp<Td, Ta>& req, bool accept) = 0;
    virtual void putSCmdAccept(bool accept) = 0;
    // Returns once a request is on the channel that has not been returned
    // yet (at once when there is one); call from a thread process.
    virtual void waitRequestStart() = 0;

    // Data-handshake phase.
    virtual bool getOCPDataHS(OCPDataHSGrp<Td>& d, bool accept) = 0;
    virtual void putSDataAccept(bool accept) = 0;
    virtual void waitDataHSStart() = 0;

    // Response phase: started when the channel can take it, else false.
    virtual bool startOCPResponse(const OCPResponseGrp<Td>& resp) = 0;

    // Takes the slave's response phase off the channel, read or not
    // (re-initialisation between iterations).
    virtual void withdrawResponsePhase() = 0;

    // Thread-busy masks, bit t = thread t.
    virtual uint32_t getMThreadBusy() = 0;
    virtual void putNextSThreadBusy(uint32_t mask) = 0;
    virtual void putNextSDataThreadBusy(uint32_t mask) = 0;

    // OCP reset.
    virtual bool getReset() = 0;
    virtual const sc_core::sc_event& ResetStartEvent() const = 0;
    virtual const sc_core::sc_event& ResetEndEvent() const = 0;
    virtual void SResetAssert() = 0;
    virtual void SResetDeassert() = 0;
    virtual void ocpWait(double cycles) = 0;
};
