/*
 * Couples an I/O device to the communication model in both directions. Going out, a READY notice
 * of the device fills a per-thread record; the monitors, stepped by monitor_pass, turn it into a
 * message for the allocator and then feed further words into the queues that message shares with
 * the record. Coming in, command() queues each RUN, and two SystemC methods hand these to the
 * device one at a time, its FINISHED notice making way for the next. PAUSE and RESUME gate the
 * feeding per thread. Allocator and device must be connected before traffic starts.
 */
#include "soc_comm/SoC_comm_inter_adapt.h"

#include <iostream>

#include "base_cl/abs_iodev.h"
#include "rtos/vesk_exit.h"

using namespace sc_core;

SoC_comm_inter_adapt::SoC_comm_inter_adapt(sc_module_name name_, uint32_t nodeID_,
                                           uint32_t no_of_threads_)
    : abs_iodrv(name_), request_mon_DB(no_of_threads_), response_mon_DB(no_of_threads_),
      req_rx_stall(no_of_threads_, false), resp_rx_stall(no_of_threads_, false), alloc(nullptr),
      nodeID(nodeID_), no_of_threads(no_of_threads_), monitor_wake(nullptr), req_mon_awake(false),
      resp_mon_awake(false), req_in_device(false), resp_in_device(false), req_dev_addrQ(nullptr),
      req_dev_dataQ(nullptr), resp_dev_dataQ(nullptr), pending_reads(no_of_threads_)
{
    // `done` marks a free record. Value-initialisation leaves it false, which the monitors would
    // take for a transfer in progress with null queues, so it is set by hand.
    for (auto& r : request_mon_DB) {
        r = request_mon_DB_type{};
        r.done = true;
    }
    for (auto& r : response_mon_DB) {
        r = response_mon_DB_type{};
        r.done = true;
    }
    // Both bounds of a range are inclusive, so an entry still at 0..0 matches address 0 and no
    // other.
    for (auto& e : node_address_matrix) {
        e[0] = 0;
        e[1] = 0;
    }

    // a request was queued, or the device finished the one it held
    SC_METHOD(send_io_request_message);
    sensitive << request_start << request_done;
    dont_initialize();
    // the same for responses
    SC_METHOD(send_io_response_message);
    sensitive << response_start << response_done;
    dont_initialize();
}

// For requests the device has not been given yet. Either queue may be null, as with the data of a
// read, since delete ignores null.
void SoC_comm_inter_adapt::delete_io_request(io_message_type* m)
{
    delete m->addrQ;
    delete m->dataQ;
    delete m;
}

// A record frees its queues only under own_queues. Those of a transfer to another node belong to
// the destination adapter, and freeing them here too would delete them twice. The ioDev_ queues
// are the device's and are left alone.
SoC_comm_inter_adapt::~SoC_comm_inter_adapt()
{
    for (io_message_type* m : requestQ)
        delete_io_request(m);
    for (io_message_type* m : responseQ)
        delete_io_request(m);
    for (auto& r : request_mon_DB)
        if (!r.done && r.own_queues) {
            delete r.addrQ;
            delete r.dataQ;
        }
    for (auto& r : response_mon_DB)
        if (!r.done && r.own_queues)
            delete r.dataQ;
    // queues of the transfers the device still plays out (it frees only the message)
    if (req_in_device) {
        delete req_dev_addrQ;
        delete req_dev_dataQ;
    }
    if (resp_in_device)
        delete resp_dev_dataQ;
}

