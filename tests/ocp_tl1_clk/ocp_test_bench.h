// Test bench for the OCP layer: two I/O devices A and B joined by two
// channels (A's master to B's slave on "OCPM0", B's master to A's slave on
// "OCPS0"), each device driven by a scripted test driver. Edge k is the
// rising edge at k ns.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <systemc>

#include "base_cl/abs_iodrv.h"
#include "ocp_tl1_clk/OCP_TL1_Channel.h"
#include "ocp_tl1_clk/TL1_IO.h"
#include "rtos/rtos_types.h"

typedef OCP_TL1_DataCl<unsigned int, unsigned int> ocp_dc;
typedef std::map<std::string, std::string> ocp_map;

// A parameter set that the master engine accepts.
inline ocp_map good_params(unsigned threads = 4)
{
    return { { "burstlength", "i:1" }, { "burstprecise", "i:1" }, { "reqdata_together", "i:1" },
             { "respaccept", "i:1" }, { "threads", "i:" + std::to_string(threads) } };
}

inline uint64_t edge_now() { return sc_core::sc_time_stamp().value() / sc_core::sc_time(1, sc_core::SC_NS).value(); }

// Scripted driver. Like the system's drivers it acts one delta after each
// rising edge: it hands its RUNs one at a time (the next at the first edge
// after the previous FINISHED), takes one word per edge and thread from the
// device's queues, and asks for the next notice of a thread once it has taken
// the words the notice announced.
class test_driver : public abs_iodrv {
public:
    struct note {
        uint64_t edge;
        uint32_t comm, type, thread, units;
        bool single;
        const void* dataQ;
        const void* addrQ;
    };
    struct stream {
        word_queue_type* d = nullptr;
        word_queue_type* a = nullptr;
        uint32_t left = 0;
        bool on = false;
        uint32_t taken = 0;
    };

    std::vector<note> notes;                                         // every notice, in order
    std::vector<std::vector<std::pair<uint32_t, uint32_t> > > writes; // (addr, word) taken per thread
    std::vector<std::vector<uint32_t> > read_addrs;                  // read addresses taken per thread
    std::vector<std::vector<uint32_t> > responses;                   // response words taken per thread
    std::deque<io_message_type*> runs;                               // RUNs still to hand over
    std::vector<std::pair<uint64_t, io_message_type*> > at_edge;     // messages handed at a given edge
    bool take_words = true;        // take words and ask for the next notices
    uint32_t response_word = 0x55; // word of every response this driver plays back
    uint64_t first_edge = 1;       // first edge at which a RUN is handed over

    SC_HAS_PROCESS(test_driver);
    explicit test_driver(sc_core::sc_module_name name, unsigned threads = 4)
        : abs_iodrv(name), writes(threads), read_addrs(threads), responses(threads), wr(threads), rd(threads),
          rs(threads)
    {
        SC_THREAD(run);
        sensitive << clock.pos();
    }

    void initialize() override
    {
        for (auto* v : { &wr, &rd, &rs })
            for (auto& s : *v)
                s = stream();
        run_held = false;
    }

    void io_command(io_message_type* m) override
    {
        notes.push_back(note{ edge_now(), m->comm, m->type, m->threadID, m->dataUnits, m->singleReq, m->dataQ,
                              m->addrQ });
        const uint32_t t = m->threadID;
        if (m->comm == FINISHED) {
            if (m->type == RESPONSE)
                pending_flags.push_back(std::make_pair(uint32_t(NEXT_READ_REQUEST), t));
            delete m->dataQ;
            delete m->addrQ;
            delete m;
            run_held = false;
            finished_edge = edge_now();
            return;
        }
        if (m->comm == READY && take_words) {
            if (m->type == WRITE_DATA_READY)
                wr[t] = stream{ m->dataQ, m->addrQ, m->dataUnits, true, 0 };
            else if (m->type == RESPONSE)
                rd[t] = stream{ nullptr, m->addrQ, m->dataUnits, true, 0 };
            else if (m->type == READ_DATA_READY)
                rs[t] = stream{ m->dataQ, nullptr, 0, true, 0 };
        }
        delete m;
    }

