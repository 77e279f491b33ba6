// Test stand-in for a processing element's I/O task: drives the element's
// own TL1_IO. It sends planned write and read bursts through the device's
// OCP master (one RUN at a time, from its own process), reads every write
// that arrives at the device's OCP slave, answers every read request there
// with the words address + 1, and collects the read responses that come back.
#pragma once

#include <cstdint>
#include <deque>
#include <sstream>
#include <vector>

#include <systemc>

#include "base_cl/abs_iodev.h"
#include "base_cl/abs_iodrv.h"
#include "rtos/rtos_types.h"

// Splits the work between a callback and a clocked process. io_command() runs inside the device's
// call, where it records what a notice announces and frees finished transfers. run() wakes on each
// rising edge, pops the announced queues and sends the RUN and SET_FLAG messages. The two share
// the per-thread tables rxs, rds and respQ, and the flags busy and responding, which are set
// before a RUN goes out and cleared by its FINISHED.
class test_elem_driver : public abs_iodrv {
public:
    struct write_plan {
        uint64_t edge;
        uint32_t thread, n, addr0, data0;
        uint32_t type;    // WRITE or READ
    };
    // Sent in order of insertion, so an entry with a later edge holds back those behind it.
    std::vector<write_plan> plan;
    std::ostringstream log;                 // "<ns> FINISHED t<k>", "<ns> GOT t<k> <addr> <data>"
    std::vector<uint32_t> got_data, got_addr;
    std::vector<uint32_t> got_read;         // read response words

    SC_HAS_PROCESS(test_elem_driver);
    explicit test_elem_driver(sc_core::sc_module_name n) : abs_iodrv(n)
    {
        SC_THREAD(run);
    }

    void initialize() override
    {
        for (rx& r : rxs)
            r = rx{};
        for (rd& r : rds)
            r = rd{};
        for (word_queue_type*& q : respQ)
            q = nullptr;
        busy = false;
        responding = false;
    }

    void write_at(uint64_t edge, uint32_t thread, uint32_t n, uint32_t addr0, uint32_t data0)
    {
        plan.push_back({ edge, thread, n, addr0, data0, WRITE });
    }
    void read_at(uint64_t edge, uint32_t thread, uint32_t n, uint32_t addr0)
    {
        plan.push_back({ edge, thread, n, addr0, 0, READ });
    }

    // Takes ownership of m and deletes it on every path. threadID indexes the tables, so it must
    // be below 8.
    void io_command(io_message_type* m) override
    {
        if (m->comm == FINISHED) {
            log << ns() << " FINISHED " << m->type << " t" << m->threadID << "\n";
            delete m->addrQ;
            delete m->dataQ;
            // A response has its own flag, so it can be under way together with a planned write or
            // read.
            if (m->type == RESPONSE) {
                responding = false;
                flag_read_req = true;
                flag_thread = m->threadID;
            } else {
                busy = false;
            }
            delete m;
            return;
        }
        if (m->comm == READY && m->type == RESPONSE) {
            rd& r = rds[m->threadID];
            r.left = m->dataUnits;
            r.aq = m->addrQ;
            delete m;
            return;
        }
        if (m->comm == READY && m->type == READ_DATA_READY) {
            respQ[m->threadID] = m->dataQ;
            delete m;
            return;
        }
        if (m->comm == READY && m->type == WRITE_DATA_READY) {
            rx& r = rxs[m->threadID];
            r.left = m->dataUnits;
            r.dq = m->dataQ;
            r.aq = m->addrQ;
        } else {
            log << ns() << " NOTICE " << m->comm << " " << m->type << "\n";
        }
        delete m;
    }

private:
    // left counts the words of the announced burst still to be read. Both queues are borrowed from
    // the notice: they are popped here but not deleted.
    struct rx {
        uint32_t left = 0;
        word_queue_type* dq = nullptr;
        word_queue_type* aq = nullptr;
    };
    rx rxs[8];
    struct rd {
        uint32_t left = 0;
        word_queue_type* aq = nullptr;
    };
    rd rds[8];                          // read requests to answer
    word_queue_type* respQ[8] = {};     // announced read response queues
    bool busy = false;
    bool responding = false;            // a response RUN is at the slave
    bool flag_read_req = false;         // ask for the next read request notice
    uint32_t flag_thread = 0;
    size_t next = 0;

