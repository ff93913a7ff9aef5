#pragma once
// The bosses' own moves, on top of the poses every fighter shares:
// Tessalo's grab and back throw (a long "Attack-S2" whose frames 5 to 9 lift
// the victim over its head and hurl it behind), Quen's fan throws (the fans
// leave from anchor point 1 of the one release frame of "Attack-S1" and
// "Attack-S2"; no other frame of those actions has a second point), and
// Korrin's dive ("Attack-JA1" held on frame 4 while it falls, then a
// landing "Stand-Up" in sequence 1), and a stance of its own for each boss
// who is not a hero.  Bosses walk in place: the boss code
// moves them toward their goal and only plays the walking frames.
#include <cstdint>

#include "tools/lib/art/SFigurePose.h"

class CBossMoves {
public:
    // Frames and sequences of an action where a boss differs; 0 otherwise.
    static int Frames(uint32_t setId, int action);
    static int Sequences(uint32_t setId, int action);
    // The boss's own pose of a frame; false where the shared pose holds.
    static bool Pose(uint32_t setId, int action, int seq, int frame, SFigurePose* out);
    // Whether a frame of an action is one of Quen's throwing actions, and
    // then whether the fans leave on it.
    static bool IsThrow(uint32_t setId, int action);
    static bool ReleaseFrame(uint32_t setId, int action, int frame);
};
