#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "extension/TL_linklist.h"

namespace {

// Values are pointers into this array, so a null get() is distinguishable.
int v[8] = { 0, 1, 2, 3, 4, 5, 6, 7 };

// Walks from the head with the users' idiom and lists the values seen.
std::vector<int> walk(linklist<int*>& l)
{
    std::vector<int> seen;
    l.first();
    if (l.get() == nullptr)
        return seen;
    do
        seen.push_back(*l.get());
    while (l.fwd());
    return seen;
}

// A new list and a cleared list have no cursor: get() null, fwd() and
// erase() refuse.
TEST(Linklist, NewAndClearedListsHaveNoCursor)
{
    linklist<int*> l;
    EXPECT_TRUE(l.empty());
    EXPECT_EQ(l.get(), nullptr);
    EXPECT_FALSE(l.fwd());
    EXPECT_FALSE(l.erase());

    l.push_back(&v[1]);
    l.push_back(&v[2]);
    l.clear();
    EXPECT_TRUE(l.empty());
    EXPECT_EQ(l.get(), nullptr);
    EXPECT_FALSE(l.fwd());
    EXPECT_FALSE(l.erase());
    EXPECT_TRUE(walk(l).empty());
}

// The first element appended to an empty list becomes current at once; later
// appends leave the cursor where it is.
TEST(Linklist, PushBackOnEmptyListMakesElementCurrent)
{
    linklist<int*> l;
    l.push_back(&v[1]);
    EXPECT_EQ(l.get(), &v[1]);
    l.push_back(&v[2]);
    EXPECT_EQ(l.get(), &v[1]);
    EXPECT_TRUE(l.fwd());
    EXPECT_EQ(l.get(), &v[2]);
    EXPECT_FALSE(l.fwd());
    EXPECT_EQ(l.get(), &v[2]);
}

struct EraseCase {
    int position;                 // 1-based position erased in the list 1, 2, 3
    bool get_null_after;          // get() right after the erase yields null
    int next;                     // value fwd() moves onto; 0: fwd() returns false
    std::vector<int> rest;        // list afterwards
};

class LinklistErase : public ::testing::TestWithParam<EraseCase> {};

// Erasing and then fwd() goes on with the element after the erased one:
// before-first after the head, the predecessor after the middle and the tail.
TEST_P(LinklistErase, FwdAfterEraseContinuesWithFollower)
{
    const EraseCase& c = GetParam();
    linklist<int*> l;
    for (int i = 1; i <= 3; ++i)
        l.push_back(&v[i]);
    l.first();
    for (int i = 1; i < c.position; ++i)
        ASSERT_TRUE(l.fwd());
    ASSERT_TRUE(l.erase());
    EXPECT_EQ(l.get() == nullptr, c.get_null_after);
    if (c.next == 0) {
        EXPECT_FALSE(l.fwd());
    } else {
        ASSERT_TRUE(l.fwd());
        EXPECT_EQ(l.get(), &v[c.next]);
    }
    EXPECT_EQ(walk(l), c.rest);
}

INSTANTIATE_TEST_SUITE_P(Positions, LinklistErase,
                         ::testing::Values(EraseCase{ 1, true, 2, { 2, 3 } },
                                           EraseCase{ 2, false, 3, { 1, 3 } },
                                           EraseCase{ 3, false, 0, { 1, 2 } }),
                         [](const ::testing::TestParamInfo<EraseCase>& i) {
                             return "Position" + std::to_string(i.param.position);
                         });

// Erasing the only element empties the list and leaves no cursor.
TEST(Linklist, EraseOnlyElementEmptiesList)
{
    linklist<int*> l;
    l.push_back(&v[4]);
    EXPECT_TRUE(l.erase());
    EXPECT_TRUE(l.empty());
    EXPECT_EQ(l.get(), nullptr);
    EXPECT_FALSE(l.fwd());
    EXPECT_FALSE(l.erase());
    l.push_back(&v[5]);
    EXPECT_EQ(l.get(), &v[5]);
}

// A walk that erases some elements and appends others, as the reservation
// buffer's pass does: every element present or appended is visited exactly
// once, the appended ones after the old ones, and only erased ones vanish.
TEST(Linklist, WalkWithErasesAndAppendsVisitsEachOnce)
{
    linklist<int*> l;
    for (int i = 1; i <= 4; ++i)
        l.push_back(&v[i]);
    std::vector<int> seen;
    l.first();
    do {
        int x = *l.get();
        seen.push_back(x);
        if (x == 1)
            l.push_back(&v[5]);   // appended while the head is current
        if (x == 3)
            l.push_back(&v[6]);
        if (x == 1 || x == 4 || x == 6) {
            ASSERT_TRUE(l.erase());
        }
    } while (l.fwd());
    EXPECT_EQ(seen, (std::vector<int>{ 1, 2, 3, 4, 5, 6 }));
    EXPECT_EQ(walk(l), (std::vector<int>{ 2, 3, 5 }));
}

// Erasing the head while it is the only old element and an append happened
// during its handling (a hand-over at the expiry of the only held transfer).
TEST(Linklist, AppendThenEraseOnlyOldElement)
{
    linklist<int*> l;
    l.push_back(&v[1]);
    std::vector<int> seen;
    l.first();
    do {
        int x = *l.get();
        seen.push_back(x);
        if (x == 1) {
            l.push_back(&v[2]);
            EXPECT_TRUE(l.erase());
        }
    } while (l.fwd());
    EXPECT_EQ(seen, (std::vector<int>{ 1, 2 }));
    EXPECT_EQ(walk(l), (std::vector<int>{ 2 }));
}

} // namespace
