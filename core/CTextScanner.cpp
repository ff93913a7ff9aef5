/*
 * Reads numbers, tokens and keywords from one line held by position and length, where At turns any
 * out-of-range read into a zero byte so scans stop at the end. ReadFloat builds on ReadInt, and
 * IsToken on ReadToken; GetInt and GetFloat wrap the readers with blank skipping.
 */
#include "core/CTextScanner.h"

#include <cstdint>
#include <string_view>

#include "core/DecimalNumber.h"
#include "core/Verify.h"

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

void CTextScanner::SetPos(int p) { m_nPos = p >= 0 && p < m_nLen ? p : 0; }

char CTextScanner::GetChar(bool peek)
{
    char c = At(m_nPos);
    if (!peek && m_nPos < m_nLen)
        ++m_nPos;
    return c;
}

bool CTextScanner::IsBlank(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    // Bytes 1 to 16 count as blanks, tab, LF and CR among them; 17 to 31 do not.
    return u == 32 || (u >= 1 && u <= 16);
}

bool CTextScanner::SkipBlanks()
{
    bool any = false;
    while (m_nPos < m_nLen) {
        char c = At(m_nPos);
        if (c == '\0' || !IsBlank(c))
            break;
        ++m_nPos;
        any = true;
    }
    return any;
}

bool CTextScanner::IsNumber(bool skipBlanks)
{
    int saved = m_nPos;
    if (skipBlanks)
        SkipBlanks();
    char c = At(m_nPos);
    // A sign counts only when a digit follows: "-5" is a number, "-x" and "-" are not.
    bool number = IsDigit(c) || ((c == '+' || c == '-') && IsDigit(At(m_nPos + 1)));
    SetPos(saved);
    return number;
}

int CTextScanner::ReadInt(bool* ok, bool skipBlanks)
{
    m_bPositive = true;
    bool number = IsNumber(skipBlanks);
    if (ok != nullptr)
        *ok = number;
    if (!number)
        return 0;
    if (skipBlanks)
        SkipBlanks();
    m_bPositive = At(m_nPos) != '-';
    // The sign and the digits (a zero byte ends them as it ends the line).
    int end = m_nPos + 1;
    while (IsDigit(At(end)))
        ++end;
    const SDecimal d = ReadDecimalInt(std::string_view(m_pBuf + m_nPos, static_cast<std::size_t>(end - m_nPos)));
    m_nPos = end;
    if (ok != nullptr)
        *ok = d.fits;
    return static_cast<int>(d.value);
}

double CTextScanner::ReadFloat(bool* ok, bool skipBlanks)
{
    bool number = IsNumber(skipBlanks);
    if (ok != nullptr)
        *ok = number;
    if (!number)
        return -1.0;
    if (skipBlanks)
        SkipBlanks();
    bool whole = false;
    const int value = ReadInt(&whole, false);
    double magnitude = value < 0 ? -static_cast<double>(value) : static_cast<double>(value);
    if (At(m_nPos) == '.') {
        ++m_nPos;
        // Each further digit weighs a tenth of the one before: "1.25" adds 0.2 then 0.05.
        double weight = 0.1;
        while (m_nPos < m_nLen && IsDigit(At(m_nPos))) {
            magnitude += (At(m_nPos) - '0') * weight;
            weight /= 10.0;
            ++m_nPos;
        }
    }
    // Overflow of the whole part is checked only after the fraction, so the cursor has passed
    // both.
    if (!whole) {
        if (ok != nullptr)
            *ok = false;
        return -1.0;
    }
    // The sign is taken from m_bPositive, not from value: "-0.5" reads value 0, adds 0.5 and
    // returns -0.5.
    return m_bPositive ? magnitude : -magnitude;
}

bool CTextScanner::ReadToken(char* out, std::size_t outSize, bool skipBlanks, char stop1, char stop2, char stop3,
                             bool cut)
{
    if (skipBlanks)
        SkipBlanks();
    std::size_t n = 0;
    while (m_nPos < m_nLen) {
        char c = At(m_nPos);
        if (c == '\0' || (stop1 != '\0' && c == stop1) || (stop2 != '\0' && c == stop2) ||
            (stop3 != '\0' && c == stop3))
            break;
        if (out != nullptr && n + 1 < outSize)
            out[n++] = c;
        ++m_nPos;
    }
    if (out != nullptr && outSize > 0)
        out[n] = '\0';
    if (cut) {
        if (m_nPos < m_nLen && At(m_nPos) != '\0')
            m_pBuf[m_nPos] = '\0';
        SetPos(m_nPos + 1);
    }
    return true;
}

bool CTextScanner::IsToken(const char* word)
{
    char buf[200];
    // The token runs to the next space and the cursor stays on that space; the match ignores ASCII
    // case, so "Hp" equals "HP".
    ReadToken(buf, sizeof buf, true, ' ', '\0', '\0', false);
    const char* a = buf;
    const char* b = word != nullptr ? word : "";
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (Lower(*a) != Lower(*b))
            return false;
    return *a == *b;
}

int CTextScanner::GetInt()
{
    bool ok = false;
    int v = ReadInt(&ok, true);
    if (!ok) {
        ErrorBox("VERIFY", 228, "String", "bl");
        return -1;
    }
    return v;
}

double CTextScanner::GetFloat()
{
    bool ok = false;
    // Unlike GetInt, a failure shows no box and just returns ReadFloat's -1.0.
    return ReadFloat(&ok, true);
}
