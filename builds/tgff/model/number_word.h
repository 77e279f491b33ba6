// Conversion of the number words of the command line.
#pragma once

#include <cstdint>

// True when word is a plain decimal number (digits only, at least one) that
// fits in 32 bits unsigned; its value is then stored in value.
bool parse_number_word(const char* word, uint32_t& value);

// The number in word, at least minimum; otherwise prints an error naming the
// word and what it stands for, and ends the run.
uint32_t number_word(const char* word, const char* what, uint32_t minimum);
