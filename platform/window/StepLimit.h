#pragma once
// TAVU_MAX_STEPS=N ends the program after N logic steps: the game's loop
// reports every logic step here, and the N-th posts WM_QUIT.  The step count
// also times the "@N" lines of the scripted input.
#include <cstdint>

namespace plat {

class StepLimit {
public:
    // Counts one logic step; true when this step reached the limit (WM_QUIT
    // has then been posted).
    static bool OnLogicStep();
    static uint64_t Steps();
    // 0 when no limit is set.
    static uint64_t Limit();
    static void Reset();
};

}  // namespace plat
