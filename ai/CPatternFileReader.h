#pragma once
// Reads an attack-pattern (AX) file of the main pack line by line.  The file
// is taken into a block of g_BlockMemory only while it is parsed: the block
// goes back when the reader is destroyed, so enemies spawned again and again
// leave the arena as they found it.
//
// A line is a sequence of pairs, a key word and a decimal value.  The key
// words are not compared with anything; a value that is not a number reads
// as 0.  The cursor is then left where the number was looked for, so the word
// becomes the next pair's key (at the end of the line the cursor goes back
// to the line's start).  A value is a 32-bit int: a number outside that is
// damage as well and reads as 0, with the cursor behind its digits.
//
// A damaged file says so once in the run: its first value that is not a
// number (or too large a one) shows a box naming the key ("(<word read>) <key>!!", the word shown
// printable and short); its other values, and every later read of the file
// by the next enemies, go on without a box.  A file the pack does not have
// is opened once (the pack reports it); later enemies only look whether it
// has come, without a report.
#include <cstddef>
#include <string>

#include "core/CLineReader.h"

class CPatternFileReader {
public:
    // Longest key word kept (longer ones are cut).
    static constexpr std::size_t KEY_BUFFER = 1024;

    explicit CPatternFileReader(const char* source) : m_pSource(source) {}
    ~CPatternFileReader();
    CPatternFileReader(const CPatternFileReader&) = delete;
    CPatternFileReader& operator=(const CPatternFileReader&) = delete;

    // Reads the whole file from the main pack.  False when it cannot be
    // opened or no buffer is to be had (the file is closed again).
    bool Open(const char* path);
    bool IsOpen() const { return m_pText != nullptr; }

    // Reads the pairs of the next line into values[0 .. count-1]; pair i's
    // box reports line firstBoxLine + 4 i.  False, with values untouched,
    // when the file has no further line.
    bool ReadLine(const char* const* keys, int count, int firstBoxLine, int* values);

    // Forgets which files have told and which are missing (tests).
    static void ForgetReports();

private:
    void Release();

    const char* m_pSource;
    char* m_pText = nullptr;
    CLineReader m_Lines;
    bool m_bEnded = false;
    bool m_bQuiet = false;  // this file has shown its box in this run
    std::string m_strPath;
};
