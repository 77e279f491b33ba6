#include <array>
#include <cctype>
#include <functional>
#include <iostream>
#include <string>

#include <gtest/gtest.h>

#include "soc_comm/SoC_comm_inter_adapt.h"
#include "support/child_run.h"
#include "test_adapt_bench.h"

namespace {

std::string hex_words(const std::vector<uint32_t>& v)
{
    std::ostringstream s;
    s << std::hex;
    for (uint32_t w : v)
        s << w << " ";
    return s.str();
}

// Prints what the bench's devices saw, as "<<devN>>" sections.
void dump(test_adapt_bench& b)
{
    for (size_t i = 0; i < b.dev.size(); ++i)
        std::cout << "<<dev" << i << ">>" << b.dev[i]->log.str() << "<<end>>";
    std::cout << "<<refused>>" << b.alloc->get_refuse_count() << "<<end>>";
}

// A 4-word write from node 0 to node 1 on an idle bus. Notice at edge 1
// (first word), so the first pass is at edge 2: request, grant and delivery
// there (RUN at 2); one address per pass at 3, 4, 5; the record is freed with
// NEXT_WRITE_DATA (6) at 6, four edges after the first pass. The destination
// plays a word per edge from 3 and finishes with the fourth at 6.
TEST(SoC_comm_inter_adapt, BusWriteStreamsOneWordPerEdge)
{
    ChildResult r = run_child([] {
        test_adapt_bench b(2, 0);
        b.dev[0]->burst_at(1, 0, 4, 0x100000, 0xa0);
        sc_core::sc_start(12, sc_core::SC_NS);
        dump(b);
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(section(r.out, "dev0"), "6 SET_FLAG 6 t0\n");
    EXPECT_EQ(section(r.out, "dev1"), "2 RUN 1 t0 n4\n"
                                   "3 GOT t0 100000 a0\n"
                                   "4 GOT t0 100004 a1\n"
                                   "5 GOT t0 100008 a2\n"
                                   "6 GOT t0 10000c a3\n"
                                   "6 FINISHED t0\n");
    EXPECT_EQ(section(r.out, "refused"), "0");
}

// Nodes 0 and 1 write to node 2 at the same edge: node 0 asks first (node
// order) and gets the bus, node 1 is refused and paused. The bus comes back
// at edge 7 (granted at 2, 4 words: countdown passes 3..6, expiry at 7) and
// is handed to node 1, which streams again from 8. Node 1's second burst
// arrived while its record was busy, so its notice answers node 1's
// NEXT_WRITE_DATA at once (edge 10); that refilled thread must keep the
// monitor polling, or the burst would never be sent. All nine words arrive in
// order, with one refusal.
TEST(SoC_comm_inter_adapt, RefusedWriteThenSecondBurstOnSameThreadBothArrive)
{
    ChildResult r = run_child([] {
        test_adapt_bench b(3, 0);
        b.dev[0]->burst_at(1, 0, 4, 0x200000, 0x10);
        b.dev[1]->burst_at(1, 0, 3, 0x200100, 0x20);
        b.dev[1]->burst_at(4, 0, 2, 0x200200, 0x30);
        sc_core::sc_start(30, sc_core::SC_NS);
        dump(b);
        std::cout << "<<data>>" << hex_words(b.dev[2]->got_data) << "<<end>>";
        std::cout << "<<addr>>" << hex_words(b.dev[2]->got_addr) << "<<end>>";
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(section(r.out, "data"), "10 11 12 13 20 21 22 30 31 ");
    EXPECT_EQ(section(r.out, "addr"),
              "200000 200004 200008 20000c 200100 200104 200108 200200 200204 ");
    EXPECT_EQ(section(r.out, "dev1"), "10 SET_FLAG 6 t0\n13 SET_FLAG 6 t0\n");
    EXPECT_EQ(section(r.out, "dev2"), "2 RUN 1 t0 n4\n"
                                   "3 GOT t0 200000 10\n"
                                   "4 GOT t0 200004 11\n"
                                   "5 GOT t0 200008 12\n"
                                   "6 GOT t0 20000c 13\n"
                                   "6 FINISHED t0\n"
                                   "7 RUN 1 t0 n3\n"
                                   "8 GOT t0 200100 20\n"
                                   "9 GOT t0 200104 21\n"
                                   "10 GOT t0 200108 22\n"
                                   "10 FINISHED t0\n"
                                   "11 RUN 1 t0 n2\n"
                                   "12 GOT t0 200200 30\n"
                                   "13 GOT t0 200204 31\n"
                                   "13 FINISHED t0\n");
    EXPECT_EQ(section(r.out, "refused"), "1");
}

// On a 2x2 mesh two threads of node 0 write to node 2 at once: both want
// link (1,0) forward; thread 0 gets it, thread 1 is refused without a pause
// and keeps streaming, so both records complete at edge 6. Thread 1 is handed
// the link at thread 0's expiry (7) and delivered then; its words are all
// there already.
TEST(SoC_comm_inter_adapt, MeshRefusedWriteKeepsStreaming)
{
    ChildResult r = run_child([] {
        test_adapt_bench b(4, 2);
        b.dev[0]->burst_at(1, 0, 4, 0x200000, 0x10);
        b.dev[0]->burst_at(1, 1, 4, 0x200100, 0x20);
        sc_core::sc_start(20, sc_core::SC_NS);
        dump(b);
        std::cout << "<<data>>" << hex_words(b.dev[2]->got_data) << "<<end>>";
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(section(r.out, "dev0"), "6 SET_FLAG 6 t0\n6 SET_FLAG 6 t1\n");
    EXPECT_EQ(section(r.out, "data"), "10 11 12 13 20 21 22 23 ");
    EXPECT_NE(section(r.out, "dev2").find("7 RUN 1 t1 n4\n8 GOT t1 200100 20\n"), std::string::npos)
        << section(r.out, "dev2");
    EXPECT_EQ(section(r.out, "refused"), "1");
}

// A transfer cut by re-initialisation (the destination device holds its
// request, more words still to come) leaves nothing stranded: after
// initialize of every component the node sends again and a fresh transfer
// arrives complete.
TEST(SoC_comm_inter_adapt, InitializeDropsTransferInFlightAndNodeSendsAgain)
{
    ChildResult r = run_child([] {
        test_adapt_bench b(2, 0);
        b.dev[0]->burst_at(1, 0, 8, 0x100000, 0x40);
        sc_core::sc_start(4.5, sc_core::SC_NS);
        b.alloc->initialize(1);
        b.buff.initialize();
        b.sched.initialize();
        for (size_t i = 0; i < 2; ++i) {
            b.node[i]->initialize();
            b.dev[i]->initialize();
        }
        b.dev[1]->got_data.clear();
        b.dev[0]->burst_at(6, 0, 3, 0x100040, 0x80);
        sc_core::sc_start(20, sc_core::SC_NS);
        dump(b);
        std::cout << "<<data>>" << hex_words(b.dev[1]->got_data) << "<<end>>";
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(section(r.out, "data"), "80 81 82 ");
    EXPECT_NE(section(r.out, "dev1").find("7 RUN 1 t0 n3\n"), std::string::npos) << r.out;
}

// A delivery that finds the device busy waits in the request queue; a
// re-initialisation empties that queue (the waiting request and its queues
// deleted) together with the one the device held, and frees every record.
// The node then takes and plays a fresh delivery.
TEST(SoC_comm_inter_adapt, InitializeEmptiesWaitingRequests)
{
    ChildResult r = run_child([] {
        test_adapt_bench b(3, 0);
        b.dev[1]->hold = true;
        b.dev[0]->burst_at(1, 0, 4, 0x100000, 0x10);
        b.dev[2]->burst_at(1, 0, 4, 0x100100, 0x20);
        sc_core::sc_start(9.5, sc_core::SC_NS);    // node 2's transfer handed the bus at 7
        std::cout << "<<queued>>" << b.node[1]->requestQ.size() << "<<end>>";
        b.alloc->initialize(1);
        b.buff.initialize();
        b.sched.initialize();
        for (size_t i = 0; i < 3; ++i) {
            b.node[i]->initialize();
            b.dev[i]->initialize();
        }
        bool all_free = true;
        for (SoC_comm_inter_adapt* a : b.node)
            for (auto& rec : a->request_mon_DB)
                all_free = all_free && rec.done;
        std::cout << "<<after>>" << b.node[1]->requestQ.size() << " " << all_free << "<<end>>";
        b.dev[1]->hold = false;
        b.dev[1]->got_data.clear();
        b.dev[2]->burst_at(11, 0, 2, 0x100200, 0x30);
        sc_core::sc_start(20, sc_core::SC_NS);
        std::cout << "<<data>>" << hex_words(b.dev[1]->got_data) << "<<end>>";
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(section(r.out, "queued"), "1");
    EXPECT_EQ(section(r.out, "after"), "0 1");
    EXPECT_EQ(section(r.out, "data"), "30 31 ");
}

// A single-request read whose address queue holds exactly its length
// travels with all its addresses at once: the record completes at the next
// pass (NEXT_READ_REQUEST at 3, one edge after the first pass at 2) and the
// destination gets a RUN READ with the three addresses.
TEST(SoC_comm_inter_adapt, SingleRequestReadCarriesAllAddresses)
{
    ChildResult r = run_child([] {
        test_adapt_bench b(2, 0);
        b.dev[0]->read_at(1, 2, 3, 0x100000, 3, true);
        sc_core::sc_start(10, sc_core::SC_NS);
        dump(b);
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(section(r.out, "dev0"), "3 SET_FLAG 8 t2\n");
    EXPECT_EQ(section(r.out, "dev1"), "2 RUN 2 t2 n3\n"
                                   "3 RD t2 100000\n"
                                   "3 RD t2 100004\n"
                                   "3 RD t2 100008\n"
                                   "3 FINISHED t2\n");
}

// A single request whose address sequence differs from its burst length ends
// the program with the request monitor's text and status 1.
TEST(SoC_comm_inter_adapt, SingleRequestWithWrongAddressCountIsFatal)
{
    ChildResult r = run_child([] {
        test_adapt_bench b(2, 0);
        b.dev[0]->read_at(1, 0, 4, 0x100000, 2, true);
        sc_core::sc_start(10, sc_core::SC_NS);
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "\n*** Error in SoC_comm_inter_adapt::request_monitor(): A single request has "
                     "been received on thread#0 but the address sequence length does not match the "
                     "burst length. This intermediate adapter requres the IO device to pre-decode an "
                     "address sequence for a single request.\n Burstlength: 4 Address sequence "
                     "length:2\n");
}

// A write addressed to the writing node itself is dropped by the allocator
// undelivered; the source still streams it to the end and is ready for its
// next notice.
TEST(SoC_comm_inter_adapt, WriteToOwnNodeCompletesWithoutDelivery)
{
    ChildResult r = run_child([] {
        test_adapt_bench b(2, 0);
        b.dev[0]->burst_at(1, 0, 3, 0x000010, 0x1);
        sc_core::sc_start(10, sc_core::SC_NS);
        dump(b);
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(section(r.out, "dev0"), "5 SET_FLAG 6 t0\n");
    EXPECT_EQ(section(r.out, "dev1"), "");
}

struct TargetCase {
    std::vector<std::array<uint32_t, 3>> ranges;    // {node, lo, hi}
    uint32_t addr;
    uint32_t node;
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << "addr 0x" << std::hex << c.addr; }

class AdaptTarget : public ::testing::TestWithParam<TargetCase> {};

// The smallest node whose inclusive range holds the address wins; an address
// of 0 outside every range matches the first entry never set ({0, 0}).
TEST_P(AdaptTarget, SmallestMatchingNode)
{
    const TargetCase c = GetParam();
    ChildResult r = run_child([&] {
        SoC_comm_inter_adapt a("node_0", 0, 8);
        for (auto& e : c.ranges)
            a.push_node_address(e[0], e[1], e[2]);
        std::cout << a.get_target_nodeID(c.addr);
    });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, std::to_string(c.node));
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, AdaptTarget,
    ::testing::Values(TargetCase{ { { 0, 0x0, 0xFFFFF }, { 1, 0x100000, 0x1FFFFF } }, 0x1FFFFF, 1 },
                      TargetCase{ { { 0, 0x0, 0xFFFFF }, { 1, 0x100000, 0x1FFFFF } }, 0x100000, 1 },
                      TargetCase{ { { 2, 0x1000, 0x2000 }, { 3, 0x0, 0xFFFF } }, 0x1800, 2 },
                      TargetCase{ { { 0, 0x100, 0x1FF }, { 1, 0x200, 0x2FF } }, 0x0, 2 }));

struct AdaptError {
    const char* what;
    std::function<void(SoC_comm_inter_adapt&)> act;
    std::string text;
};

void PrintTo(const AdaptError& c, std::ostream* os) { *os << c.what; }

class AdaptErrors : public ::testing::TestWithParam<AdaptError> {};

io_message_type* notice(uint32_t comm, uint32_t type, uint32_t thread)
{
    static word_queue_type q1, q2;
    return new io_message_type{ comm, type, false, thread, 2, &q1, &q2, nullptr };
}

noc_message_type* noc(uint32_t comm, uint32_t to, uint32_t type, uint32_t thread)
{
    noc_message_type* m = new noc_message_type{};
    m->comm = comm;
    m->to = to;
    m->type = type;
    m->threadID = thread;
    return m;
}

const std::string H = "\n*** Error in SoC_comm_inter_adapt::";

// Every fatal condition of the adapter prints its text and exits with 1.
TEST_P(AdaptErrors, PrintsTextAndExitsWithOne)
{
    const AdaptError& c = GetParam();
    ChildResult r = run_child([&] {
        SoC_comm_alloc_bus bus("alloc_bus", false, nullptr, nullptr);
        SoC_comm_inter_adapt a("node_3", 3, 8);
        if (std::string(c.what) != "no allocator")
            a.connect_comm_alloc(&bus);
        c.act(a);
    });
    EXPECT_EQ(r.exit_code, 1) << c.what;
    EXPECT_EQ(r.out, c.text) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AdaptErrors,
    ::testing::Values(
        AdaptError{ "no allocator",
                    [](SoC_comm_inter_adapt& a) { a.io_command(notice(READY, WRITE_DATA_READY, 0)); },
                    H + "io_command()@node_3: alloc is a NULL pointer (allocator not connected).\n" },
        AdaptError{ "notice thread out of range",
                    [](SoC_comm_inter_adapt& a) { a.io_command(notice(READY, WRITE_DATA_READY, 8)); },
                    H + "io_command()@nodeID3 :  Thread ID (8) out of range. Valid range is 0..7.\n" },
        AdaptError{ "pause thread out of range",
                    [](SoC_comm_inter_adapt& a) { a.command(noc(PAUSE, 3, WRITE, 9)); },
                    H + "command()@nodeID3 :  Thread ID (9) out of range. Valid range is 0..7.\n" },
        AdaptError{ "second write notice",
                    [](SoC_comm_inter_adapt& a) {
                        a.io_command(notice(READY, WRITE_DATA_READY, 1));
                        a.io_command(notice(READY, WRITE_DATA_READY, 1));
                    },
                    H + "rx_io_message()@nodeID3 :  Received a request message notification from "
                        "the IO device while already processing a request on this thread.\n0" },
        AdaptError{ "read notice while busy",
                    [](SoC_comm_inter_adapt& a) {
                        a.io_command(notice(READY, WRITE_DATA_READY, 1));
                        a.io_command(notice(READY, RESPONSE, 1));
                    },
                    H + "rx_io_message()@nodeID3 :  Received a request message notification from "
                        "the IO device while already processing a request on this thread.\n" },
        AdaptError{ "second response notice",
                    [](SoC_comm_inter_adapt& a) {
                        a.io_command(notice(READY, READ_DATA_READY, 1));
                        a.io_command(notice(READY, READ_DATA_READY, 1));
                    },
                    H + "rx_io_message()@nodeID3 :  Received a response message notification from "
                        "the IO device while already processing a request on this thread.\n" },
        AdaptError{ "ready type",
                    [](SoC_comm_inter_adapt& a) { a.io_command(notice(READY, 9, 0)); },
                    H + "rx_io_message()@nodeID3 :  Unknown type received for READY(9)\n" },
        AdaptError{ "finished type",
                    [](SoC_comm_inter_adapt& a) {
                        a.io_command(new io_message_type{ FINISHED, 4, false, 0, 0, nullptr,
                                                          nullptr, nullptr });
                    },
                    H + "rx_io_message()@nodeID3 :  Unknown type received for FINISHED(4)\n" },
        AdaptError{ "device comm",
                    [](SoC_comm_inter_adapt& a) { a.io_command(notice(RESUME, 4, 0)); },
                    H + "rx_io_message()@nodeID3 :  Unknown command received (3)\n" },
        AdaptError{ "wrong node",
                    [](SoC_comm_inter_adapt& a) { a.command(noc(RUN, 2, WRITE, 0)); },
                    H + "command()@node_3: Incorrect targe IO adaptor for message. Target node id: 2 "
                        "Received by node id: 3\n" },
        AdaptError{ "read while busy",
                    [](SoC_comm_inter_adapt& a) {
                        a.io_command(notice(READY, WRITE_DATA_READY, 0));
                        a.command(noc(RUN, 3, READ, 0));
                    },
                    H + "rx_noc_message()@nodeID3 :  Received a read request message notification "
                        "from the IO device while already processing a request on this thread.\n" },
        AdaptError{ "run type",
                    [](SoC_comm_inter_adapt& a) { a.command(noc(RUN, 3, 5, 0)); },
                    H + "rx_noc_message()@nodeID3 :  Unknown type received for RUN (5)\n" },
        AdaptError{ "noc comm",
                    [](SoC_comm_inter_adapt& a) { a.command(noc(GRANTED, 3, WRITE, 0)); },
                    "\n*** Error in void SoC_comm_inter_adapt::rx_noc_message()@nodeID3 :  Received "
                    "unknown comm-type (21) Expected RUN.\n" },
        AdaptError{ "no address match",
                    [](SoC_comm_inter_adapt& a) { a.get_target_nodeID(0x5000); },
                    H + "get_target_nodeID()@nodeID3 :  Address 0x5000 does not exists in "
                        "node_address_matrix. Has it been initialized?\n" },
        AdaptError{ "node id 512",
                    [](SoC_comm_inter_adapt& a) { a.push_node_address(512, 0, 1); },
                    H + "push_node_address()@nodeID3 :  Node ID (512) out of range. Valid range "
                        "is 0..511.\n" },
        AdaptError{ "no device",
                    [](SoC_comm_inter_adapt& a) { a.set_IOdevice_flag(NEXT_WRITE_DATA, 0); },
                    H + "send_io_request_message()@node_3: iodev is a NULL pointer (IO device "
                        "module not connected).\n" }),
    [](const ::testing::TestParamInfo<AdaptError>& i) {
        std::string n = i.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

}  // namespace

namespace {

// Allocator stand-in: keeps what the adapter asks for.
class keep_alloc : public abs_comm_alloc {
public:
    explicit keep_alloc(sc_core::sc_module_name n) : abs_comm_alloc(n) {}
    ~keep_alloc() override
    {
        for (noc_message_type* m : got) {
            delete m->addrQ;
            delete m->dataQ;
            delete m;
        }
    }
    void comm_allocate(noc_message_type* m) override { got.push_back(m); }
    std::vector<noc_message_type*> got;
};

// Device stand-in: keeps the I/O requests and flags, answers nothing.
class keep_dev : public abs_iodev {
public:
    explicit keep_dev(sc_core::sc_module_name n) : abs_iodev(n) {}
    ~keep_dev() override
    {
        for (io_message_type* m : got)
            delete m;
    }
    void io_command(io_message_type* m) override { got.push_back(m); }
    std::vector<io_message_type*> got;
};

struct two_reads_tb : sc_core::sc_module {
    SC_HAS_PROCESS(two_reads_tb);
    SoC_comm_inter_adapt* ad;
    keep_alloc* al;
    explicit two_reads_tb(sc_core::sc_module_name n, SoC_comm_inter_adapt* a, keep_alloc* l)
        : sc_module(n), ad(a), al(l)
    {
        SC_THREAD(run);
    }
    static noc_message_type* read_for_node0(uint32_t from, uint32_t units)
    {
        noc_message_type* m = new noc_message_type{};
        m->comm = RUN;
        m->type = READ;
        m->from = from;
        m->to = 0;
        m->threadID = 0;
        m->dataUnits = units;
        m->addrQ = new word_queue_type;
        return m;
    }
    void run()
    {
        wait(1, sc_core::SC_NS);
        word_queue_type respQ{7, 8, 9, 10, 11};
        ad->command(read_for_node0(1, 2));
        ad->command(read_for_node0(2, 3));
        std::cout << "free " << ad->response_mon_DB[0].from << "/"
                  << ad->response_mon_DB[0].dataUnits << "\n";
        ad->io_command(new io_message_type{READY, READ_DATA_READY, false, 0, 9, &respQ,
                                           nullptr, nullptr});
        for (int i = 0; i < 3; ++i)
            ad->response_monitor();    // new transfer, one word, completion
        std::cout << "freed " << ad->response_mon_DB[0].from << "/"
                  << ad->response_mon_DB[0].dataUnits << "\n";
        ad->io_command(new io_message_type{READY, READ_DATA_READY, false, 0, 9, &respQ,
                                           nullptr, nullptr});
        for (int i = 0; i < 4; ++i)
            ad->response_monitor();
        for (noc_message_type* m : al->got)
            std::cout << "to " << m->to << " units " << m->dataUnits << " words "
                      << m->dataQ->size() << "\n";
        std::cout << "end " << ad->response_mon_DB[0].done << "\n";
    }
};

}  // namespace

// Two nodes read from node 0 on the same thread; the second read arrives while
// the first one's response has not gone out. Each response goes to its own
// reader with its own length (2 words to node 1, then 3 words to node 2); the
// second arrival must not overwrite the record of the first.
TEST(SoC_comm_inter_adapt, SecondReadOnThreadWaitsForFirstResponse)
{
    auto r = run_child([] {
        SoC_comm_inter_adapt ad("node_0", 0, 8);
        keep_dev dev("io_port_0");
        keep_alloc al("alloc");
        ad.connect_iodev(&dev);
        ad.connect_comm_alloc(&al);
        sc_core::sc_clock clk("clk", 10, sc_core::SC_NS);
        ad.clock(clk);
        dev.clock(clk);
        two_reads_tb tb("tb", &ad, &al);
        sc_core::sc_start(5, sc_core::SC_NS);
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "free 1/2\nfreed 2/3\nto 1 units 2 words 2\nto 2 units 3 words 3\nend 1\n");
}