    // value() counts in units of the time resolution, 1 ps by default, so 5000 gives 5.
    static uint64_t ns() { return sc_core::sc_time_stamp().value() / 1000; }

    // One delta after each rising edge: the next planned write once the
    // previous one has finished, then every arrived word of each thread.
    void run()
    {
        for (;;) {
            wait(clock.posedge_event());
            wait(sc_core::SC_ZERO_TIME);
            // An overdue entry still goes out: one planned for edge 6 that finds busy set up to
            // the pass at 9 is sent at 10 if busy has cleared by then.
            if (!busy && next < plan.size() && plan[next].edge <= ns()) {
                const write_plan& p = plan[next++];
                io_message_type* m = new io_message_type{ RUN, p.type, false, p.thread, p.n,
                                                          p.type == WRITE ? new word_queue_type
                                                                          : nullptr,
                                                          new word_queue_type, nullptr };
                // With n = 3, addr0 = 0x100 and data0 = 0x20 this queues addresses 0x100, 0x104,
                // 0x108 and words 0x20, 0x21, 0x22; a read queues the addresses alone.
                for (uint32_t i = 0; i < p.n; ++i) {
                    if (m->dataQ)
                        m->dataQ->push_back(p.data0 + i);
                    m->addrQ->push_back(p.addr0 + 4 * i);
                }
                // Set before the call, since a FINISHED delivered inside it would otherwise be
                // overwritten and block the plan.
                busy = true;
                iodev->io_command(m);
            }
            // Handled ahead of the response loop, so flag_thread is used before another response
            // can finish and replace it.
            if (flag_read_req) {
                flag_read_req = false;
                iodev->io_command(new io_message_type{ SET_FLAG, NEXT_READ_REQUEST, false,
                                                       flag_thread, 0, nullptr, nullptr, nullptr });
            }
            // responding ends the loop, so at most one response starts per edge, lowest ready
            // thread first.
            for (uint32_t t = 0; t < 8 && !responding; ++t) {
                rd& r = rds[t];
                // Waits for the whole request: with left = 4 and three addresses queued, the
                // thread is tried again at the next edge.
                if (r.left == 0 || r.aq == nullptr || r.aq->size() < r.left)
                    continue;
                io_message_type* m = new io_message_type{ RUN, RESPONSE, false, t, r.left,
                                                          new word_queue_type, nullptr, nullptr };
                for (uint32_t i = 0; i < r.left; ++i) {
                    m->dataQ->push_back(r.aq->front() + 1);
                    r.aq->pop_front();
                }
                // Cleared so that the request is not answered twice, and before the call so that a
                // notice arriving during it is kept.
                r = rd{};
                responding = true;
                iodev->io_command(m);
            }
            for (uint32_t t = 0; t < 8; ++t) {
                word_queue_type* q = respQ[t];
                if (q == nullptr)
                    continue;
                while (!q->empty()) {
                    got_read.push_back(q->front());
                    log << ns() << " READ t" << t << " " << std::hex << q->front() << std::dec
                        << "\n";
                    q->pop_front();
                }
                // Cleared before SET_FLAG, because a device may announce the next data inside that
                // call.
                respQ[t] = nullptr;
                iodev->io_command(new io_message_type{ SET_FLAG, NEXT_READ_DATA, false, t, 0,
                                                       nullptr, nullptr, nullptr });
            }
            for (uint32_t t = 0; t < 8; ++t) {
                rx& r = rxs[t];
                // left survives between edges, so a burst of 4 arriving one word per edge is read
                // over four passes.
                while (r.left > 0 && r.dq != nullptr && !r.dq->empty() && !r.aq->empty()) {
                    got_data.push_back(r.dq->front());
                    got_addr.push_back(r.aq->front());
                    log << ns() << " GOT t" << t << " " << std::hex << r.aq->front() << " "
                        << r.dq->front() << std::dec << "\n";
                    r.dq->pop_front();
                    r.aq->pop_front();
                    // The entry is released before SET_FLAG; if that call brings the next notice,
                    // r holds the new burst and the loop goes straight on with it.
                    if (--r.left == 0) {
                        r.dq = nullptr;
                        r.aq = nullptr;
                        iodev->io_command(new io_message_type{ SET_FLAG, NEXT_WRITE_DATA, false,
                                                               t, 0, nullptr, nullptr, nullptr });
                    }
                }
            }
        }
    }
};
