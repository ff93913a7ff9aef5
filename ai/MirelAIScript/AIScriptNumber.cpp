/*
 * Reads integer and real script arguments and reports any that overflow to the number checks
 * standing on this thread. Each check links to the one outside it through t_pCheck, so checks form
 * a stack by construction order. Damaged walks that chain from the innermost check outward. It
 * records the first bad number in each check and uses the copies a check was told about to map the
 * position into the text the next check out reads.
 */
#include "ai/MirelAIScript/AIScriptNumber.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/DecimalNumber.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

const char* SkipSpace(const char* text)
{
    while (IsSpace(*text))
        ++text;
    return text;
}

// The innermost check standing on this thread.
thread_local CAINumberCheck* t_pCheck = nullptr;

// A real argument as atof reads it, where its text stands, and whether it
// is beyond a float (a tiny one that rounds toward 0 is not).
struct SReal {
    float value = 0.0f;
    const char* at = nullptr;
    std::size_t length = 0;
    bool beyond = false;
};

SReal ReadReal(const char* text)
{
    SReal r;
    if (text == nullptr)
        return r;
    r.at = SkipSpace(text);
    char* stop = nullptr;
    errno = 0;
    r.value = std::strtof(r.at, &stop);
    r.length = static_cast<std::size_t>(stop - r.at);
    // ERANGE is also set on underflow; requiring infinity keeps a tiny value that rounds toward
    // zero from counting as damage.
    r.beyond = errno == ERANGE && std::isinf(r.value);
    return r;
}

}  // namespace

int32_t AIScriptAtoi(const char* text)
{
    if (text == nullptr)
        return 0;
    text = SkipSpace(text);
    const SDecimal d = ReadDecimalInt(text);
    // A text with no digits has length 0 and reads as 0 without being damage.
    if (d.length > 0 && !d.fits)
        CAINumberCheck::Damaged(text, d.length);
    return static_cast<int32_t>(d.value);
}

float AIScriptAtof(const char* text)
{
    const SReal r = ReadReal(text);
    if (!r.beyond)
        return r.value;
    CAINumberCheck::Damaged(r.at, r.length);
    return 0.0f;
}

int32_t AIScriptRealToInt(const char* text)
{
    const SReal r = ReadReal(text);
    if (std::isnan(r.value))
        return 0;
    // Every float of this range truncates into an int.
    const double v = r.value;
    // Both bounds are exclusive; the float just below -2^31 already lies below -2147483649.0, so
    // every float that passes truncates into range, and 2^31 itself fails.
    if (!r.beyond && v > -2147483649.0 && v < 2147483648.0)
        return static_cast<int32_t>(v);
    CAINumberCheck::Damaged(r.at, r.length);
    return 0;
}

std::string AIScriptFormatFloat(float value)
{
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char buf[48];
    // Nine significant digits are enough for any float to read back to the same value.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    return buf;
}

CAINumberCheck::CAINumberCheck() : m_pOuter(t_pCheck) { t_pCheck = this; }

CAINumberCheck::~CAINumberCheck() { t_pCheck = m_pOuter; }

void CAINumberCheck::Copied(const char* copy, std::size_t length, const char* from)
{
    m_Copies.push_back({copy, length, from});
}

void CAINumberCheck::Damaged(const char* at, std::size_t length)
{
    const std::string text(at, length);
    for (CAINumberCheck* check = t_pCheck; check != nullptr; check = check->m_pOuter) {
        // Only the first damaged number seen while a check stands is kept; an empty text stores
        // "?" so that AllFit still turns false.
        if (check->m_strFirst.empty()) {
            check->m_strFirst = text.empty() ? std::string("?") : text;
            check->m_pFirstAt = at;
        }
        // Where the number stands in the text the next check out reads.
        const char* outer = nullptr;
        for (const SCopy& c : check->m_Copies)
            if (at != nullptr && at >= c.copy && at < c.copy + c.length)
                outer = c.from + (at - c.copy);
        // A position found in no recorded copy reaches the outer check as null when this check had
        // copies, leaving the outer FirstAt null; a check with no copies passes the pointer on
        // unchanged.
        at = outer != nullptr ? outer : check->m_Copies.empty() ? at : nullptr;
    }
}