    static io_message_type* make_write(uint32_t t, uint32_t n, uint32_t addr, uint32_t word)
    {
        auto* m = new io_message_type{ RUN, WRITE, false, t, n, new word_queue_type, new word_queue_type, nullptr };
        for (uint32_t i = 0; i < n; ++i) {
            m->dataQ->push_back(word + i);
            m->addrQ->push_back(addr + 4 * i);
        }
        return m;
    }
    static io_message_type* make_read(uint32_t t, uint32_t n, uint32_t addr)
    {
        auto* m = new io_message_type{ RUN, READ, false, t, n, nullptr, new word_queue_type, nullptr };
        for (uint32_t i = 0; i < n; ++i)
            m->addrQ->push_back(addr + 4 * i);
        return m;
    }
    static io_message_type* make_flag(uint32_t type, uint32_t t)
    {
        return new io_message_type{ SET_FLAG, type, false, t, 0, nullptr, nullptr, nullptr };
    }

    // Notices of one comm and type, in order.
    std::vector<note> of(uint32_t comm, uint32_t type) const
    {
        std::vector<note> v;
        for (const note& n : notes)
            if (n.comm == comm && n.type == type)
                v.push_back(n);
        return v;
    }

private:
    std::vector<stream> wr, rd, rs;
    std::vector<std::pair<uint32_t, uint32_t> > pending_flags;
    bool run_held = false;
    uint64_t finished_edge = 0;

    void send(io_message_type* m) { iodev->io_command(m); }

    void run()
    {
        while (true) {
            wait();
            wait(sc_core::SC_ZERO_TIME);
            const uint64_t e = edge_now();
            for (auto& p : at_edge)
                if (p.first == e && p.second) {
                    io_message_type* m = p.second;
                    p.second = nullptr;
                    if (m->comm == RUN)
                        run_held = true;
                    send(m);
                }
            for (auto& f : pending_flags)
                send(make_flag(f.first, f.second));
            pending_flags.clear();
            if (!run_held && !runs.empty() && e >= first_edge && (finished_edge == 0 || e > finished_edge)) {
                io_message_type* m = runs.front();
                runs.pop_front();
                run_held = true;
                send(m);
            }
            if (!take_words)
                continue;
            for (uint32_t t = 0; t < wr.size(); ++t) {
                stream& w = wr[t];
                if (w.on && !w.d->empty()) {
                    writes[t].push_back(std::make_pair(w.a->front(), w.d->front()));
                    w.a->pop_front();
                    w.d->pop_front();
                    --w.left;
                } else if (w.on && w.left == 0) {
                    w.on = false;
                    send(make_flag(NEXT_WRITE_DATA, t));
                }
                stream& r = rd[t];
                if (r.on) {
                    // takes the addresses as they come; once it has as many as
                    // announced, answers with as many words
                    while (!r.a->empty() && r.taken < r.left) {
                        read_addrs[t].push_back(r.a->front());
                        r.a->pop_front();
                        ++r.taken;
                    }
                    if (r.taken == r.left) {
                        r.on = false;
                        auto* m = new io_message_type{ RUN, RESPONSE, false, t, r.left, new word_queue_type, nullptr,
                                                       nullptr };
                        for (uint32_t i = 0; i < r.left; ++i)
                            m->dataQ->push_back(response_word);
                        send(m);
                    }
                }
                stream& s = rs[t];
                if (s.on && !s.d->empty()) {
                    responses[t].push_back(s.d->front());
                    s.d->pop_front();
                } else if (s.on) {
                    s.on = false;
                    send(make_flag(NEXT_READ_DATA, t));
                }
            }
        }
    }
};

// Two devices, two channels, two drivers.
struct ocp_bench {
    sc_core::sc_clock clk;
    OCP_TL1_Channel<ocp_dc> chAB;  // A's master, B's slave
    OCP_TL1_Channel<ocp_dc> chBA;  // B's master, A's slave
    TL1_IO A;
    TL1_IO B;
    test_driver DA;
    test_driver DB;

    explicit ocp_bench(const ocp_map& params, bool trace_a = false, bool trace_b = false, unsigned threads = 4,
                       performance_monitor* pm = nullptr)
        : clk("Clk", 1, sc_core::SC_NS, 0.5), chAB("OCPM0", &clk), chBA("OCPS0", &clk),
          A("A", 0, trace_a, nullptr, pm), B("B", 1, trace_b, nullptr, pm), DA("DA", threads),
          DB("DB", threads)
    {
        chAB.setConfiguration(params);
        chBA.setConfiguration(params);
        A.clock(clk);
        B.clock(clk);
        DA.clock(clk);
        DB.clock(clk);
        A.connect_OCP_Master(&chAB);
        B.connect_OCP_Slave(&chAB);
        B.connect_OCP_Master(&chBA);
        A.connect_OCP_Slave(&chBA);
        A.connect_iodrv(&DA);
        DA.connect_iodev(&A);
        B.connect_iodrv(&DB);
        DB.connect_iodev(&B);
    }
};