// Start of an iteration: every record free, every stall cleared, and every
// transfer that was delivered here but not played out is dropped with its
// queues, also the one the device held (the device drops its own request
// message in its initialize, which follows this one).
void SoC_comm_inter_adapt::initialize()
{
    for (auto& r : request_mon_DB) {
        if (!r.done && r.own_queues) {
            delete r.addrQ;
            delete r.dataQ;
        }
        // Comes after the deletes because it overwrites the pointers without freeing anything.
        free_request_record(r);
    }
    for (auto& r : response_mon_DB) {
        if (!r.done && r.own_queues)
            delete r.dataQ;
        free_response_record(r);
        // free_response_record leaves these two fields alone, so a fresh iteration has to clear
        // them itself.
        r.from = 0;
        r.dataUnits = 0;
    }
    for (uint32_t t = 0; t < no_of_threads; ++t) {
        req_rx_stall[t] = false;
        resp_rx_stall[t] = false;
        pending_reads[t].clear();
    }
    for (io_message_type* m : requestQ)
        delete_io_request(m);
    requestQ.clear();
    for (io_message_type* m : responseQ)
        delete_io_request(m);
    responseQ.clear();
    // The request in the device has already left requestQ, so the loop above missed it; its queues
    // are reachable only through these two pointers.
    if (req_in_device) {
        delete req_dev_addrQ;
        delete req_dev_dataQ;
    }
    if (resp_in_device)
        delete resp_dev_dataQ;
    req_in_device = false;
    resp_in_device = false;
    req_dev_addrQ = nullptr;
    req_dev_dataQ = nullptr;
    resp_dev_dataQ = nullptr;
    // With both flags down, monitor_pass reports nothing to do until a new notice or a RESUME
    // wakes a monitor.
    req_mon_awake = false;
    resp_mon_awake = false;
}

// Deletes nothing: the caller frees owned queues first. A zero counter together with a null addrQ
// is also how request_monitor recognises a transfer not yet sent, so both must be reset here.
void SoC_comm_inter_adapt::free_request_record(request_mon_DB_type& r)
{
    r.done = true;
    r.singleReq = false;
    r.counter = 0;
    r.dataUnits = 0;
    r.addrQ = nullptr;
    r.dataQ = nullptr;
    r.ioDev_addrQ = nullptr;
    r.ioDev_dataQ = nullptr;
    r.own_queues = false;
}

// Keeps `from` and `dataUnits`, which the caller sets afterwards, either to zero or to the next
// waiting read.
void SoC_comm_inter_adapt::free_response_record(response_mon_DB_type& r)
{
    r.done = true;
    r.counter = 0;
    r.dataQ = nullptr;
    r.ioDev_dataQ = nullptr;
    r.own_queues = false;
}

// Ends the run instead of reporting back, so callers may index the per-thread tables right after
// it.
void SoC_comm_inter_adapt::check_thread(uint32_t t, const char* where)
{
    if (t < no_of_threads)
        return;
    std::cout << "\n*** Error in SoC_comm_inter_adapt::" << where << "()@nodeID" << nodeID << " : "
              << " Thread ID (" << t << ") out of range. Valid range is 0.." << (no_of_threads - 1)
              << ".\n";
    vesk_error_exit();
}

void SoC_comm_inter_adapt::push_node_address(uint32_t id, uint32_t addr_lo, uint32_t addr_hi)
{
    if (id >= MAX_NODES) {
        std::cout << "\n*** Error in SoC_comm_inter_adapt::push_node_address()@nodeID" << nodeID
                  << " : " << " Node ID (" << id << ") out of range. Valid range is 0.."
                  << (MAX_NODES - 1) << ".\n";
        vesk_error_exit();
    }
    node_address_matrix[id][0] = addr_lo;
    node_address_matrix[id][1] = addr_hi;
}

// The lowest node number wins if ranges overlap. With node 0 at 0x000..0x0FF and node 1 at
// 0x100..0x1FF, address 0x100 gives 1. An address in no range ends the run, so callers need not
// test the result.
uint32_t SoC_comm_inter_adapt::get_target_nodeID(uint32_t addr)
{
    for (uint32_t n = 0; n < MAX_NODES; ++n)
        if (node_address_matrix[n][0] <= addr && addr <= node_address_matrix[n][1])
            return n;
    std::cout << "\n*** Error in SoC_comm_inter_adapt::get_target_nodeID()@nodeID" << nodeID
              << " : " << " Address 0x" << std::hex << addr << std::dec << " does not exists in"
              << " node_address_matrix. Has it been initialized?\n";
    vesk_error_exit();
}

