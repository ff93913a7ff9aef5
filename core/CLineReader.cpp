/*
 * Cuts the buffer into lines in place and hands each out through one CTextScanner re-pointed per
 * line. SplitLine moves a cursor and a remaining count forward; ReadLine carries an open block
 * comment across lines; NextLine skips lines left blank.
 */
#include "core/CLineReader.h"

#include <cstring>

char* SplitLine(char* text, int* remaining, bool* end)
{
    // Called after the last line, this sets the end flag; an empty buffer yields no lines.
    if (*remaining <= 0) {
        *end = true;
        return text;
    }
    char* p = text;
    while (*remaining > 0) {
        char c = *p++;
        --*remaining;
        // Only CR LF ends a line; a CR followed by anything else stays in the
        // line (a blank).
        if (c == '\r' && *remaining > 0 && *p == '\n') {
            p[-1] = '\0';
            *p++ = '\0';
            --*remaining;
            return p;
        }
    }
    *p = '\0';
    return p;
}

void CLineReader::Init(char* buffer, int size)
{
    m_pBuffer = buffer;
    m_pCursor = buffer;
    m_nSize = buffer != nullptr && size > 0 ? size : 0;
    m_nRemaining = m_nSize;
    m_Line.Set(nullptr, 0);
    m_bEnd = buffer == nullptr;
    m_bInComment = false;
    m_nLineNumber = 0;
}

void CLineReader::SetLine(char* line) { m_Line.Set(line, static_cast<int>(std::strlen(line))); }

CTextScanner* CLineReader::ReadLine()
{
    if (m_pBuffer == nullptr)
        return nullptr;
    for (;;) {
        char* line = m_pCursor;
        m_pCursor = SplitLine(m_pCursor, &m_nRemaining, &m_bEnd);
        if (m_bEnd)
            return nullptr;
        // Lines inside a block comment are counted too, so LineNumber stays the text's own line.
        ++m_nLineNumber;
        if (m_bInComment) {
            // The comment closes only where the line's first "*" is followed by "/".
            char* star = std::strchr(line, '*');
            if (star != nullptr && star[1] == '/') {
                m_bInComment = false;
                SetLine(star + 2);
                return &m_Line;
            }
            continue;
        }
        // Only the line's first "/" is examined.
        char* slash = std::strchr(line, '/');
        if (slash != nullptr) {
            if (slash[1] == '*') {
                *slash = '\0';
                m_bInComment = true;
            } else if (slash[1] == '/') {
                *slash = '\0';
            }
        }
        SetLine(line);
        return &m_Line;
    }
}

CTextScanner* CLineReader::NextLine()
{
    for (;;) {
        CTextScanner* line = ReadLine();
        if (line == nullptr)
            return nullptr;
        line->SkipBlanks();
        // A peeked zero means the line held only blanks or comment.
        if (line->GetChar(true) != '\0')
            return line;
    }
}
