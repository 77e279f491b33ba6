// Intermediate adapter: the network end of one node's OCP channels. It
// drives the node's network-side I/O device as an I/O driver.
//
// Outgoing: a ready notice of the device (write data or a read request at its
// OCP slave, response data at its OCP master) becomes a network message that
// asks the allocator for the bus or the first mesh link; from then on one
// address and one data word per clock edge move from the device's queues into
// the message's queues while the transfer travels.
// Incoming: a delivered transfer becomes an I/O request for the device
// (requests to its OCP master, responses to its OCP slave), one at a time
// per direction, reading the same queues while words keep arriving.
//
// Monitor timing: the request and response monitors make their passes at
// every rising edge, one delta cycle after the edge, so that everything the
// OCP engines and the reservation buffer did at that edge is seen. The
// network-interface block calls the passes of all nodes in node order (see
// tl1_ni_block), so that requests of different nodes reach the allocator in
// the same order whatever the kernel's order of processes. A sleeping monitor
// woken at edge T makes its first pass at edge T + 1.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include <systemc>

#include "base_cl/abs_comm_alloc.h"
#include "base_cl/abs_iodrv.h"
#include "rtos/rtos_types.h"

class SoC_comm_inter_adapt : public abs_iodrv {
public:
    // One outgoing request (write or read request) of a thread.
    struct request_mon_DB_type {
        bool done;                          // true: the record is free
        uint32_t type;                      // WRITE or READ; kept when freed
        bool singleReq;                     // whole address sequence in one request
        uint32_t counter;                   // addresses moved so far
        uint32_t dataUnits;                 // words of the transfer
        word_queue_type* addrQ;             // the travelling message's queues
        word_queue_type* dataQ;
        word_queue_type* ioDev_addrQ;       // the device's queues, read in place
        word_queue_type* ioDev_dataQ;
        bool own_queues;                    // addressed to this node: never delivered,
                                            // so the record frees the queues
    };

    // One outgoing read response of a thread.
    struct response_mon_DB_type {
        bool done;                          // true: the record is free
        uint32_t from;                      // node that asked for the data
        uint32_t counter;                   // words moved so far
        uint32_t dataUnits;                 // words of the response
        word_queue_type* dataQ;             // the response message's data queue
        word_queue_type* ioDev_dataQ;       // the device's response queue
        bool own_queues;                    // addressed to this node (see above)
    };

    static constexpr uint32_t MAX_NODES = 512;

    std::vector<request_mon_DB_type> request_mon_DB;    // per thread
    std::vector<response_mon_DB_type> response_mon_DB;  // per thread
    std::deque<io_message_type*> requestQ;   // I/O requests waiting for the device's master
    std::deque<io_message_type*> responseQ;  // I/O requests waiting for the device's slave
    std::vector<bool> req_rx_stall;          // request side of a thread paused
    std::vector<bool> resp_rx_stall;         // response side of a thread paused
    abs_comm_alloc* alloc;                   // the allocator
    sc_core::sc_event request_start;         // a request was queued for the device
    sc_core::sc_event request_done;          // the device finished a request
    sc_core::sc_event response_start;        // a response was queued for the device
    sc_core::sc_event response_done;         // the device finished a response
    uint32_t nodeID;                         // this node's number
    uint32_t no_of_threads;                  // OCP threads (size of the per-thread arrays)
    uint32_t node_address_matrix[MAX_NODES][2]; // {lower, upper} address of every node

    SC_HAS_PROCESS(SoC_comm_inter_adapt);
    SoC_comm_inter_adapt(sc_core::sc_module_name name_, uint32_t nodeID_, uint32_t no_of_threads_);
    ~SoC_comm_inter_adapt() override;

    void initialize() override;
    using abs_iodrv::command;
    // A network message delivered to this node: PAUSE, RESUME or RUN.
    void command(noc_message_type* msg) override;
    // A READY or FINISHED notice of the device's engines.
    void io_command(io_message_type* msg) override;

    void connect_comm_alloc(abs_comm_alloc* alloc_) { alloc = alloc_; }
    void push_node_address(uint32_t id, uint32_t addr_lo, uint32_t addr_hi);
    // The smallest node whose range holds addr (bounds inclusive).
    uint32_t get_target_nodeID(uint32_t addr);
    void set_IOdevice_flag(uint32_t type, uint32_t threadID);
    void prepare_io_request_message(noc_message_type* msg);
    void prepare_io_response_message(noc_message_type* msg);

    // Monitor schedule, driven by the network-interface block.
    // Event notified (delta) when a sleeping monitor is woken; may be null.
    void connect_monitor_wake(sc_core::sc_event* ev) { monitor_wake = ev; }
    // One pass of each awake monitor whose wake-up lies before this edge;
    // returns true while any monitor of the node is still awake.
    bool monitor_pass();
    bool monitors_awake() const { return req_mon_awake || resp_mon_awake; }

    // Passes of the two monitors; each returns true when a thread was active.
    bool request_monitor();
    bool response_monitor();

private:
    void send_io_request_message();     // hands queued requests to the device's master
    void send_io_response_message();    // hands queued responses to the device's slave
    void start_request_mon();
    void start_response_mon();
    void check_thread(uint32_t t, const char* where);
    void free_request_record(request_mon_DB_type& r);
    void free_response_record(response_mon_DB_type& r);
    static void delete_io_request(io_message_type* m);

    sc_core::sc_event* monitor_wake;
    bool req_mon_awake;                  // request monitor polling
    bool resp_mon_awake;                 // response monitor polling
    sc_core::sc_time req_mon_wake_time;  // when it was woken
    sc_core::sc_time resp_mon_wake_time;
    bool req_in_device;                  // the device's master holds one of our requests
    bool resp_in_device;                 // the device's slave holds one of our responses
    word_queue_type* req_dev_addrQ;      // queues of the request the device holds
    word_queue_type* req_dev_dataQ;
    word_queue_type* resp_dev_dataQ;     // queue of the response the device holds
    // Per thread, {from, dataUnits} of every read request delivered here whose
    // response data has not come yet, oldest first: the device's master serves
    // them in that order, so a second read arriving while the first one's
    // response still streams cannot overwrite the response record.
    std::vector<std::deque<std::pair<uint32_t, uint32_t> > > pending_reads;
};
