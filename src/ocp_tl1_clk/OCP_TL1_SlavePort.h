// Port of an OCP slave on a TL1 channel. reset_start_event() lets a process
// be made sensitive to the channel's reset before the port is bound.
#pragma once

#include <systemc>

#include "ocp_tl1_clk/OCP_TL1_SlaveIF.h"

template <class TdataCl>
class OCP_TL1_SlavePort : public sc_core::sc_port<OCP_TL1_SlaveIF<TdataCl> > {
public:
    typedef OCP_TL1_SlaveIF<TdataCl> if_type;

    explicit OCP_TL1_SlavePort(const char* name) : sc_core::sc_port<if_type>(name) {}
    ~OCP_TL1_SlavePort() override { delete m_resetStartFinder; }

    sc_core::sc_event_finder& reset_start_event() const
    {
        return sc_core::sc_event_finder::cached_create(m_resetStartFinder, *this, &if_type::ResetStartEvent);
    }

private:
    mutable sc_core::sc_event_finder* m_resetStartFinder = nullptr;
};
