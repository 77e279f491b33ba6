// Reservation buffer: holds every granted bus or mesh link for the length of
// its transfer and then hands it back to the allocator; delivers a transfer to
// its destination the moment it is granted its last hop.
#pragma once

#include <systemc>

#include "base_cl/abs_comm_buff.h"
#include "extension/TL_linklist.h"
#include "rtos/rtos_types.h"

class SoC_comm_res_buff : public abs_comm_buff {
public:
    linklist<noc_message_type*> buffer;   // held transfers, in order of their grants

    SC_HAS_PROCESS(SoC_comm_res_buff);
    explicit SoC_comm_res_buff(sc_core::sc_module_name name);
    // Drops what is still held, as initialize does.
    ~SoC_comm_res_buff() override;

    // Drop every held transfer (and the queues of those not yet delivered).
    void initialize() override;
    // Accept a granted transfer.
    void comm_buffer(noc_message_type* msg) override;

    // Rising edge: count every reservation down, hand back those that ran out.
    void update_list();
};
