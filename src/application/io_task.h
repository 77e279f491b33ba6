// The I/O task of a processing element: the element's I/O driver and, at the
// same time, a task of its RTOS (pincode 0xFFFFFFFF, scheduled at priority 1).
// It sends a finished task's outgoing transfers to the element's I/O device,
// answers read requests, and fetches and checks incoming data word by word.
//
// Ownership: every scheduler command addressed to the I/O task is deleted by
// it when the work the command started ends (a PAUSE at once). Requests and
// responses it prepares own their queues until the device returns them as
// FINISHED; then the I/O task frees them. The device's ready notices point to
// the device's own queues, which the I/O task empties in place, never frees.
//
// Timing: the fetches and the response read the device's queues one clock
// edge at a time. Each clock-edge step samples one delta cycle after the edge,
// once every process triggered by the edge itself (the OCP engines filling
// the queues, the tasks that may pause the I/O task) has run, so that what a
// step sees never depends on the kernel's order of processes within the edge.
#pragma once

#include <deque>
#include <vector>

#include <systemc>

#include "base_cl/abs_iodrv.h"
#include "rtos/rtos_types.h"

class abs_synch;
class monitor;
class performance_monitor;

// This element's outstanding read of one OCP thread.
struct respDataQ_DB_type {
    uint32_t chk;              // value every response word must equal; 0xFFFFFFFF: none seen yet
    uint32_t respDataCounter;  // response words still expected
    word_queue_type* respDataQ; // the master's response queue of the thread (not owned)
};

// The incoming write transfer of one OCP thread.
struct writeDataQ_DB_type {
    uint32_t chk;              // package ID of the last word read; 0xFFFFFFFF: none yet
    uint32_t writeDataCounter; // words of the transfer still to read
    word_queue_type* dataQ;    // the slave's write-data queue of the thread (not owned)
    word_queue_type* addrQ;    // the slave's write-address queue of the thread (not owned)
};

// The incoming read request of one OCP thread.
struct readRequestQ_DB_type {
    uint32_t requestCounter;   // response words still to produce
    word_queue_type* addrQ;    // the slave's read-address queue of the thread (not owned)
};

class io_task : public abs_iodrv {
public:
    monitor* mon;                          // the element's RTOS trace monitor, or none
    performance_monitor* performance_mon;  // the performance monitor, or none
    abs_synch* synch;                      // the element's synchronizer
    std::deque<io_message_type*> requestQ; // prepared requests not yet handed to the device (owned)
    std::vector<respDataQ_DB_type> respDataQ_DB;       // per OCP thread
    std::vector<writeDataQ_DB_type> writeDataQ_DB;     // per OCP thread
    std::vector<readRequestQ_DB_type> readRequestQ_DB; // per OCP thread
    message_type* pe_msg;                  // the current scheduler command, or none (owned)
    sc_core::sc_event request_start;       // RUN START_REQUEST: requests prepared
    sc_core::sc_event request_done;        // FINISHED of a write or read
    sc_core::sc_event response_start;      // RUN START_RESPONSE
    sc_core::sc_event response_done;       // FINISHED of a response
    sc_core::sc_event fetch_response_data_start; // RUN or RESUME READ_DATA_READY
    sc_core::sc_event fetch_write_data_start;    // RUN or RESUME WRITE_DATA_READY
    sc_core::sc_event send_finish;         // a piece of work has ended
    unsigned pe;                           // the element's number
    unsigned taskID;                       // the I/O task's pincode, 0xFFFFFFFF
    unsigned no_of_threads;                // number of OCP-thread records
    bool fetch_response_data_preempt;      // the response-data fetch is paused
    bool fetch_write_data_preempt;         // the write-data fetch is paused

    SC_HAS_PROCESS(io_task);
    io_task(sc_core::sc_module_name name, unsigned pe_, unsigned taskID_, unsigned no_of_threads_,
            monitor* mon_, performance_monitor* performance_mon_);
    ~io_task() override;
    io_task(const io_task&) = delete;
    io_task& operator=(const io_task&) = delete;

    // Start of a new iteration: waiting and in-flight requests are freed with
    // their queues, every thread record is idle again, and a sending thread
    // that waited for an in-flight transfer goes back to waiting for work.
    void initialize() override;
    // A scheduler command (routed here for pincode 0xFFFFFFFF); ownership passes.
    void command(message_type* msg) override;
    using abs_iodrv::command;
    // A READY or FINISHED notice of the device; ownership passes.
    void io_command(io_message_type* msg) override;

    void connect_synch(abs_synch* s) { synch = s; }

