#pragma once
// The one rule for decimal integers in the game's texts (the parameter and
// pattern files through the text scanner, the boss scripts' arguments, the
// progress file): an optional "+" or "-" directly followed by digits.  A
// number whose value as written lies outside what its field holds is
// damage, as letters in place of its digits are: a reader reports it the
// way it reports those, and keeps no part of it (never its low bits).
#include <cstddef>
#include <cstdint>
#include <string_view>

struct SDecimal {
    std::size_t length = 0;  // characters of the number (sign and digits); 0: no number here
    bool fits = false;       // its value lies within the range asked for
    int64_t value = 0;       // that value when it fits, else 0
};

// The number at the very start of text (no blanks are passed), checked
// against [min, max]; leading zeros count for nothing.
SDecimal ReadDecimal(std::string_view text, int64_t min, int64_t max);

// The same for a field of 32-bit int.
inline SDecimal ReadDecimalInt(std::string_view text) { return ReadDecimal(text, INT32_MIN, INT32_MAX); }
