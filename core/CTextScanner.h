#pragma once
// A cursor over one line of text: blanks, signed integers, decimal fractions
// and tokens that end at chosen stop characters.  Works in the caller's
// buffer and allocates nothing.
#include <cstddef>

class CTextScanner {
public:
    char* m_pBuf = nullptr;
    int m_nPos = 0;
    int m_nLen = 0;
    bool m_bPositive = true;

    void Set(char* text, int len)
    {
        m_pBuf = text;
        m_nPos = 0;
        m_nLen = text != nullptr ? len : 0;
    }

    // A position at or past the end goes back to the start.
    void SetPos(int p);
    char GetChar(bool peek);
    static bool IsBlank(char c);
    bool SkipBlanks();
    bool IsNumber(bool skipBlanks);
    // The integer at the cursor.  ok (may be null) receives whether one
    // stands there that a 32-bit int holds (DecimalNumber.h): without a
    // number the result is 0 and the cursor goes back as IsNumber leaves
    // it; a number outside an int is damage as well, 0 with the cursor
    // behind its digits, so that every reader tells it as it tells letters
    // in place of digits.
    int ReadInt(bool* ok, bool skipBlanks);
    // A decimal fraction; its whole part follows ReadInt's rule (outside an
    // int: -1.0, ok false, the cursor behind the fraction's digits).
    double ReadFloat(bool* ok, bool skipBlanks);
    // Copies up to a zero byte, the end or a stop character (0 adds no stop)
    // into out, cut to outSize - 1 characters; the cursor still moves to the
    // stop character.  With cut, the stop character is overwritten with a
    // zero byte and passed.
    bool ReadToken(char* out, std::size_t outSize, bool skipBlanks, char stop1, char stop2, char stop3, bool cut);
    bool IsToken(const char* word);
    int GetInt();
    double GetFloat();

private:
    char At(int p) const { return p >= 0 && p < m_nLen && m_pBuf != nullptr ? m_pBuf[p] : '\0'; }
};
