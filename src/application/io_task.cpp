#include "application/io_task.h"

#include <iomanip>
#include <iostream>

#include "base_cl/abs_iodev.h"
#include "base_cl/abs_synch.h"
#include "extension/clock_edge_waits.h"
#include "extension/performance_monitor.h"
#include "rtos/monitor.h"
#include "rtos/vesk_exit.h"

using namespace sc_core;

namespace {

// Marks a record that has not yet taken its first word, so the first word is checked by its own
// rule or simply becomes the reference.
constexpr uint32_t NO_CHECK = 0xFFFFFFFFu;

// I/O-task states reported to the performance monitor.
enum : unsigned { IO_IDLE = 0, IO_RESPONSE_TX = 3 };

// For messages whose queues belong to them: requests never sent, and messages the device returns
// as FINISHED. A READ request has no dataQ, and deleting a null pointer does nothing.
void delete_request(io_message_type* m)
{
    delete m->dataQ;
    delete m->addrQ;
    delete m;
}

} // namespace

io_task::io_task(sc_module_name name, unsigned pe_, unsigned taskID_, unsigned no_of_threads_,
                 monitor* mon_, performance_monitor* performance_mon_)
    : abs_iodrv(name), mon(mon_), performance_mon(performance_mon_), synch(nullptr),
      respDataQ_DB(no_of_threads_, respDataQ_DB_type{0, 0, nullptr}),
      writeDataQ_DB(no_of_threads_, writeDataQ_DB_type{0, 0, nullptr, nullptr}),
      readRequestQ_DB(no_of_threads_, readRequestQ_DB_type{0, nullptr}), pe_msg(nullptr),
      pe(pe_), taskID(taskID_), no_of_threads(no_of_threads_),
      fetch_response_data_preempt(false), fetch_write_data_preempt(false),
      response_cmd(nullptr),
      write_fetch(true, &fetch_write_data_preempt, &fetch_write_data_start, NEXT_WRITE_DATA,
                  "fetch_write_data()"),
      response_fetch(false, &fetch_response_data_preempt, &fetch_response_data_start,
                     NEXT_READ_DATA, "fetch_response_data()"),
      tx_dataQ(nullptr), tx_addrQ(nullptr), resp_dataQ(nullptr), request_pending(false),
      request_thread(0), generation(0)
{
    write_fetch.owed.assign(no_of_threads, 0);
    response_fetch.owed.assign(no_of_threads, 0);
    finishes_due.reserve(4);
    SC_THREAD(start_request_tx);
    SC_THREAD(send_finish_indication);
    // rising edges come through clock_edge_waits (wait_edge()), in this order
    SC_THREAD(start_response_tx);
    edge_response_tx = clock_edge_waits::instance().add(clock);
    SC_THREAD(fetch_response_data);
    response_fetch.edge = clock_edge_waits::instance().add(clock);
    SC_THREAD(fetch_write_data);
    write_fetch.edge = clock_edge_waits::instance().add(clock);
}

io_task::~io_task()
{
    for (io_message_type* m : requestQ)
        delete_request(m);
    delete pe_msg;
    if (response_cmd != pe_msg)
        delete response_cmd;
    for (fetch_state* f : {&write_fetch, &response_fetch}) {
        if (f->cmd != pe_msg)
            delete f->cmd;
        if (f->run != pe_msg)
            delete f->run;
    }
    // queues of a request or response still with the device (it frees only the message)
    delete tx_dataQ;
    delete tx_addrQ;
    delete resp_dataQ;
}