// Tells the device that the thread can take its next transfer. The device may react inside this
// call by sending a new notice to io_command, so the thread's record must be free beforehand.
void SoC_comm_inter_adapt::set_IOdevice_flag(uint32_t type, uint32_t threadID)
{
    if (iodev == nullptr) {
        std::cout << "\n*** Error in SoC_comm_inter_adapt::send_io_request_message()@" << name()
                  << ":" << " iodev is a NULL pointer (IO device module not connected)."
                  << std::endl;
        vesk_error_exit();
    }
    io_message_type* m = new io_message_type{SET_FLAG, type, false, threadID, 0, nullptr,
                                             nullptr, nullptr};
    iodev->io_command(m);
}

void SoC_comm_inter_adapt::prepare_io_request_message(noc_message_type* msg)
{
    // The queues are handed on by pointer, so words the sender adds later still reach the device.
    // The values follow the field order of io_message_type, data queue before address queue.
    requestQ.push_back(new io_message_type{RUN, msg->type, false, msg->threadID, msg->dataUnits,
                                           msg->dataQ, msg->addrQ, nullptr});
}

void SoC_comm_inter_adapt::prepare_io_response_message(noc_message_type* msg)
{
    responseQ.push_back(new io_message_type{RUN, msg->type, false, msg->threadID, msg->dataUnits,
                                            msg->dataQ, msg->addrQ, nullptr});
}

void SoC_comm_inter_adapt::start_request_mon()
{
    if (req_mon_awake)
        return;    // polling: its next pass sees the record anyway
    req_mon_awake = true;
    // monitor_pass compares this time with the current one, so that a new record is first served
    // at a later time than its notice.
    req_mon_wake_time = sc_time_stamp();
    if (monitor_wake != nullptr)
        monitor_wake->notify(SC_ZERO_TIME);
}

// Both monitors share one wake event. Two zero-time notifications in the same delta cycle merge
// into one, which is enough because monitor_pass looks at each monitor's own flag.
void SoC_comm_inter_adapt::start_response_mon()
{
    if (resp_mon_awake)
        return;
    resp_mon_awake = true;
    resp_mon_wake_time = sc_time_stamp();
    if (monitor_wake != nullptr)
        monitor_wake->notify(SC_ZERO_TIME);
}

