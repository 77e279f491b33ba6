// The kernel's floor for a clocked model: one 1 ns clock "Clk" (duty cycle 0.5)
// and N SC_METHOD processes on its rising edge, each decrementing a counter.
// Usage: floor <N processes> <simulated ns>
// Prints the sum of the counters at the end, so the work cannot be dropped.

#include <systemc.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <vector>

// One clocked process and its counter.
SC_MODULE(counter)
{
    sc_in<bool> clock; // rising edge drives the decrement

    std::uint32_t count = 0xFFFFFFFFu;

    SC_CTOR(counter)
    {
        SC_METHOD(decrement);
        sensitive << clock.pos();
        dont_initialize();
    }

    void decrement() { --count; }
};

int sc_main(int argc, char* argv[])
{
    if (argc < 3) {
        std::cout << "usage: floor <N processes> <simulated ns>" << std::endl;
        return 1;
    }
    const unsigned n = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
    const double ns = std::strtod(argv[2], nullptr);

    sc_clock clk("Clk", 1, SC_NS, 0.5);
    std::vector<counter*> counters;
    for (unsigned i = 0; i < n; ++i) {
        counters.push_back(new counter(sc_gen_unique_name("counter")));
        counters.back()->clock(clk);
    }
    sc_start(ns, SC_NS);

    std::uint64_t sum = 0;
    for (counter* c : counters) {
        sum += c->count;
        delete c;
    }
    std::cout << "counters " << sum << std::endl;
    return 0;
}
