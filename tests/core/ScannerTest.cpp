/*
 * Tests the line reader and text scanner that parse parameter text. CLineReader splits a writable
 * buffer at CR LF, writing zero bytes into it, and drops blank and comment lines. It hands back a
 * CTextScanner whose m_nPos sits on the line's first non-blank character, and the scanner then
 * reads integers, fractions and tokens, advancing m_nPos. Integer bounds are tested directly
 * through ReadDecimal. Tests of GetInt and GetFloat force the headless backend so their boxes are
 * recorded.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/CLineReader.h"
#include "core/DecimalNumber.h"
#include "platform/dialog/MessageBox.h"
#include "platform/dialog/Platform.h"

namespace {

// Lines NextLine yields for a text (the rest of each line from its cursor).
std::vector<std::string> Lines(std::string text)
{
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back('\x7f');  // the reader must write its own terminator here
    // The length excludes the sentinel byte, so a last line without CR LF ends only where the
    // reader itself writes a zero.
    CLineReader r(buf.data(), static_cast<int>(text.size()));
    std::vector<std::string> out;
    while (CTextScanner* s = r.NextLine())
        out.emplace_back(s->m_pBuf + s->m_nPos);
    return out;
}

// The string is taken by reference because the scanner works in its storage and may write into it,
// so the string must outlive the scanner.
CTextScanner Scan(std::string& s)
{
    CTextScanner t;
    t.Set(s.data(), static_cast<int>(s.size()));
    return t;
}

TEST(LineReader, CutsAtCrLfOnly)
{
    using V = std::vector<std::string>;
    // A lone LF or CR never splits a line, and empty or blank-only lines are skipped rather than
    // yielded.
    EXPECT_EQ(Lines("A\r\nB"), (V{"A", "B"}));
    EXPECT_EQ(Lines("A\nB\n"), (V{"A\nB\n"}));
    EXPECT_EQ(Lines("A\r\n\r\n  \r\nB\r\n"), (V{"A", "B"}));
    EXPECT_EQ(Lines("A\rB\r\nC\r"), (V{"A\rB", "C\r"}));
    EXPECT_EQ(Lines("  R1X 100"), (V{"R1X 100"}));
    EXPECT_EQ(Lines(""), V{});
}

TEST(LineReader, SecondCallTerminatesLastLine)
{
    std::string text = "A\r\nB";
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back('#');
    // Length 4 leaves the '#' outside the text; the second read overwrites it with the terminator
    // of "B", and reads after the end keep returning null.
    CLineReader r(buf.data(), 4);
    ASSERT_STREQ(r.ReadLine()->m_pBuf, "A");
    ASSERT_STREQ(r.ReadLine()->m_pBuf, "B");
    EXPECT_EQ(buf[4], '\0');
    EXPECT_EQ(r.ReadLine(), nullptr);
    EXPECT_EQ(r.ReadLine(), nullptr);
}

TEST(LineReader, Comments)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(Lines("// note\r\n5"), (V{"5"}));
    // "x/y // c" is kept whole while "7 // c" is cut to "7 ", so a slash earlier in the line
    // leaves a later "//" in place.
    EXPECT_EQ(Lines("x/y // c"), (V{"x/y // c"}));
    EXPECT_EQ(Lines("7 // c"), (V{"7 "}));
    EXPECT_EQ(Lines("/* note\r\nword\r\n*/ 7"), (V{"7"}));
    // Nothing survives: the block comment does not close on its opening line, so it swallows 3 and
    // the line with 5.
    EXPECT_EQ(Lines("/* c */ 3\r\n5"), V{});
    // The comment closes after the line's first "*" only; the rest is kept whole.
    EXPECT_EQ(Lines("1 /* c\r\na */ b // kept\r\n2"), (V{"1 ", "b // kept", "2"}));
    EXPECT_EQ(Lines("/* c\r\nx * y */ 4\r\n*/ 5"), (V{"5"}));
}

// The number of the text line each yielded line is on, counted by CR LF:
// empty lines, comment lines and the lines inside a block comment count.
TEST(LineReader, NumbersTheLinesOfTheText)
{
    std::string text = "1 /* c\r\na */ b\r\n\r\n// x\r\n  \r\n5\n6\r\n/* c\r\n\r\n*/ 7";
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back('\0');
    CLineReader r(buf.data(), static_cast<int>(text.size()));
    EXPECT_EQ(r.LineNumber(), 0);
    std::vector<std::pair<std::string, int>> got;
    while (CTextScanner* s = r.NextLine())
        got.emplace_back(s->m_pBuf + s->m_nPos, r.LineNumber());
    const std::vector<std::pair<std::string, int>> want = {{"1 ", 1}, {"b", 2}, {"5\n6", 6}, {"7", 9}};
    EXPECT_EQ(got, want);
}