void io_task::initialize()
{
    for (io_message_type* m : requestQ)
        delete_request(m);
    requestQ.clear();

    // A request or response still held by the device is dropped by the
    // device's own initialize, which follows; its queues are ours to free,
    // and the thread that waits for its FINISHED must go back to waiting.
    if (tx_dataQ || tx_addrQ) {
        delete tx_dataQ;
        delete tx_addrQ;
        tx_dataQ = tx_addrQ = nullptr;
        request_done.notify(SC_ZERO_TIME);
    }
    if (resp_dataQ) {
        delete resp_dataQ;
        resp_dataQ = nullptr;
        response_done.notify(SC_ZERO_TIME);
    }
    ++generation;
    // The schedulers forget their paused pieces, and a command that a fetch
    // has not taken yet belongs to the iteration that ends; so does a run
    // still under way, which no command of the next iteration may join.
    for (fetch_state* f : {&write_fetch, &response_fetch}) {
        f->owed.assign(no_of_threads, 0);
        *f->preempt = false;
        f->give_way = false;
        if (f->cmd) {
            end_command(f->cmd);
            f->cmd = nullptr;
        }
    }
    finishes_due.clear();

    for (unsigned t = 0; t < no_of_threads; ++t) {
        respDataQ_DB[t] = respDataQ_DB_type{0, 0, nullptr};
        writeDataQ_DB[t].chk = 0;
        writeDataQ_DB[t].writeDataCounter = 0;
        readRequestQ_DB[t] = readRequestQ_DB_type{0, nullptr};
    }
}

// Guards the indexing of the three record vectors, which is itself unchecked. With 4 records,
// threads 0 to 3 pass and 4 is an error.
void io_task::check_thread(uint32_t threadID, const char* where) const
{
    if (threadID >= no_of_threads) {
        std::cout << "\n*** Error in io_task::" << where << " in pe#" << pe << ":"
                  << " The OCP thread (application index) " << threadID
                  << " is out of range; the I/O task keeps " << no_of_threads
                  << " thread records." << std::endl;
        vesk_error_exit();
    }
}

// By the time a run ends, pe_msg may already point to a newer command. It is cleared only if it
// still names the one being deleted, so the newer one is not lost.
void io_task::end_command(message_type* cmd)
{
    if (pe_msg == cmd)
        pe_msg = nullptr;
    delete cmd;
}

// An initialize can run while the caller is suspended here, so callers compare generation before
// they touch any queue again.
void io_task::wait_edge(unsigned edge)
{
    clock_edge_waits::instance().wait(edge);   // rising clock edge
    sc_core::wait(SC_ZERO_TIME);   // after everything the edge itself triggered
}

// ---------------------------------------------------------------------------
// Scheduler commands

void io_task::command(message_type* msg)
{
    if (mon)
        mon->mon_scheduler(msg);
    if (msg->tnum != taskID || msg->messageID != SCHEDULER_COMMAND) {
        delete msg;
        return;
    }
    pe_msg = msg;
    const uint32_t type = msg->type;

    switch (msg->comm) {
    case RUN:
    case RESUME:
        if (msg->comm == RUN && type == START_REQUEST) {
            check_thread(msg->threadID, "command()");
            request_thread = msg->threadID;
            prepare_request();
            request_pending = true;
            request_start.notify();
            return;
        }
        if (msg->comm == RUN && type == START_RESPONSE) {
            check_thread(msg->threadID, "command()");
            if (performance_mon) {
                performance_mon->iotask_state(IO_RESPONSE_TX, pe);
                performance_mon->pe_busy(pe);
            }
            response_cmd = msg;
            response_start.notify();
            return;
        }
        if (type == READ_DATA_READY || type == WRITE_DATA_READY) {
            check_thread(msg->threadID, "command()");
            if (performance_mon) {
                performance_mon->iotask_state(type, pe);
                performance_mon->pe_busy(pe);
            }
            fetch_command(fetch_of(type), msg);
            return;
        }
        std::cout << "\n*** Error in io_task::rx_scheduler_comm() in pe#" << pe << ":"
                  << (msg->comm == RUN ? " Unknown type received for RUN ("
                                       : " Unknown type received for RESUME (")
                  << type << ")\n";
        vesk_error_exit();
    case PAUSE:
        if (type == READ_DATA_READY || type == WRITE_DATA_READY) {
            if (performance_mon)
                performance_mon->iotask_state(IO_IDLE, pe);
            *fetch_of(type).preempt = true;
            delete msg;
            pe_msg = nullptr;
            return;
        }
        std::cout << "\n*** Error in io_task::rx_scheduler_comm() in pe#" << pe << ":"
                  << " Unknown type received for PAUSE (" << type << ")\n";
        vesk_error_exit();
    default:
        std::cout << "\n*** Error in io_task::rx_scheduler_comm() in pe#" << pe << ":"
                  << " Unknown command received (" << msg->comm << ")\n";
        vesk_error_exit();
    }
}

