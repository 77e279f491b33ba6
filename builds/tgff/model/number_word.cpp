/*
 * Accepts only strict decimal words and leaves the caller's value untouched on failure, while the
 * wrapper ends the run instead.
 */
#include "number_word.h"

#include <iostream>

#include "rtos/vesk_exit.h"

bool parse_number_word(const char* word, uint32_t& value)
{
    if (word == nullptr || *word == '\0')
        return false;
    uint64_t v = 0;
    for (const char* c = word; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9')
            return false;
        v = v * 10 + static_cast<uint64_t>(*c - '0');
        // Checked after each digit, so v never exceeds 32 bits before the next multiplication;
        // 4294967296 fails on its last digit.
        if (v > UINT32_MAX)
            return false;
    }
    value = static_cast<uint32_t>(v);
    return true;
}

uint32_t number_word(const char* word, const char* what, uint32_t minimum)
{
    uint32_t value = 0;
    if (!parse_number_word(word, value) || value < minimum) {
        std::cout << "\n*** Error in command line: " << what << " \"" << word
                  << "\" is not a decimal number from " << minimum << " to "
                  << UINT32_MAX << ".\n";
        vesk_error_exit();
    }
    return value;
}