// Device notices. The device sends a ready notice only once the first address
// (and for write or response data the first word) is in the queues it names.
void SoC_comm_inter_adapt::io_command(io_message_type* msg)
{
    const uint32_t comm_ = msg->comm;
    const uint32_t type_ = msg->type;
    const bool single = msg->singleReq;
    const uint32_t t = msg->threadID;
    const uint32_t units = msg->dataUnits;
    word_queue_type* dq = msg->dataQ;
    word_queue_type* aq = msg->addrQ;

    if (comm_ == READY) {
        if (alloc == nullptr) {
            std::cout << "\n*** Error in SoC_comm_inter_adapt::io_command()@" << name() << ":"
                      << " alloc is a NULL pointer (allocator not connected)." << std::endl;
            vesk_error_exit();
        }
        // In a READY notice RESPONSE announces a read request, stored below as READ; the data
        // answering another node's read comes as READ_DATA_READY.
        if (type_ == WRITE_DATA_READY || type_ == RESPONSE) {
            check_thread(t, "io_command");
            request_mon_DB_type& r = request_mon_DB[t];
            // A record holds one transfer, so the device has to wait for the SET_FLAG of the
            // previous one before it announces another on the same thread.
            if (!r.done) {
                std::cout << "\n*** Error in SoC_comm_inter_adapt::rx_io_message()@nodeID" << nodeID
                          << " : " << " Received a request message notification from the IO device"
                          << " while already processing a request on this thread.\n";
                if (type_ == WRITE_DATA_READY)
                    std::cout << r.counter;
                vesk_error_exit();
            }
            r.done = false;
            r.singleReq = type_ == RESPONSE ? single : false;
            r.type = type_ == RESPONSE ? READ : WRITE;
            r.dataUnits = units;
            r.counter = 0;
            // These are the device's queues, which it fills and the monitor drains. The record's
            // own addrQ is still null, which marks the transfer as not yet sent.
            r.ioDev_addrQ = aq;
            r.ioDev_dataQ = type_ == RESPONSE ? nullptr : dq;
            r.own_queues = false;
            start_request_mon();
        } else if (type_ == READ_DATA_READY) {
            check_thread(t, "io_command");
            response_mon_DB_type& r = response_mon_DB[t];
            if (!r.done) {
                std::cout << "\n*** Error in SoC_comm_inter_adapt::rx_io_message()@nodeID" << nodeID
                          << " : " << " Received a response message notification from the IO device"
                          << " while already processing a request on this thread.\n";
                vesk_error_exit();
            }
            // The data answers the thread's oldest waiting read. If node 3 asked for 8 words and
            // then node 5 for 4, this notice takes 3 and 8 and leaves node 5 for the next one.
            // With no read waiting, the values already in the record stand.
            if (!pending_reads[t].empty()) {
                r.from = pending_reads[t].front().first;
                r.dataUnits = pending_reads[t].front().second;
                pending_reads[t].pop_front();
            }
            r.done = false;
            r.counter = 0;
            r.ioDev_dataQ = dq;
            r.own_queues = false;
            start_response_mon();
        } else {
            std::cout << "\n*** Error in SoC_comm_inter_adapt::rx_io_message()@nodeID" << nodeID
                      << " : " << " Unknown type received for READY(" << type_ << ")\n";
            vesk_error_exit();
        }
        delete msg;
        return;
    }
    if (comm_ == FINISHED) {
        // The device was the last user of the transfer's queues.
        if (type_ == WRITE || type_ == READ) {
            // The tracking pointers are cleared because the queues are deleted below; initialize()
            // or the destructor would otherwise delete them again.
            req_in_device = false;
            req_dev_addrQ = nullptr;
            req_dev_dataQ = nullptr;
            request_done.notify();
        } else if (type_ == RESPONSE) {
            resp_in_device = false;
            resp_dev_dataQ = nullptr;
            response_done.notify();
        } else {
            std::cout << "\n*** Error in SoC_comm_inter_adapt::rx_io_message()@nodeID" << nodeID
                      << " : " << " Unknown type received for FINISHED(" << type_ << ")\n";
            vesk_error_exit();
        }
        // The queues are taken from the notice, so the device must name the ones it was given. A
        // null queue, such as the addresses of a response, does no harm.
        delete dq;
        delete aq;
        delete msg;
        return;
    }
    std::cout << "\n*** Error in SoC_comm_inter_adapt::rx_io_message()@nodeID" << nodeID << " : "
              << " Unknown command received (" << comm_ << ")\n";
    vesk_error_exit();
}