// One request per outgoing transfer of the finished task, in list order:
// a write carries the package IDs 0 .. n-1 and n copies of its receive
// address; a read carries n copies of the address and arms this thread's
// response record.
void io_task::prepare_request()
{
    message_type* cmd = pe_msg;
    const uint32_t t = cmd->threadID;
    const uint32_t prec = pincode_task(cmd->initiatorTaskID);
    const uint32_t app = pincode_app(cmd->initiatorTaskID);

    if (cmd->soc) {
        for (const soc_comm_nfo_type& s : *cmd->soc) {
            if (s.transfer_type != WRITE && s.transfer_type != READ) {
                std::cout << "\n**** ERROR in  io_task::prepare_request() :"
                          << " Unknown tranfer_type (" << s.transfer_type << ").\n";
                vesk_error_exit();
            }
            if (s.transfer_type == READ) {
                respDataQ_DB_type& r = respDataQ_DB[t];
                if (r.respDataCounter != 0) {
                    std::cout << "\n*** Error in io_task::prepare_rd_request() in pe#" << pe << ":"
                              << " A single request burst read has been issued to a thread, which"
                              << " is in the middle of an incomplete response phase."
                              << "\nThreadID: " << t
                              << ", No.of responses remaining: " << r.respDataCounter;
                    vesk_error_exit();
                }
                r = respDataQ_DB_type{NO_CHECK, s.transfer_size, nullptr};
            }
            const uint64_t address = encode_address(s.addrLO, app, s.taskID, prec);
            if (address > s.addrHI) {
                std::ios_base::fmtflags f = std::cout.flags();
                std::cout << "\n*** Error in io_task::prepare_request() :"
                          << " The encoded address (0x" << std::hex << address << ")"
                          << " exceeds the upper address range (0x" << s.addrHI << ")"
                          << " for the target PE." << std::dec << "\nDump:"
                          << "\nApplication ID     : " << app
                          << "\nPreceding task ID  : " << prec
                          << "\nSucceeding task ID : " << s.taskID << "\n";
                std::cout.flags(f);
                vesk_error_exit();
            }
            io_message_type* req = new io_message_type{};
            req->comm = RUN;
            req->type = s.transfer_type;
            req->threadID = t;
            req->dataUnits = s.transfer_size;
            req->addrQ = new word_queue_type(s.transfer_size, uint32_t(address));
            if (s.transfer_type == WRITE) {
                req->dataQ = new word_queue_type();
                req->dataQ->append(0, 1, s.transfer_size);
            }
            requestQ.push_back(req);
        }
    }
    delete cmd;
    pe_msg = nullptr;
}

// ---------------------------------------------------------------------------
// Device notices

