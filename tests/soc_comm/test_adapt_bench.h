// Test bench for the intermediate adapters without OCP channels: per node an
// adapter and a stand-in I/O device that behaves towards its driver as the
// OCP engines do (notice rules of the slave, one word per edge at the
// master), the real allocator, reservation buffer and scheduler, and a
// network-interface stand-in that delivers to the adapters and drives their
// monitors as tl1_ni_block does.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <systemc>

#include "base_cl/abs_comm_ni.h"
#include "base_cl/abs_iodev.h"
#include "rtos/rtos_types.h"
#include "soc_comm/SoC_comm_alloc_bus.h"
#include "soc_comm/SoC_comm_alloc_mesh.h"
#include "soc_comm/SoC_comm_inter_adapt.h"
#include "soc_comm/SoC_comm_res_buff.h"
#include "soc_comm/SoC_comm_sched.h"

// Stand-in device. Slave side: write bursts planned per edge arrive one word
// per rising edge into per-thread queues, announced under the slave's rules
// (notice at a burst's first word when the driver is ready, else pending
// until its SET_FLAG). Master side: a RUN WRITE is played out one word per
// edge from the driver's queues, then answered with FINISHED.
class test_iodev : public abs_iodev {
public:
    struct burst {
        uint64_t edge;
        uint32_t thread, n, addr0, data0;
    };
    std::vector<burst> plan;
    struct read_req {
        uint64_t edge;
        uint32_t thread, n, addr0, count;
        bool single;
    };
    std::vector<read_req> reads;    // read requests: count addresses at once, notice of n
    std::ostringstream log;    // "<ns> SET_FLAG <type> t<thread>", "<ns> RUN ...", "<ns> GOT ..."
    std::vector<uint32_t> got_data, got_addr;   // words played out by the master side

    word_queue_type dataQ[8], addrQ[8], readQ[8];
    bool notify[8];
    std::deque<uint32_t> pending[8];
    io_message_type* held = nullptr;
    uint32_t held_left = 0;
    uint64_t held_since = 0;    // like the master: starts at the edge after the RUN
    bool hold = false;          // keep a RUN without playing it out
    struct active { burst b; uint32_t i; };
    std::vector<active> arriving;

    SC_HAS_PROCESS(test_iodev);
    explicit test_iodev(sc_core::sc_module_name n) : abs_iodev(n)
    {
        for (bool& b : notify)
            b = true;
        SC_THREAD(run);
    }
    ~test_iodev() override { delete held; }

    void initialize() override
    {
        for (int t = 0; t < 8; ++t) {
            dataQ[t].clear();
            addrQ[t].clear();
            notify[t] = true;
            pending[t].clear();
        }
        arriving.clear();
        delete held;     // the driver frees its queues
        held = nullptr;
    }

    void io_command(io_message_type* m) override
    {
        const uint64_t ns = now_ns();
        if (m->comm == SET_FLAG) {
            log << ns << " SET_FLAG " << m->type << " t" << m->threadID << "\n";
            const uint32_t t = m->threadID;
            delete m;
            if (!pending[t].empty()) {
                uint32_t n = pending[t].front();
                pending[t].pop_front();
                ready(t, n);
            } else {
                notify[t] = true;
            }
            return;
        }
        log << ns << " RUN " << m->type << " t" << m->threadID << " n" << m->dataUnits << "\n";
        if (held != nullptr)
            log << "CONFLICT\n";
        held = m;
        held_left = m->dataUnits;
        held_since = ns;
    }

    void read_at(uint64_t edge, uint32_t thread, uint32_t n, uint32_t addr0, uint32_t count,
                 bool single)
    {
        reads.push_back({ edge, thread, n, addr0, count, single });
    }

    void burst_at(uint64_t edge, uint32_t thread, uint32_t n, uint32_t addr0, uint32_t data0)
    {
        plan.push_back({ edge, thread, n, addr0, data0 });
    }

private:
    static uint64_t now_ns() { return sc_core::sc_time_stamp().value() / 1000; }

    void ready(uint32_t t, uint32_t n)
    {
        notify[t] = false;
        iodrv->io_command(new io_message_type{ READY, WRITE_DATA_READY, false, t, n, &dataQ[t],
                                               &addrQ[t], "write data ready" });
    }

