#pragma once
// The attack-pattern files of the data set: one per enemy pattern name and
// difficulty, under "AX_DATA\COMMONMOB\" (four lines) and
// "AX_DATA\MIDDLEMOB\" (five lines).  Each family of enemy gets its own
// reach, footwork, attack rate and routines; the three members of a family
// and the three difficulties vary them.  Together the files use every
// routine 0 to 9 and every attack kind.
#include <string>
#include <vector>

class CPatternFileMaker {
public:
    struct SName {
        const char* pattern;  // "KnifeA", "M_Pipe", ...
        bool middle;
        int kind;  // the middle kind (0 for a common enemy)
    };
    // The values of one range box.
    struct SRange {
        int x, y;                // box reach
        int front, side, back;   // footwork thresholds
        int att;                 // attack chance
        int atA, atB, atJ, atS;  // attack kinds (J and S: middle files only)
        int propM, propS;        // routines
    };
    struct SValues {
        SRange r[3];  // ranges 1 (far), 2 (level) and 3 (close)
        int atSR, atJR;
    };

    static const std::vector<SName>& Names();
    static SValues Values(const SName& name, int difficulty);
    // "AX_DATA\COMMONMOB\KnifeA_N.txt" and so on.
    static std::string Path(const SName& name, int difficulty);
    // The file's text (CR LF lines, a comment line first).
    static std::string Text(const SName& name, int difficulty);
    static std::string Text(const SValues& v, bool middle, const std::string& comment);
};
