#pragma once
// Cuts a writable text buffer into lines at CR LF and removes "//" and
// "/* ... */" comments in place.  The buffer must hold one byte more than the
// text (a zero is written behind the last line).
#include "core/CTextScanner.h"

// Cuts the next line off the front of text; see CLineReader.
char* SplitLine(char* text, int* remaining, bool* end);

class CLineReader {
public:
    CLineReader() = default;
    CLineReader(char* buffer, int size) { Init(buffer, size); }
    virtual ~CLineReader() = default;

    void Init(char* buffer, int size);
    // The next line with its comments removed, or null at the end.
    CTextScanner* ReadLine();
    // The next line holding something other than blanks, its cursor on the
    // first character that is not a blank; null at the end.
    CTextScanner* NextLine();
    // The number, from 1, of the text line (counted by CR LF) that the last
    // ReadLine or NextLine returned; 0 before the first.
    int LineNumber() const { return m_nLineNumber; }

    char* m_pBuffer = nullptr;
    char* m_pCursor = nullptr;
    int m_nSize = 0;
    int m_nRemaining = 0;
    CTextScanner m_Line;
    bool m_bEnd = true;
    bool m_bInComment = false;
    int m_nLineNumber = 0;

private:
    void SetLine(char* line);
};