    // Rising edge (delta 0, as the engines): arriving words, then one word out.
    void run()
    {
        for (;;) {
            wait(clock.posedge_event());
            const uint64_t ns = now_ns();
            for (const burst& b : plan)
                if (b.edge == ns)
                    arriving.push_back({ b, 0 });
            for (const read_req& q : reads)
                if (q.edge == ns) {
                    for (uint32_t i = 0; i < q.count; ++i)
                        readQ[q.thread].push_back(q.addr0 + 4 * i);
                    iodrv->io_command(new io_message_type{ READY, RESPONSE, q.single, q.thread, q.n,
                                                           nullptr, &readQ[q.thread],
                                                           "request for read data" });
                }
            for (size_t k = 0; k < arriving.size();) {
                active& a = arriving[k];
                const uint32_t t = a.b.thread;
                dataQ[t].push_back(a.b.data0 + a.i);
                addrQ[t].push_back(a.b.addr0 + 4 * a.i);
                if (a.i == 0) {
                    if (notify[t])
                        ready(t, a.b.n);
                    else
                        pending[t].push_back(a.b.n);
                }
                if (++a.i == a.b.n)
                    arriving.erase(arriving.begin() + k);
                else
                    ++k;
            }
            if (held != nullptr && !hold && held_since < ns && held->type == READ) {
                while (held_left > 0 && !held->addrQ->empty()) {
                    got_addr.push_back(held->addrQ->front());
                    log << ns << " RD t" << held->threadID << " " << std::hex
                        << held->addrQ->front() << std::dec << "\n";
                    held->addrQ->pop_front();
                    --held_left;
                }
            }
            if (held != nullptr && !hold && held_since < ns && held_left > 0 && held->dataQ != nullptr
                && !held->addrQ->empty() && !held->dataQ->empty()) {
                got_addr.push_back(held->addrQ->front());
                got_data.push_back(held->dataQ->front());
                log << ns << " GOT t" << held->threadID << " " << std::hex << held->addrQ->front()
                    << " " << held->dataQ->front() << std::dec << "\n";
                held->addrQ->pop_front();
                held->dataQ->pop_front();
                --held_left;
            }
            if (held != nullptr && !hold && held_since < ns && held_left == 0) {
                log << ns << " FINISHED t" << held->threadID << "\n";
                io_message_type* fin = new io_message_type(*held);
                fin->comm = FINISHED;
                delete held;
                held = nullptr;
                iodrv->io_command(fin);
            }
        }
    }
};

// Stand-in network-interface block: delivery by `to`, monitors driven one
// delta after each rising edge in node order.
class test_adapt_ni : public abs_comm_ni {
public:
    std::vector<SoC_comm_inter_adapt*> nodes;

    SC_HAS_PROCESS(test_adapt_ni);
    explicit test_adapt_ni(sc_core::sc_module_name n) : abs_comm_ni(n) { SC_THREAD(run); }
    void initialize() override {}
    void ni_command(noc_message_type* msg) override { nodes.at(msg->to)->command(msg); }

private:
    void run()
    {
        for (;;) {
            wait(clock.posedge_event());
            wait(sc_core::SC_ZERO_TIME);
            for (SoC_comm_inter_adapt* a : nodes)
                if (a->monitors_awake())
                    a->monitor_pass();
        }
    }
};

// n nodes, each with the address range [i * 0x100000, i * 0x100000 + 0xFFFFF],
// around a bus (mesh_span 0) or a mesh of mesh_span nodes per row.
class test_adapt_bench {
public:
    sc_core::sc_clock clk;
    std::vector<test_iodev*> dev;
    std::vector<SoC_comm_inter_adapt*> node;
    test_adapt_ni ni;
    SoC_comm_res_buff buff;
    SoC_comm_sched sched;
    abs_comm_alloc* alloc;
    std::ostringstream commlog;

    test_adapt_bench(uint32_t n, uint32_t mesh_span)
        : clk("clk", 1, sc_core::SC_NS), ni("ni"), buff("CSL_buff"), sched("scheduler", false, &commlog)
    {
        if (mesh_span == 0) {
            alloc = new SoC_comm_alloc_bus("alloc_bus", false, &commlog, nullptr);
        } else {
            auto* m = new SoC_comm_alloc_mesh("alloc_mesh", n, false, &commlog, nullptr);
            m->set_span(mesh_span);
            alloc = m;
        }
        ni.clock(clk);
        buff.clock(clk);
        alloc->connect_comm_buff(&buff);
        alloc->connect_comm_sched(&sched);
        alloc->connect_comm_ni(&ni);
        buff.connect_comm_alloc(alloc);
        buff.connect_comm_ni(&ni);
        sched.connect_comm_buff(&buff);
        sched.connect_comm_ni(&ni);
        for (uint32_t i = 0; i < n; ++i) {
            std::string s = std::to_string(i);
            node.push_back(new SoC_comm_inter_adapt(("node_" + s).c_str(), i, 8));
            dev.push_back(new test_iodev(("io_port_" + s).c_str()));
            node[i]->clock(clk);
            dev[i]->clock(clk);
            node[i]->connect_iodev(dev[i]);
            dev[i]->connect_iodrv(node[i]);
            node[i]->connect_comm_alloc(alloc);
        }
        for (uint32_t i = 0; i < n; ++i)
            for (uint32_t j = 0; j < n; ++j)
                node[i]->push_node_address(j, j * 0x100000u, j * 0x100000u + 0xFFFFFu);
        ni.nodes = node;
    }
};
