#include "core/DecimalNumber.h"

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

SDecimal ReadDecimal(std::string_view text, int64_t min, int64_t max)
{
    SDecimal d;
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        at = 1;
    if (at >= text.size() || !IsDigit(text[at]))
        return d;
    // Past 2^63 the magnitude is held just above it, beyond every bound a
    // caller can ask for, so a number of any length reads without overflow.
    constexpr uint64_t kPast = uint64_t{1} << 63;
    uint64_t magnitude = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
        if (magnitude > kPast)
            continue;
        const uint64_t digit = static_cast<uint64_t>(text[at] - '0');
        magnitude = magnitude > kPast / 10u ? kPast + 1u : magnitude * 10u + digit;
    }
    d.length = at;
    if (negative) {
        // -2^63 is the lowest a caller can ask for.
        if (magnitude > kPast)
            return d;
        const int64_t v = magnitude == kPast ? INT64_MIN : -static_cast<int64_t>(magnitude);
        d.fits = v >= min && v <= max;
        d.value = d.fits ? v : 0;
    } else {
        d.fits = magnitude <= static_cast<uint64_t>(INT64_MAX) && static_cast<int64_t>(magnitude) >= min &&
                 static_cast<int64_t>(magnitude) <= max;
        d.value = d.fits ? static_cast<int64_t>(magnitude) : 0;
    }
    return d;
}