void io_task::io_command(io_message_type* msg)
{
    const uint32_t t = msg->threadID;
    if (msg->comm == READY) {
        switch (msg->type) {
        case RESPONSE: {
            check_thread(t, "io_command()");
            readRequestQ_DB_type& r = readRequestQ_DB[t];
            // Only the first notice of a burst sets up the record. While the counter is nonzero,
            // later notices change nothing, and the response thread finds further addresses in the
            // queue it already knows.
            if (r.requestCounter == 0) {
                if (!msg->addrQ || msg->addrQ->empty()) {
                    std::cout << "\n*** Error in io_task::rx_io_comm() in pe#" << pe << ":"
                              << " A read request notice without a read address. ThreadID: " << t
                              << std::endl;
                    vesk_error_exit();
                }
                r.requestCounter = msg->dataUnits;
                r.addrQ = msg->addrQ;
                // The address is read but left in the queue. start_response_tx pops one address
                // per response word, so taking it here would leave that thread waiting for an
                // address that never comes.
                const uint32_t address = r.addrQ->front();
                send_ext_finish_indication(receiving_pincode(address), sending_pincode(address));
            }
            break;
        }
        case WRITE_DATA_READY: {
            check_thread(t, "io_command()");
            writeDataQ_DB_type& w = writeDataQ_DB[t];
            // A notice in the middle of a burst must not reset the check value or the count: after
            // IDs 0 to 4 the record still expects 5. The indication below is sent for every
            // notice, whether or not it starts a burst.
            if (w.writeDataCounter == 0) {
                w.chk = NO_CHECK;
                w.writeDataCounter = msg->dataUnits;
                w.dataQ = msg->dataQ;
                w.addrQ = msg->addrQ;
            }
            send_IOdevice_request_indication(WRITE_DATA_READY, t, msg->text);
            break;
        }
        case READ_DATA_READY:
            check_thread(t, "io_command()");
            // Only the queue is set here; the count and check value were armed by prepare_request
            // when the read was issued.
            respDataQ_DB[t].respDataQ = msg->dataQ;
            send_IOdevice_request_indication(READ_DATA_READY, t, msg->text);
            break;
        default:
            std::cout << "\n*** Error in io_task::rx_io_comm() in pe#" << pe << ":"
                      << " Unknown type received for READY(" << msg->type << ")\n";
            vesk_error_exit();
        }
        // Only the message is freed. Its queues remain in use through the pointers just stored in
        // the records.
        delete msg;
        return;
    }
    if (msg->comm == FINISHED) {
        switch (msg->type) {
        case WRITE:
        case READ:
            // delete_request below frees these queues, so the pointers must be forgotten first, or
            // initialize or the destructor would free them again. The comparison keeps a notice
            // for some other message from clearing the current pair.
            if (msg->dataQ == tx_dataQ && msg->addrQ == tx_addrQ)
                tx_dataQ = tx_addrQ = nullptr;
            request_done.notify();
            break;
        case RESPONSE:
            if (msg->dataQ == resp_dataQ)
                resp_dataQ = nullptr;
            response_done.notify();
            break;
        default:
            std::cout << "\n*** Error in io_task::rx_io_comm() in pe#" << pe << ":"
                      << " Unknown type received for FINISHED(" << msg->type << ")\n";
            vesk_error_exit();
        }
        delete_request(msg);
        return;
    }
    std::cout << "\n*** Error in io_task::rx_io_comm() in pe#" << pe << ":"
              << " Unknown command received (" << msg->comm << ")\n";
    vesk_error_exit();
}

// ---------------------------------------------------------------------------
// Processes

// Requests reach the device one at a time, in list order: the next one only
// after the device's FINISHED for the previous one.
void io_task::start_request_tx()
{
    for (;;) {
        // A start given while this process was not waiting (it was still
        // unwinding an abandoned transfer) is taken without a new event.
        if (!request_pending)
            wait(request_start);
        request_pending = false;
        const uint32_t thread = request_thread;
        const unsigned gen = generation;
        bool abandoned = false;
        while (!requestQ.empty()) {
            io_message_type* req = requestQ.front();
            if (performance_mon) {
                performance_mon->iotask_state(req->type, pe);
                performance_mon->pe_busy(pe);
            }
            if (!iodev) {
                std::cout << "\n *** Error in io_task::start_request_tx in pe#" << pe << ":"
                          << " iodev is a NULL pointer (synchronizer module not connected)."
                          << std::endl;
                vesk_error_exit();
            }
            requestQ.pop_front();
            tx_dataQ = req->dataQ;
            tx_addrQ = req->addrQ;
            iodev->io_command(req);
            wait(request_done);
            if (gen != generation) {
                abandoned = true;
                break;
            }
        }
        if (!abandoned)
            finish(START_REQUEST, thread);
    }
}

