#pragma once
// Both drivers put the message boxes in the quiet mode before the first
// input: a damaged input shows its boxes, and writing each one out would
// take most of a fuzzing run's time.  They are counted instead, and the
// count is said once when the run ends.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "platform/dialog/MessageBox.h"

namespace tavu_fuzz {

inline void QuietBoxes()
{
    plat::MessageBoxService::SetQuiet(true);
    // libFuzzer ends its run through exit().
    std::atexit([] {
        std::fprintf(stderr, "%" PRIu64 " message boxes answered without being written\n",
                     plat::MessageBoxService::QuietCount());
    });
}

}  // namespace tavu_fuzz