TEST(LineReader, NullBufferIsEmpty)
{
    // A null buffer with a nonzero length yields no line from either reader call.
    CLineReader r(nullptr, 10);
    EXPECT_EQ(r.ReadLine(), nullptr);
    EXPECT_EQ(r.NextLine(), nullptr);
}

TEST(TextScanner, Integers)
{
    struct Case {
        const char* text;
        bool ok;
        int value;
        int stop;  // cursor afterwards
    } cases[] = {
        {"12abc", true, 12, 2},       {"1-2", true, 1, 1},  {"+7", true, 7, 2},
        {"-", false, 0, 0},           {"--3", false, 0, 0}, {"  -45 x", true, -45, 5},
        {"4294967297", false, 0, 10}, {"x1", false, 0, 0},  {"-2147483648", true, INT32_MIN, 11},
    };
    // stop is where the cursor is left: digits are passed over even for the rejected "4294967297",
    // while a case with no digit leaves it at 0.
    for (const Case& c : cases) {
        std::string s = c.text;
        CTextScanner t = Scan(s);
        // ok starts as the opposite of the expected result, so each case proves that ReadInt
        // writes it.
        bool ok = !c.ok;
        EXPECT_EQ(t.ReadInt(&ok, true), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(t.m_nPos, c.stop) << c.text;
    }
}

// A number that no int holds is damage, as letters in place of its digits
// are: not ok and 0 (never its low 32 bits), but its digits are passed
// over.
TEST(TextScanner, IntegersThatDoNotFitAnInt)
{
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"2147483647", true, INT32_MAX},
        {"+2147483647", true, INT32_MAX},
        {"2147483648", false, 0},
        {"-2147483648", true, INT32_MIN},
        {"-2147483649", false, 0},
        {"4294967297", false, 0},
        {"99999999999", false, 0},
        {"9223372036854775808", false, 0},
        {"-9223372036854775809", false, 0},
        {"000000000000000000000012", true, 12},
        {"-0000000000000000000002147483648", true, INT32_MIN},
        {"-0", true, 0},
        {"123456789012345678901234567890", false, 0},
    };
    for (const Case& c : cases) {
        // The appended comma makes the cursor check prove that every digit is passed over,
        // including leading zeros and rejected values.
        std::string s = std::string(c.text) + ",";
        CTextScanner t = Scan(s);
        bool ok = !c.ok;
        EXPECT_EQ(t.ReadInt(&ok, true), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(t.m_nPos, static_cast<int>(s.size()) - 1) << c.text;
    }
    // The line ends at its zero byte, whatever its length says.
    std::string cut(
        "12\0"
        "34",
        5);
    CTextScanner t = Scan(cut);
    bool ok = false;
    EXPECT_EQ(t.ReadInt(&ok, true), 12);
    EXPECT_EQ(t.m_nPos, 2);
    // A fraction whose whole part no int holds, and the box of GetInt.
    std::string big = "99999999999.25 x";
    CTextScanner f = Scan(big);
    ok = true;
    // The whole part fails as an int, so ReadFloat returns -1 with ok false, though the cursor
    // still passes the whole "99999999999.25".
    EXPECT_EQ(f.ReadFloat(&ok, true), -1.0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(f.m_nPos, 14);
    plat::Platform::Force(plat::Backend::Headless);
    plat::MessageBoxService::ClearRecord();
    std::string huge = "-2147483649";
    CTextScanner g = Scan(huge);
    EXPECT_EQ(g.GetInt(), -1);
    EXPECT_EQ(plat::MessageBoxService::Record().size(), 1u);
}

// The rule itself, for fields of other widths: the bounds are inclusive
// and a number of any length is read without overflow.
TEST(TextScanner, DecimalNumbersAgainstTheirFieldsRange)
{
    struct Case {
        const char* text;
        int64_t min, max;
        std::size_t length;
        bool fits;
        int64_t value;
    } cases[] = {
        {"4294967295", INT32_MIN, UINT32_MAX, 10, true, 4294967295},
        {"4294967296", INT32_MIN, UINT32_MAX, 10, false, 0},
        {"-2147483648x", INT32_MIN, UINT32_MAX, 11, true, INT32_MIN},
        {"-2147483649", INT32_MIN, UINT32_MAX, 11, false, 0},
        {"9223372036854775807", INT64_MIN, INT64_MAX, 19, true, INT64_MAX},
        {"9223372036854775808", INT64_MIN, INT64_MAX, 19, false, 0},
        {"-9223372036854775808", INT64_MIN, INT64_MAX, 20, true, INT64_MIN},
        {"-9223372036854775809", INT64_MIN, INT64_MAX, 20, false, 0},
        {"18446744073709551617", INT64_MIN, INT64_MAX, 20, false, 0},  // 2^64 + 1
        {"+5", 5, 5, 2, true, 5},
        {"4", 5, 9, 1, false, 0},
        {"-", INT64_MIN, INT64_MAX, 0, false, 0},
        {"+-1", INT64_MIN, INT64_MAX, 0, false, 0},
        {" 1", INT64_MIN, INT64_MAX, 0, false, 0},
        {"", INT64_MIN, INT64_MAX, 0, false, 0},
    };
    for (const Case& c : cases) {
        // length counts the characters consumed, sign included, and stops before any trailing
        // letter; without a leading digit, as with a leading blank, it is 0, and value is 0
        // whenever fits is false.
        const SDecimal d = ReadDecimal(c.text, c.min, c.max);
        EXPECT_EQ(d.length, c.length) << c.text;
        EXPECT_EQ(d.fits, c.fits) << c.text;
        EXPECT_EQ(d.value, c.value) << c.text;
    }
}

TEST(TextScanner, IsNumberAtEndGoesBackToStart)
{
    std::string s = "12 ";
    CTextScanner t = Scan(s);
    t.ReadInt(nullptr, true);
    t.SkipBlanks();
    EXPECT_EQ(t.m_nPos, 3);
    EXPECT_FALSE(t.IsNumber(true));
    EXPECT_EQ(t.m_nPos, 0);
}

TEST(TextScanner, Fractions)
{
    struct Case {
        const char* text;
        double value;
        int stop;
    } cases[] = {{"-0.5", -0.5, 4}, {"5.", 5.0, 2}, {"3.25x", 3.25, 4}, {" 12", 12.0, 3}};
    // A trailing '.' is accepted, reading stops before a letter, and leading blanks are skipped.
    for (const Case& c : cases) {
        std::string s = c.text;
        CTextScanner t = Scan(s);
        bool ok = false;
        EXPECT_DOUBLE_EQ(t.ReadFloat(&ok, true), c.value) << c.text;
        EXPECT_TRUE(ok);
        EXPECT_EQ(t.m_nPos, c.stop) << c.text;
    }
    std::string s = ".5";
    CTextScanner t = Scan(s);
    bool ok = true;
    // With no digit before the point the read fails, returning -1 with ok false.
    EXPECT_EQ(t.ReadFloat(&ok, true), -1.0);
    EXPECT_FALSE(ok);
}

TEST(TextScanner, TokensAreCutToTheBufferButTheCursorMovesOn)
{
    std::string s = "ABCDEFGHIJ:rest";
    CTextScanner t = Scan(s);
    char out[5];
    // out holds 4 characters plus its terminator, so "ABCD" is kept, yet the cursor passes the
    // whole word and the ':' to 11, and the ':' is overwritten with a zero.
    EXPECT_TRUE(t.ReadToken(out, sizeof out, true, ':', '\0', '\0', true));
    EXPECT_STREQ(out, "ABCD");
    EXPECT_EQ(t.m_nPos, 11);
    EXPECT_EQ(s[10], '\0');
    char rest[16];
    t.ReadToken(rest, sizeof rest, false, '\0', '\0', '\0', true);
    EXPECT_STREQ(rest, "rest");
    EXPECT_EQ(t.m_nPos, 0);  // past the end goes to the start

    std::string long_word(1000, 'w');
    std::string line = "  " + long_word + " next";
    CTextScanner u = Scan(line);
    // A failed IsToken still leaves the cursor past the blanks and the 1000-character word, at
    // 1002.
    EXPECT_FALSE(u.IsToken("w"));
    EXPECT_EQ(u.m_nPos, 1002);
    std::string kw = "Stand x";
    CTextScanner k = Scan(kw);
    EXPECT_TRUE(k.IsToken("STAND"));
}

TEST(TextScanner, GetIntBoxesWhenNoNumber)
{
    plat::Platform::Force(plat::Backend::Headless);
    plat::MessageBoxService::ClearRecord();
    std::string s = "abc";
    CTextScanner t = Scan(s);
    EXPECT_EQ(t.GetInt(), -1);
    auto rec = plat::MessageBoxService::Record();
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0].caption, "VERIFY");
    // The box quotes the check's statement, source line and file as the scanner reports them.
    EXPECT_NE(rec[0].text.find("문장 : bl \n라인 : 228\n파일 : String"), std::string::npos) << rec[0].text;
    EXPECT_EQ(t.GetFloat(), -1.0);
    // GetFloat on the same text returns -1 without adding a box.
    EXPECT_EQ(plat::MessageBoxService::Record().size(), 1u);
}

}  // namespace