// A response of as many words as the read request announced, each word the
// pincode of the task whose completion launched the response. The response
// goes to the device at once; words are added as the read addresses arrive,
// checked one delta after every rising edge.
void io_task::start_response_tx()
{
    for (;;) {
        if (!response_cmd)
            wait(response_start);
        message_type* cmd = response_cmd;
        response_cmd = nullptr;
        const unsigned gen = generation;
        const uint32_t t = cmd->threadID;
        readRequestQ_DB_type& r = readRequestQ_DB[t];

        io_message_type* resp = new io_message_type{};
        resp->comm = RUN;
        resp->type = RESPONSE;
        resp->threadID = t;
        resp->dataUnits = r.requestCounter;
        resp->dataQ = new word_queue_type();
        word_queue_type* words = resp->dataQ;
        bool handed = false;
        bool abandoned = false;

        while (r.requestCounter != 0) {
            if (r.addrQ && !r.addrQ->empty()) {
                // a word for every address that has arrived
                const size_t n = r.addrQ->size();
                if (n > r.requestCounter) {
                    std::cout << "\n*** Error in void io_task::start_response_tx() in pe#" << pe
                              << ":" << " No.of responses transmitted exceeds the expected amount.\n";
                    vesk_error_exit();
                }
                r.addrQ->clear();
                r.requestCounter -= uint32_t(n);
                words->append(cmd->initiatorTaskID, 0, n);
            }
            if (!handed) {
                if (!iodev) {
                    std::cout << "\n *** Error in io_task::start_response_tx in pe#" << pe << ":"
                              << " iodev is a NULL pointer (synchronizer module not connected)."
                              << std::endl;
                    vesk_error_exit();
                }
                resp_dataQ = words;
                iodev->io_command(resp);
                handed = true;
            }
            if (r.requestCounter != 0) {
                do {
                    wait_edge(edge_response_tx);
                    if (gen != generation) {
                        abandoned = true;
                        break;
                    }
                } while (!r.addrQ || r.addrQ->empty());
            } else {
                wait(response_done);
                if (gen != generation)
                    abandoned = true;
            }
            if (abandoned)
                break;
        }
        if (abandoned) {
            end_command(cmd);
            continue;
        }
        if (!handed) {
            delete resp->dataQ;
            delete resp;
        }
        set_IOdevice_flag(NEXT_READ_REQUEST, t);
        end_command(cmd);
        finish(START_RESPONSE, t);
    }
}

// A RUN or RESUME of a fetch gives the I/O task the processor for one piece
// of work of the fetch's thread. A RESUME of a piece that ended its work
// while paused only sends the finish it owes. A paused run under way on the
// same thread that has not seen its PAUSE yet (or a paused command not taken
// yet) does the piece's work: clearing the pause flag was all there was to
// do, so every piece of work ends once. Any other command starts a new run:
// a run under way on another thread gives way at its next sample, and a
// command not taken yet is replaced (its piece was paused before it began;
// its RESUME starts it again).
void io_task::fetch_command(fetch_state& f, message_type* msg)
{
    const uint32_t t = msg->threadID;
    if (msg->comm == RESUME && f.owed[t] != 0) {
        // a run under way for another piece stays paused
        --f.owed[t];
        delete msg;
        pe_msg = nullptr;
        finish(f.type, t);
        return;
    }
    const bool paused = *f.preempt;
    *f.preempt = false;
    message_type* under_way = f.cmd ? f.cmd : f.run;
    if (under_way && under_way->threadID == t && paused) {
        delete msg;
        pe_msg = under_way;
        return;
    }
    delete f.cmd;
    f.cmd = msg;
    if (f.run)
        f.give_way = true;
    else
        f.start->notify();
}

// A fetch starts at the first rising edge after its command; an initialize
// before that edge drops the command (nullptr).
message_type* io_task::take_fetch_command(fetch_state& f)
{
    if (!f.cmd)
        wait(*f.start);
    message_type* cmd = f.cmd;
    f.cmd = nullptr;
    f.give_way = false;
    f.run = cmd;
    const unsigned gen = generation;
    wait_edge(f.edge);
    if (gen != generation) {
        f.run = nullptr;
        end_command(cmd);
        return nullptr;
    }
    if (!cmd) {
        std::cout << "\n*** Error in io_task::" << f.where << " in pe#" << pe << ":"
                  << " pe_msg is a NULL pointer (message might have been deleted)." << std::endl;
        vesk_error_exit();
    }
    return cmd;
}

