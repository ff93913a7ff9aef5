#pragma once
// The start-up check of the data set's packs.  A pack that cannot be opened,
// or whose tree cannot be walked whole (a folder that does not read, a file
// whose data lies past the end of the pack, as in a cut file, an entry of no
// known type, space claimed twice: the library's walk finds them all), would
// make later reads fail or miss files; the game says once instead what is
// wrong and stops.
//
// While the game runs, the packs report through OnRunReport: every report of
// the library is still its own box, and marks the run as failed.
#include <string>

class IFileManager;

class CPackCheck {
public:
    // Opens the pack at hostPath read-only through fm and walks all of it.
    // True when it can be used; otherwise false, and *why says what is wrong
    // ("does not exist", "cannot be opened (report)", "is damaged (report)").  The
    // library shows no box while it runs.
    static bool OpenAndWalk(IFileManager* fm, const std::string& hostPath, std::string* why);

    // The packs' callback for the rest of the run.
    static int OnRunReport(int kind, const char* text, const char* expr);
};
