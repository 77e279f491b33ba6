// The word queue against a plain queue, and its size against the words it
// holds.
#include <cstdint>
#include <deque>
#include <functional>
#include <ostream>
#include <string>

#include <malloc.h>

#include <gtest/gtest.h>

#include "rtos/word_queue.h"

namespace {

// Every operation done on both queues; after each one they must hold the same
// words (checked on a copy, so that the queue itself is left as it is).
struct Pair {
    word_queue q;
    std::deque<uint32_t> ref;

    void push(uint32_t w)
    {
        q.push_back(w);
        ref.push_back(w);
        check();
    }
    void pop()
    {
        q.pop_front();
        ref.pop_front();
        check();
    }
    void append(uint32_t first, uint32_t step, size_t n)
    {
        q.append(first, step, n);
        for (size_t i = 0; i < n; ++i)
            ref.push_back(first + step * uint32_t(i));
        check();
    }
    void append(const word_queue& other, const std::deque<uint32_t>& other_ref)
    {
        q.append(other);
        ref.insert(ref.end(), other_ref.begin(), other_ref.end());
        check();
    }
    void pop(size_t n)
    {
        q.pop_front(n);
        ref.erase(ref.begin(), ref.begin() + n);
        check();
    }
    void check() const
    {
        ASSERT_EQ(q.size(), ref.size());
        ASSERT_EQ(q.empty(), ref.empty());
        word_queue copy(q);
        for (uint32_t w : ref) {
            ASSERT_FALSE(copy.empty());
            ASSERT_EQ(copy.front(), w);
            copy.pop_front();
        }
        ASSERT_TRUE(copy.empty());
    }
};

struct QueueCase {
    const char* name;
    std::function<void(Pair&)> ops;
};

void PrintTo(const QueueCase& c, std::ostream* os)
{
    *os << c.name;
}

class WordQueue : public ::testing::TestWithParam<QueueCase> {};

// Each sequence of operations leaves the words a plain queue would hold, in
// its order: runs that continue, runs that break, steps that wrap past 2^32,
// pops that end a run in the middle of another's pushes.
TEST_P(WordQueue, HoldsTheWordsOfAPlainQueue)
{
    Pair p;
    GetParam().ops(p);
    p.check();
    while (!p.ref.empty())
        p.pop();
}

const QueueCase queue_cases[] = {
    { "PackageIds", [](Pair& p) { for (uint32_t i = 0; i < 20; ++i) p.push(i); } },
    { "Copies", [](Pair& p) { for (int i = 0; i < 5; ++i) p.push(0x100201); } },
    { "TwoTransfersInARow", [](Pair& p) {
          p.append(0, 1, 6);
          p.append(0, 1, 4);
          p.push(4);
      } },
    { "BreaksAndRestarts", [](Pair& p) {
          for (uint32_t w : { 7u, 7u, 8u, 9u, 9u, 9u, 1u, 3u, 5u, 4u, 3u, 2u, 2u })
              p.push(w);
      } },
    { "StepThatWraps", [](Pair& p) {
          p.push(0xFFFFFFFEu);
          p.push(0xFFFFFFFFu);
          p.push(0);
          p.push(1);
          p.append(0xFFFFFFF0u, 0x10, 3);
          p.append(0x20, 0x10, 2);
      } },
    { "PopThenPushContinues", [](Pair& p) {
          p.push(1);
          p.push(2);
          p.pop();
          p.pop();
          p.push(9);
          p.push(3);
          p.pop();
          p.push(5);
          p.push(7);
      } },
    { "PopToOneThenNewStep", [](Pair& p) {
          p.append(10, 5, 3);
          p.pop();
          p.pop();
          p.push(11);
          p.push(12);
      } },
    { "CopiesConstructed", [](Pair& p) {
          p.q = word_queue(4, 0x2003);
          p.ref.assign(4, 0x2003);
          p.check();
          p.push(0x2003);
          p.push(0x2004);
      } },
    { "ListConstructed", [](Pair& p) {
          p.q = word_queue{ 3, 1, 4, 1, 5 };
          p.ref = { 3, 1, 4, 1, 5 };
          p.check();
          p.push(9);
      } },
    { "AppendQueue", [](Pair& p) {
          p.append(0, 1, 3);
          const word_queue other{ 3, 4, 9, 9 };
          p.append(other, { 3, 4, 9, 9 });
          p.append(other, { 3, 4, 9, 9 });
      } },
    { "AppendEmptyAndSingle", [](Pair& p) {
          p.append(4, 1, 0);
          p.append(4, 1, 1);
          p.append(5, 7, 1);
          p.append(word_queue(), {});
      } },
    { "PopMany", [](Pair& p) {
          p.append(0, 1, 10);
          p.push(50);
          p.append(3, 0, 4);
          p.pop(12);
          p.pop(0);
          p.push(3);
          p.pop(4);
      } },
    { "RunsEmptyThenRefills", [](Pair& p) {
          // the emptied last run is taken by the next push, append or copy
          p.append(0, 1, 3);
          p.pop(3);
          p.append(5, 2, 4);
          p.pop(4);
          p.push(8);
          p.pop();
          p.append(word_queue{ 1, 1, 2 }, { 1, 1, 2 });
          p.pop(2);
          p.push(2);
          p.push(9);
      } },
    { "ClearThenReuse", [](Pair& p) {
          p.append(0, 1, 8);
          p.q.clear();
          p.ref.clear();
          p.check();
          p.push(6);
          p.push(6);
      } },
    { "ManyRunsWithPops", [](Pair& p) {
          // a run every two words, a pop every third push: used-up runs are
          // dropped as the vector fills
          uint32_t x = 12345;
          for (int i = 0; i < 3000; ++i) {
              x = x * 1103515245u + 12345u;
              p.q.push_back(x >> 8);
              p.ref.push_back(x >> 8);
              if (i % 3 == 2) {
                  p.q.pop_front();
                  p.ref.pop_front();
              }
          }
          p.check();
      } },
};

INSTANTIATE_TEST_SUITE_P(Cases, WordQueue, ::testing::ValuesIn(queue_cases),
                         [](const ::testing::TestParamInfo<QueueCase>& i) { return std::string(i.param.name); });

size_t heap_in_use() { return mallinfo2().uordblks; }

struct SizeCase {
    const char* name;
    std::function<void(word_queue&)> fill;
    size_t words;
};

void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class WordQueueSize : public ::testing::TestWithParam<SizeCase> {};

// The queues of a transfer of the largest length the reader takes (2^31 - 1
// words) and those of words moved one at a time take a few hundred bytes:
// a plain queue would take 8 GB for the first and 4 MB for the last ones.
TEST_P(WordQueueSize, DoesNotGrowWithTheWords)
{
    const SizeCase& c = GetParam();
    const size_t before = heap_in_use();
    {
        word_queue q;
        c.fill(q);
        EXPECT_EQ(q.size(), c.words);
        EXPECT_LT(heap_in_use() - before, 256u);
    }
    EXPECT_EQ(heap_in_use(), before);
}

const SizeCase size_cases[] = {
    { "AddressCopies", [](word_queue& q) { q = word_queue(2147483647u, 0x100201); }, 2147483647u },
    { "PackageIds", [](word_queue& q) { q.append(0, 1, 2147483647u); }, 2147483647u },
    { "PushedOneByOne", [](word_queue& q) {
          for (uint32_t i = 0; i < 1000000; ++i)
              q.push_back(i);
      }, 1000000 },
    { "MovedOneByOne", [](word_queue& q) {
          // a queue that words keep passing through, as in a device
          word_queue from;
          from.append(0, 1, 2000000);
          for (int i = 0; i < 1000000; ++i) {
              q.push_back(from.front());
              from.pop_front();
              q.push_back(from.front());
              from.pop_front();
              q.pop_front();
          }
      }, 1000000 },
    { "TwoTransfersBehindEachOther", [](word_queue& q) {
          q.append(0, 1, 2147483647u);
          q.append(0, 1, 2147483647u);
          q.pop_front(2147483647u);
          q.push_back(0x7FFFFFFFu);
      }, 2147483648u },
};

INSTANTIATE_TEST_SUITE_P(Cases, WordQueueSize, ::testing::ValuesIn(size_cases),
                         [](const ::testing::TestParamInfo<SizeCase>& i) { return std::string(i.param.name); });

} // namespace