void SoC_comm_inter_adapt::command(noc_message_type* msg)
{
    if (msg->to != nodeID) {
        std::cout << "\n*** Error in SoC_comm_inter_adapt::command()@" << name() << ":"
                  << " Incorrect targe IO adaptor for message." << " Target node id: " << msg->to
                  << " Received by node id: " << nodeID << std::endl;
        vesk_error_exit();
    }
    const uint32_t t = msg->threadID;
    switch (msg->comm) {
    case PAUSE:
        check_thread(t, "command");
        // A stall holds back only the feeding of further words. The monitors test for a new or a
        // completed transfer first, so neither its start nor its completion waits for RESUME.
        if (msg->type == WRITE || msg->type == READ)
            req_rx_stall[t] = true;
        else
            resp_rx_stall[t] = true;
        delete msg;
        return;
    case RESUME:
        check_thread(t, "command");
        if (msg->type == WRITE || msg->type == READ) {
            req_rx_stall[t] = false;
            // A stalled thread does not keep its monitor polling, so the monitor may have gone to
            // sleep during the pause and has to be woken here. If there is nothing to move, it
            // sleeps again after one pass.
            start_request_mon();
        } else {
            resp_rx_stall[t] = false;
            start_response_mon();
        }
        delete msg;
        return;
    case RUN:
        if (msg->type == READ) {
            check_thread(t, "command");
            if (!request_mon_DB[t].done) {
                std::cout << "\n*** Error in SoC_comm_inter_adapt::rx_noc_message()@nodeID" << nodeID
                          << " : "
                          << " Received a read request message notification from the IO device"
                          << " while already processing a request on this thread.\n";
                vesk_error_exit();
            }
            // Remembers who is to get the data, since the later READ_DATA_READY notice is matched
            // to its read by order alone.
            pending_reads[t].emplace_back(msg->from, msg->dataUnits);
            // Size 1 means that this read is the oldest one waiting, so a free record may show it
            // already. A later read must not replace it.
            if (response_mon_DB[t].done && pending_reads[t].size() == 1) {
                response_mon_DB[t].from = msg->from;
                response_mon_DB[t].dataUnits = msg->dataUnits;
            }
            prepare_io_request_message(msg);
            // If the device is busy, the method returns without effect and the request stays in
            // requestQ until request_done triggers it again.
            request_start.notify();
        } else if (msg->type == WRITE) {
            prepare_io_request_message(msg);
            request_start.notify();
        } else if (msg->type == RESPONSE) {
            prepare_io_response_message(msg);
            response_start.notify();
        } else {
            std::cout << "\n*** Error in SoC_comm_inter_adapt::rx_noc_message()@nodeID" << nodeID
                      << " : " << " Unknown type received for RUN (" << msg->type << ")\n";
            vesk_error_exit();
        }
        delete msg;    // the copy; its queues live on in the I/O request
        return;
    default:
        std::cout << "\n*** Error in void SoC_comm_inter_adapt::rx_noc_message()@nodeID" << nodeID
                  << " : " << " Received unknown comm-type (" << msg->comm << ")"
                  << " Expected RUN.\n";
        vesk_error_exit();
    }
}

// One request at a time in the device's master: the next goes when the device
// reports the previous one finished (never from inside that notice).
void SoC_comm_inter_adapt::send_io_request_message()
{
    if (req_in_device || requestQ.empty())
        return;
    if (iodev == nullptr) {
        std::cout << "\n*** Error in SoC_comm_inter_adapt::send_io_request_message()@" << name()
                  << ":" << " iodev is a NULL pointer (IO device module not connected)."
                  << std::endl;
        vesk_error_exit();
    }
    io_message_type* m = requestQ.front();
    requestQ.pop_front();
    // State is set before the call: should the device report FINISHED from within it, the flag
    // cleared there must not be raised again afterwards. The queue pointers are saved now because
    // the message belongs to the device once it is handed over.
    req_in_device = true;
    req_dev_addrQ = m->addrQ;
    req_dev_dataQ = m->dataQ;
    iodev->io_command(m);
}

void SoC_comm_inter_adapt::send_io_response_message()
{
    // Responses have their own flag and queue, so one request and one response can be in the
    // device at the same time.
    if (resp_in_device || responseQ.empty())
        return;
    if (iodev == nullptr) {
        std::cout << "\n*** Error in SoC_comm_inter_adapt::send_io_response_message()@" << name()
                  << ":" << " iodev is a NULL pointer (IO device module not connected)."
                  << std::endl;
        vesk_error_exit();
    }
    io_message_type* m = responseQ.front();
    responseQ.pop_front();
    resp_in_device = true;
    resp_dev_dataQ = m->dataQ;
    iodev->io_command(m);
}

