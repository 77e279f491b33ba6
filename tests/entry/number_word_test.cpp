// Number words of the command line: plain decimal digits within 32 bits.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "number_word.h"
#include "support/child_run.h"

namespace {

struct WordCase {
    const char* word;
    bool valid;
    uint32_t value;
};

void PrintTo(const WordCase& c, std::ostream* os)
{
    *os << '"' << c.word << '"';
}

class NumberWord : public ::testing::TestWithParam<WordCase> {};

TEST_P(NumberWord, ParsesOnlyPlainDecimals)
{
    const WordCase& c = GetParam();
    uint32_t v = 12345;
    EXPECT_EQ(parse_number_word(c.word, v), c.valid);
    EXPECT_EQ(v, c.valid ? c.value : 12345u) << "a rejected word leaves the value alone";
}

// 4294967295 is the largest 32-bit value; one more is out of range, also
// when the digits would wrap around to a small number (4294967297 -> 1).
INSTANTIATE_TEST_SUITE_P(
    Words, NumberWord,
    ::testing::Values(WordCase{ "0", true, 0 }, WordCase{ "1", true, 1 },
                      WordCase{ "007", true, 7 }, WordCase{ "4294967295", true, 4294967295u },
                      WordCase{ "00000000004294967295", true, 4294967295u },
                      WordCase{ "4294967296", false, 0 }, WordCase{ "4294967297", false, 0 },
                      WordCase{ "18446744073709551617", false, 0 }, WordCase{ "", false, 0 },
                      WordCase{ "-1", false, 0 }, WordCase{ "+1", false, 0 },
                      WordCase{ " 1", false, 0 }, WordCase{ "1 ", false, 0 },
                      WordCase{ "12ab", false, 0 }, WordCase{ "0x10", false, 0 },
                      WordCase{ "1.5", false, 0 }, WordCase{ "abc", false, 0 }));

// Below the minimum is rejected like a malformed word, naming it.
TEST(NumberWordCheck, BelowMinimumEndsTheRun)
{
    ChildResult r = run_child([] { number_word("0", "number of processing elements", 1); });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "\n*** Error in command line: number of processing elements \"0\" is not a "
                     "decimal number from 1 to 4294967295.\n");
}

} // namespace