bool io_task::has_word(const fetch_state& f, uint32_t t) const
{
    const word_queue_type* q = f.write ? writeDataQ_DB[t].dataQ : respDataQ_DB[t].respDataQ;
    return q && !q->empty();
}

// Reads and checks the front word of thread t; true when it completes the
// transfer. The write fetch also takes the word's address: int_task and
// ext_task become the receiving and the sending task it names. Every word of
// a response must equal the first (the responder's pincode, in ext_task).
bool io_task::fetch_word(const fetch_state& f, uint32_t t, uint32_t& int_task, uint32_t& ext_task)
{
    if (!f.write) {
        respDataQ_DB_type& r = respDataQ_DB[t];
        const uint32_t d = r.respDataQ->front();
        r.respDataQ->pop_front();
        if (r.chk != NO_CHECK && d != r.chk) {
            std::cout << "\n*** Error in io_task::fetch_response_data()@" << name()
                      << " : Package ID check sum error. Expected " << r.chk << " got " << d
                      << std::endl;
            vesk_error_exit();
        }
        r.chk = d;
        int_task = 0;
        ext_task = d;
        if (r.respDataCounter == 0) {
            std::cout << "\n *** Error in void MasterysC<TdataCl>::fetch_response_data() in pe#"
                      << pe << ":" << " Number of responses received exceeds the expected amount."
                      << " ThreadID: " << t;
            vesk_error_exit();
        }
        return --r.respDataCounter == 0;
    }

    writeDataQ_DB_type& w = writeDataQ_DB[t];
    const uint32_t d = w.dataQ->front();
    w.dataQ->pop_front();
    if (w.chk == NO_CHECK) {
        if (d != 0) {
            std::cout << "\n*** Error in io_task::fetch_write_data()@" << name()
                      << " : Package ID check sum error. Expected zero." << std::endl;
            vesk_error_exit();
        }
    } else if (d != w.chk + 1) {
        std::cout << "\n*** Error in io_task::fetch_write_data()@" << name()
                  << " : Package ID check sum error. Expected " << (w.chk + 1) << " got " << d
                  << std::endl;
        vesk_error_exit();
    }
    w.chk = d;
    if (!w.addrQ || w.addrQ->empty()) {
        std::cout << "\n*** Error in io_task::fetch_write_data()@" << name()
                  << " : A write data word without its address. ThreadID: " << t << std::endl;
        vesk_error_exit();
    }
    const uint32_t address = w.addrQ->front();
    w.addrQ->pop_front();
    int_task = receiving_pincode(address);
    ext_task = sending_pincode(address);
    if (w.writeDataCounter == 0) {
        std::cout << "\n *** Error in void io_task::fetch_write_data() in pe#" << pe << ":"
                  << " Number of datapackages received exceeds the expected amount."
                  << " ThreadID: " << t;
        vesk_error_exit();
    }
    return --w.writeDataCounter == 0;
}

// One word per rising edge, from the first edge after the command on; the run
// ends one edge after its last word, or unfinished when the queue is
// momentarily empty (the record keeps its count and check value for the next
// run), or stops at a PAUSE, which it notices at the edge after the word it
// reads, the last word too; a stopped run sends no finish, its RESUME starts a
// new run. A run that ends while its piece is paused has done the piece's
// work: the PAUSE came before its first sample, which found no word, or the
// indications it sends at its end paused it. The piece owes its finish, which
// its RESUME sends.
void io_task::fetch(fetch_state& f)
{
    for (;;) {
        message_type* cmd = take_fetch_command(f);
        if (!cmd)
            continue;
        const unsigned gen = generation;
        const uint32_t t = cmd->threadID;
        bool finished = false;
        bool abandoned = false;
        bool stopped = false;
        uint32_t int_task = 0;
        uint32_t ext_task = 0;

        while (!finished && has_word(f, t)) {
            finished = fetch_word(f, t, int_task, ext_task);
            wait_edge(f.edge);
            if (gen != generation) {
                abandoned = true;
                break;
            }
            if (*f.preempt || f.give_way) {
                stopped = true;
                break;
            }
        }
        if (abandoned) {
            f.run = nullptr;
            end_command(cmd);
            continue;
        }
        if (stopped)
            f.run = nullptr; // a RESUME from now on starts a new run
        if (finished)
            send_ext_finish_indication(int_task, ext_task);
        // The device's next notice of the thread may announce the next
        // transfer, so it is asked for only once this transfer's words are
        // read: a run stopped with words of its transfer queued leaves that
        // to the resumed run.
        if (finished || !stopped || !has_word(f, t))
            set_IOdevice_flag(f.next_flag, t);
        f.run = nullptr;
        if (!stopped) {
            // paused before the first sample, or by the indications just sent
            if (*f.preempt || f.give_way)
                ++f.owed[t];
            else
                finish(f.type, t);
        }
        end_command(cmd);
    }
}