// Returns whether another pass is needed. A monitor woken at 10 ns is skipped by a pass at 10 ns
// but stays awake, so the result is true and a pass at 20 ns serves it. The same holds for a
// monitor woken by the other one during this pass.
bool SoC_comm_inter_adapt::monitor_pass()
{
    const sc_time now = sc_time_stamp();
    // The flag drops only after the pass, so a request notice arriving during it finds the monitor
    // awake and sends no wake-up. request_monitor must therefore report such a refilled record
    // itself.
    if (req_mon_awake && req_mon_wake_time < now && !request_monitor())
        req_mon_awake = false;
    if (resp_mon_awake && resp_mon_wake_time < now && !response_monitor())
        resp_mon_awake = false;
    return req_mon_awake || resp_mon_awake;
}

// One pass of the request monitor over the node's threads. Per thread and
// edge at most one address and one data word move; the transfer completes at
// the source one edge after its last address moved.
bool SoC_comm_inter_adapt::request_monitor()
{
    bool active = false;
    for (uint32_t t = 0; t < no_of_threads; ++t) {
        request_mon_DB_type& r = request_mon_DB[t];
        if (r.done)
            continue;
        // Both conditions hold only before the message is sent: afterwards addrQ points to the
        // message's queue.
        if (r.counter == 0 && r.addrQ == nullptr) {
            // A new transfer: its first address (and word) must be there.
            if (r.ioDev_addrQ->empty() || (r.type == WRITE && r.ioDev_dataQ->empty())) {
                active = true;
                continue;
            }
            noc_message_type* m = new noc_message_type{};
            m->comm = READY;
            m->from = nodeID;
            // The first address alone picks the target for the whole transfer, and it must be read
            // before the pop below.
            m->to = get_target_nodeID(r.ioDev_addrQ->front());
            m->now = nodeID;
            m->type = r.type;
            m->threadID = t;
            m->singleReq = r.singleReq;
            m->dataUnits = r.dataUnits;
            m->CSL = 0;
            m->dataQ = nullptr;
            if (r.type == WRITE) {
                m->dataQ = new word_queue_type;
                m->dataQ->push_back(r.ioDev_dataQ->front());
                r.ioDev_dataQ->pop_front();
            }
            m->addrQ = new word_queue_type;
            if (!r.singleReq) {
                m->addrQ->push_back(r.ioDev_addrQ->front());
                r.ioDev_addrQ->pop_front();
                r.counter = 1;
            } else {
                // A single request hands over all its addresses at once. With 8 data units, 8
                // addresses must be waiting; 7 end the run. On a match the counter is already
                // full, so the next pass completes the transfer.
                r.counter += uint32_t(r.ioDev_addrQ->size());
                m->addrQ->append(*r.ioDev_addrQ);
                r.ioDev_addrQ->clear();
                if (r.counter != r.dataUnits) {
                    std::cout << "\n*** Error in SoC_comm_inter_adapt::request_monitor():"
                              << " A single request has been received on thread#" << t
                              << " but the address sequence length does not match the"
                              << " burst length. This intermediate adapter requres the"
                              << " IO device to pre-decode an address sequence for"
                              << " a single request." << std::endl
                              << " Burstlength: " << r.dataUnits
                              << " Address sequence length:" << r.counter << std::endl;
                    vesk_error_exit();
                }
            }
            // Saved before the call because the allocator takes over the message and may delete it
            // at once, as the mesh does when source and target are the same node. The record still
            // needs the queues to add the remaining words, so `m` must not be used after the call.
            r.addrQ = m->addrQ;
            r.dataQ = m->dataQ;
            // Addressed to this node: the allocator drops it undelivered, so
            // the queues stay this record's to free.
            r.own_queues = m->to == nodeID;
            alloc->comm_allocate(m);
            active = true;
        } else if (r.counter >= r.dataUnits) {
            // Progress is counted in addresses, for writes too. With 4 data units and no stall or
            // gap, the first pass sends one, the next three bring the counter to 4, and the fifth
            // ends up here.
            const uint32_t flag = r.type == READ ? NEXT_READ_REQUEST : NEXT_WRITE_DATA;
            if (r.own_queues) {
                delete r.addrQ;
                delete r.dataQ;
            }
            // Freed before the flag is sent, because the device's answer may fill this very
            // record. In the other order io_command would find it busy and end the run.
            free_request_record(r);
            set_IOdevice_flag(flag, t);
            // The device may answer at once with a pending notice, refilling
            // the record while this monitor polls: keep polling for it.
            if (!r.done)
                active = true;
        } else if (!req_rx_stall[t]) {
            if (r.type == WRITE && !r.ioDev_dataQ->empty()) {
                // This is the queue the message was sent with, so the word joins a transfer
                // already under way.
                r.dataQ->push_back(r.ioDev_dataQ->front());
                r.ioDev_dataQ->pop_front();
            }
            if (!r.ioDev_addrQ->empty()) {
                r.addrQ->push_back(r.ioDev_addrQ->front());
                r.ioDev_addrQ->pop_front();
                ++r.counter;
            }
            // Set even when nothing moved: the device may supply the next word later without a
            // further notice, so polling must go on.
            active = true;
        }
    }
    return active;
}

