#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "rtos/rtos_types.h"

namespace {

message_type with_priority(uint32_t p, uint32_t tag)
{
    message_type m{};
    m.priority = p;
    m.tnum = tag;
    return m;
}

// Equal priorities are equivalent, so a stable sort keeps their arrival order.
TEST(MessageType, StableSortKeepsArrivalOrderOfEqualPriorities)
{
    std::vector<message_type> v{ with_priority(5, 'a'), with_priority(3, 'b'), with_priority(5, 'c') };
    EXPECT_FALSE(v[0] < v[2]);
    EXPECT_FALSE(v[2] < v[0]);
    std::stable_sort(v.begin(), v.end());
    EXPECT_EQ(v[0].tnum, uint32_t('b'));
    EXPECT_EQ(v[1].tnum, uint32_t('a'));
    EXPECT_EQ(v[2].tnum, uint32_t('c'));
}

// Priorities compare unsigned; ageing stops at 0.
TEST(MessageType, PrioritiesAreUnsignedAndAgeingStopsAtZero)
{
    EXPECT_TRUE(with_priority(0, 0) < with_priority(0xFFFFFFFFu, 0));
    message_type m = with_priority(1, 0);
    m.inc_priority();
    EXPECT_EQ(m.priority, 0u);
    m.inc_priority();
    EXPECT_EQ(m.priority, 0u);
}

// Task 3 of application 2 is pincode 0x32.
TEST(MessageType, PincodeEncodesTaskAndApplication)
{
    EXPECT_EQ(make_pincode(3, 2), 0x32u);
    EXPECT_EQ(pincode_task(0x32), 3u);
    EXPECT_EQ(pincode_app(0x32), 2u);
}

} // namespace
