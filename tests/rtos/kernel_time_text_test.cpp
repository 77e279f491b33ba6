#include <string>

#include <gtest/gtest.h>
#include <systemc>

#include "rtos/kernel_time_text.h"

namespace {

using sc_core::sc_time;
using sc_core::SC_NS;
using sc_core::SC_US;

// The kept text follows every change of time, back and forth, and is the
// kernel's own text each time (zero as "0 s", the largest whole unit otherwise).
TEST(KernelTimeText, FollowsEveryChangeOfTime)
{
    const sc_time times[] = { sc_core::SC_ZERO_TIME, sc_time(250, SC_NS), sc_time(250, SC_NS),
                              sc_time(3, SC_US), sc_time(3001, SC_NS), sc_core::SC_ZERO_TIME,
                              sc_time(3, SC_US) };
    const char* expected[] = { "0 s", "250 ns", "250 ns", "3 us", "3001 ns", "0 s", "3 us" };
    for (unsigned i = 0; i < sizeof times / sizeof times[0]; ++i) {
        EXPECT_EQ(kernel_time_text(times[i]), expected[i]) << "case " << i;
        EXPECT_EQ(kernel_time_text(times[i]), times[i].to_string()) << "case " << i;
    }
}

} // namespace
