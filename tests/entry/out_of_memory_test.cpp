// The program's new-handler: an allocation that fails ends the run like any
// other error.
#include <cstddef>
#include <fstream>
#include <iostream>
#include <limits>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "out_of_memory.h"
#include "rtos/vesk_exit.h"
#include "support/child_run.h"

namespace {

struct OomCase {
    const char* name;
    bool real_allocation;  // false: the installed handler is called directly
};

void PrintTo(const OomCase& c, std::ostream* os)
{
    *os << c.name;
}

class OutOfMemory : public ::testing::TestWithParam<OomCase> {};

// A run whose allocation fails exits with 1 after what it had written, in
// standard output and in a registered output file, has been flushed, and
// the fixed message follows on standard output; without the handler the
// kernel would end it with an uncaught std::bad_alloc (an abort). The
// sanitizer's allocator reports a failed allocation itself and calls no
// new-handler, so there only the installed handler is called.
TEST_P(OutOfMemory, EndsTheRunWithStatusOne)
{
    const OomCase c = GetParam();
#if defined(__SANITIZE_ADDRESS__)
    if (c.real_allocation)
        GTEST_SKIP() << "the sanitizer's allocator does not call the new-handler";
#endif
    TempDir dir;
    const std::string log = dir.file("soc.log");
    ChildResult r = run_child([&] {
        install_out_of_memory_handler();
        std::ofstream file(log);
        vesk_register_stream(&file);
        file << "line of a log";
        std::cout << "before the allocation";
        if (c.real_allocation) {
            std::cout << ::operator new(std::numeric_limits<size_t>::max() / 2);
        } else {
            std::get_new_handler()();
        }
        std::cout << "after the allocation";
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.out, "before the allocation\n*** Error: out of memory: the simulator could not allocate the memory it "
                     "needs. The run ends.\n");
    EXPECT_EQ(dir.read("soc.log"), "line of a log");
}

INSTANTIATE_TEST_SUITE_P(Cases, OutOfMemory,
                         ::testing::Values(OomCase{ "FailedAllocation", true }, OomCase{ "HandlerCalled", false }),
                         [](const ::testing::TestParamInfo<OomCase>& i) { return std::string(i.param.name); });

} // namespace