    // The receive address of a transfer from task prec of application app to
    // task succ on the element whose lower address is lower. 64 bits wide, so
    // that an address past 0xFFFFFFFF is seen as out of range.
    static uint64_t encode_address(uint32_t lower, uint32_t app, uint32_t succ, uint32_t prec)
    {
        return uint64_t(lower) + uint64_t(app) * 0x10000u + uint64_t(succ) * 0x100u + prec;
    }
    // Pincodes of the sending and the receiving task named by a receive address.
    static uint32_t sending_pincode(uint32_t address)
    {
        return make_pincode(address & 0xFFu, (address >> 16) & 0xFu);
    }
    static uint32_t receiving_pincode(uint32_t address)
    {
        return make_pincode((address >> 8) & 0xFFu, (address >> 16) & 0xFu);
    }

private:
    // Processes; each waits at once for its start event.
    void start_request_tx();       // hands the prepared requests to the device, one at a time
    void start_response_tx();      // answers a read request (rising edge while words come)
    void fetch_write_data();       // reads and checks write data (one word per rising edge)
    void fetch_response_data();    // reads and checks response data (one word per rising edge)
    void send_finish_indication(); // reports "IO task finished"

    void prepare_request();
    void send_IOdevice_request_indication(uint32_t type, uint32_t threadID, const char* text);
    void send_ext_finish_indication(uint32_t int_taskID, uint32_t ext_taskID);
    void set_IOdevice_flag(uint32_t type, uint32_t threadID);
    void check_thread(uint32_t threadID, const char* where) const;
    // Deletes a command that a process kept; the current command too when it is that one.
    void end_command(message_type* cmd);
    // From the thread of clock_edge_waits slot `edge`: waits for the next
    // rising edge and the delta cycle after it.
    static void wait_edge(unsigned edge);
    // One of the two fetches: write data from the slave or response data
    // from the master.
    struct fetch_state {
        fetch_state(bool write_, bool* preempt_, sc_core::sc_event* start_, uint32_t next_flag_,
                    const char* where_)
            : write(write_), type(write_ ? WRITE_DATA_READY : READ_DATA_READY), preempt(preempt_),
              start(start_), next_flag(next_flag_), where(where_)
        {
        }
        bool write;                  // the write-data fetch
        uint32_t type;               // its work type
        bool* preempt;               // its pause flag
        sc_core::sc_event* start;    // its start event
        uint32_t next_flag;          // its SET_FLAG type
        const char* where;           // its name in error texts
        unsigned edge = 0;           // its clock_edge_waits slot
        // A RUN or RESUME the fetch has not taken yet (owned).
        message_type* cmd = nullptr;
        // The command of the run under way, from the run taking it until the
        // run stops (at a PAUSE it has seen) or ends (owned).
        message_type* run = nullptr;
        // The run under way stops at its next sample: cmd, of another
        // thread, has the processor.
        bool give_way = false;
        // Per thread: pieces that ended their work while paused and owe
        // their finish to their RESUME.
        std::vector<unsigned> owed;
    };
    void fetch(fetch_state& f);
    // The fetch of work type 4 or 5.
    fetch_state& fetch_of(uint32_t type)
    {
        return type == READ_DATA_READY ? response_fetch : write_fetch;
    }
    // A RUN or RESUME of a fetch.
    void fetch_command(fetch_state& f, message_type* msg);
    // Waits for a fetch's command (unless it is there) and the edge after it;
    // the command is the run's from then on. nullptr when an initialize came
    // meanwhile.
    message_type* take_fetch_command(fetch_state& f);
    bool has_word(const fetch_state& f, uint32_t t) const;
    bool fetch_word(const fetch_state& f, uint32_t t, uint32_t& int_task, uint32_t& ext_task);
    // A piece of work: its work type and OCP thread.
    struct piece_type {
        uint32_t type;
        uint32_t threadID;
    };
    // One more "IO task finished" to send, for a piece of that type and thread.
    void finish(uint32_t type, uint32_t threadID);

    // Commands kept for the processes they start, from the command's arrival
    // until the process ends the work; a process finding its command already
    // there does not wait for its start event.
    message_type* response_cmd;
    fetch_state write_fetch;
    fetch_state response_fetch;
    // Queues of the request and of the response the device holds now (owned).
    word_queue_type* tx_dataQ;
    word_queue_type* tx_addrQ;
    word_queue_type* resp_dataQ;
    // A RUN START_REQUEST whose requests the sending process has not taken
    // yet, and its OCP thread.
    bool request_pending;
    uint32_t request_thread;
    // Finishes not yet sent by send_finish_indication, in order.
    std::vector<piece_type> finishes_due;
    // Counts re-initialisations; a process whose work began under an older
    // count abandons it.
    unsigned generation;
    unsigned edge_response_tx;      // clock_edge_waits slot of start_response_tx
};