// One pass of the response monitor: the same for read responses, which carry
// no addresses.
bool SoC_comm_inter_adapt::response_monitor()
{
    bool active = false;
    for (uint32_t t = 0; t < no_of_threads; ++t) {
        response_mon_DB_type& r = response_mon_DB[t];
        if (r.done)
            continue;
        // Without addresses, the null dataQ marks a response not yet sent.
        if (r.counter == 0 && r.dataQ == nullptr) {
            if (r.ioDev_dataQ->empty()) {
                active = true;
                continue;
            }
            noc_message_type* m = new noc_message_type{};
            m->comm = READY;
            m->from = nodeID;
            // The target is the node that asked, taken from the waiting read; no address is looked
            // up.
            m->to = r.from;
            m->now = nodeID;
            m->type = RESPONSE;
            m->threadID = t;
            m->singleReq = false;
            m->dataUnits = r.dataUnits;
            m->CSL = 0;
            m->addrQ = nullptr;
            m->dataQ = new word_queue_type;
            m->dataQ->push_back(r.ioDev_dataQ->front());
            r.ioDev_dataQ->pop_front();
            r.counter = 1;
            r.dataQ = m->dataQ;
            r.own_queues = m->to == nodeID;
            alloc->comm_allocate(m);
            active = true;
        } else if (r.counter >= r.dataUnits) {
            if (r.own_queues)
                delete r.dataQ;
            free_response_record(r);
            // a free record shows the next read still waiting for its data
            r.from = pending_reads[t].empty() ? 0 : pending_reads[t].front().first;
            r.dataUnits = pending_reads[t].empty() ? 0 : pending_reads[t].front().second;
            // Comes last because the device may answer inside the call with the next
            // READ_DATA_READY. io_command then sets `from` and `dataUnits`, which the two lines
            // above would overwrite if they ran later.
            set_IOdevice_flag(NEXT_READ_DATA, t);
            if (!r.done)
                active = true;
        } else if (!resp_rx_stall[t]) {
            // The counter follows data words here, so a gap in the device's data delays completion
            // by as many passes.
            if (!r.ioDev_dataQ->empty()) {
                r.dataQ->push_back(r.ioDev_dataQ->front());
                r.ioDev_dataQ->pop_front();
                ++r.counter;
            }
            active = true;
        }
    }
    return active;
}
