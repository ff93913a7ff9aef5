#pragma once
// The pack library's error reports in a command: one line on stderr in place
// of the box the library would show (a command never waits on a box).
#include <cstdio>

#include "packfile/IFileManager.h"

inline int PrintLibraryReport(int kind, const char* text, const char*)
{
    if (kind != FMCB_ERROR && kind != FMCB_USAGE)
        return 0;
    std::fprintf(stderr, "tavu-tool: the pack library reports: %s\n", text != nullptr ? text : "");
    return 1;
}
