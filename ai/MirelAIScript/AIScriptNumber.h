#pragma once
// Numbers in script arguments, read the way the C library's atoi and atof
// read them: leading white space, an optional sign, digits; anything else
// ends the number and no digits give 0.
//
// A number beyond what its field holds (an integer no 32-bit int holds, a
// real too large for a float or, truncated, for an int) is damage, as in
// every text the game reads (core/DecimalNumber.h): it reads as 0 and the
// argument check that stands around the compile (CAINumberCheck) fails, so
// the command that took it fails to compile whatever the command does with
// it, and the compiler names the line it stands on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

int32_t AIScriptAtoi(const char* text);
float AIScriptAtof(const char* text);
// A real argument truncated toward zero into an int (a NaN gives 0).
int32_t AIScriptRealToInt(const char* text);

// Formatting for source dumps: a float that reads back to the same value.
std::string AIScriptFormatFloat(float value);

// Watches the numbers read on this thread while it stands; checks nest
// (the arguments of a command inside an "if" are checked inside the if's).
// A damaged number counts in every check that stands.
class CAINumberCheck {
public:
    CAINumberCheck();
    ~CAINumberCheck();
    CAINumberCheck(const CAINumberCheck&) = delete;
    CAINumberCheck& operator=(const CAINumberCheck&) = delete;

    // The argument texts handed to a compile are copies: copy (length
    // bytes) was taken from the text at from, which the check around this
    // one reads.  Lets a damaged number be found in the outermost text.
    void Copied(const char* copy, std::size_t length, const char* from);

    bool AllFit() const { return m_strFirst.empty(); }
    // The first damaged number as written, and where it starts in the text
    // this check reads (null when it is not in that text).
    const std::string& First() const { return m_strFirst; }
    const char* FirstAt() const { return m_pFirstAt; }

    // Called by the readers above on a number beyond its field.
    static void Damaged(const char* at, std::size_t length);

private:
    struct SCopy {
        const char* copy;
        std::size_t length;
        const char* from;
    };
    CAINumberCheck* m_pOuter;
    std::vector<SCopy> m_Copies;
    std::string m_strFirst;
    const char* m_pFirstAt = nullptr;
};
