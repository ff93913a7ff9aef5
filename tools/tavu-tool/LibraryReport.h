#pragma once
// The pack library's error reports in a command: one line on stderr in place
// of the box the library would show (a command never waits on a box).  The
// system's reason for a failure the library gave with it ("No such file or
// directory") is kept for the command's own message.
#include <cstdio>
#include <string>

#include "packfile/IFileManager.h"

// The system's reason the library gave last ("" for none).
inline std::string& LastLibraryReason()
{
    static std::string reason;
    return reason;
}

inline int PrintLibraryReport(int kind, const char* text, const char*)
{
    if (kind == FMCB_REASON)
        LastLibraryReason() = text != nullptr ? text : "";
    if (kind != FMCB_ERROR && kind != FMCB_USAGE)
        return 0;
    std::fprintf(stderr, "tavu-tool: the pack library reports: %s\n", text != nullptr ? text : "");
    return 1;
}
