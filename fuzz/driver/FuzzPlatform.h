#pragma once
// The platform every fuzz target runs on, set up by both drivers before the
// first input: the headless backend, whatever the settings or the libraries
// linked would choose, and the message boxes in the quiet mode.  A damaged
// input shows its boxes, and writing each one out would take most of a
// fuzzing run's time; they are counted instead, and the count is said once
// when the run ends.  A target that wants a fixed answer to its YES/NO
// boxes sets it itself (MessageBoxService::SetHeadlessAnswer).
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "platform/dialog/MessageBox.h"
#include "platform/dialog/Platform.h"

namespace tavu_fuzz {

inline void SetUpPlatform()
{
    plat::Platform::Force(plat::Backend::Headless);
    plat::MessageBoxService::SetQuiet(true);
    // libFuzzer ends its run through exit().
    std::atexit([] {
        std::fprintf(stderr, "%" PRIu64 " message boxes answered without being written\n",
                     plat::MessageBoxService::QuietCount());
    });
}

}  // namespace tavu_fuzz
