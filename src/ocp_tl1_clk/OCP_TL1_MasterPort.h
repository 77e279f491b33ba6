// Port of an OCP master on a TL1 channel.
#pragma once

#include <systemc>

#include "ocp_tl1_clk/OCP_TL1_MasterIF.h"

template <class TdataCl>
class OCP_TL1_MasterPort : public sc_core::sc_port<OCP_TL1_MasterIF<TdataCl> > {
public:
    explicit OCP_TL1_MasterPort(const char* name) : sc_core::sc_port<OCP_TL1_MasterIF<TdataCl> >(name) {}
};