void io_task::fetch_write_data() { fetch(write_fetch); }

void io_task::fetch_response_data() { fetch(response_fetch); }

void io_task::finish(uint32_t type, uint32_t threadID)
{
    finishes_due.push_back(piece_type{type, threadID});
    send_finish.notify();
}

// One "IO task finished" per finish(), however many come in one instant. It
// names the piece (work type and thread): a piece paused on the instant of
// its finish is then told from the others paused on the element.
void io_task::send_finish_indication()
{
    for (;;) {
        while (finishes_due.empty())
            wait(send_finish);
        const piece_type piece = finishes_due.front();
        finishes_due.erase(finishes_due.begin());
        if (performance_mon) {
            performance_mon->iotask_state(IO_IDLE, pe);
            performance_mon->pe_idle(pe);
        }
        if (!synch) {
            std::cout << "\n*** Error in io_task::send_finish_indication() in pe#" << pe << ":"
                      << " synch is a NULL pointer (synchronizer module not connected)." << std::endl;
            vesk_error_exit();
        }
        message_type* m = new message_type{};
        m->messageID = TASK_INDICATION;
        m->tnum = taskID;
        m->comm = FINISHED;
        m->type = piece.type;
        m->threadID = piece.threadID;
        m->text = "IO task finished";
        synch->synchronize(m);
    }
}

// ---------------------------------------------------------------------------
// Messages to the synchronizer and the device

void io_task::send_IOdevice_request_indication(uint32_t type, uint32_t threadID, const char* text)
{
    if (!synch) {
        std::cout << "\n *** Error in io_task::send_IOdevice_request_indication() in pe#" << pe << ":"
                  << " synch is a NULL pointer (synchronizer module not connected)." << std::endl;
        vesk_error_exit();
    }
    message_type* m = new message_type{};
    m->messageID = TASK_INDICATION;
    m->tnum = taskID;
    m->comm = READY;
    m->type = type;
    m->threadID = threadID;
    m->tper = 1;
    m->tdl = 1;
    m->text = text;
    synch->synchronize(m);
}

// The synchronizer is called directly in the caller's context, so a new command may arrive before
// this returns. The fetch threads therefore clear the run pointer of a paused run before they call
// it.
void io_task::send_ext_finish_indication(uint32_t int_taskID, uint32_t ext_taskID)
{
    if (!synch) {
        std::cout << "\n *** Error in io_task::send_ext_finish_indication() in pe#" << pe << ":"
                  << " synch is a NULL pointer (synchronizer module not connected)." << std::endl;
        vesk_error_exit();
    }
    message_type* m = new message_type{};
    m->messageID = TASK_INDICATION;
    m->tnum = int_taskID;
    m->comm = EXT_FINISHED;
    m->initiatorTaskID = ext_taskID;
    m->text = "external task finished";
    synch->synchronize(m);
}

// The message carries no queues, just the flag's type and thread, and it passes to the device with
// the call.
void io_task::set_IOdevice_flag(uint32_t type, uint32_t threadID)
{
    if (!iodev) {
        std::cout << "\n *** Error in io_task::set_IOdevice_flag() in pe#" << pe << ":"
                  << " iodev is a NULL pointer (synchronizer module not connected)." << std::endl;
        vesk_error_exit();
    }
    io_message_type* m = new io_message_type{};
    m->comm = SET_FLAG;
    m->type = type;
    m->threadID = threadID;
    iodev->io_command(m);
}
