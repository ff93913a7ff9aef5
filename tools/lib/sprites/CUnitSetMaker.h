#pragma once
// The sprite set of a fighter (hero, common or middle enemy, boss) or a
// townsperson: every action of the action names as an animation, drawn
// with the figure painter frame by frame, with the walking and running
// motion in the frames, the body and attack boxes and anchor points.
#include <cstdint>
#include <vector>

class CUnitSetMaker {
public:
    static std::vector<uint8_t> Fighter(uint32_t setId);
    // A townsperson: animation 0 loops an idle play; `mirrored` for the
    // sets facing right.
    static std::vector<uint8_t> Townsperson(uint32_t setId, bool mirrored);

    // Frames and sequences of an action of a fighter set.
    static int FramesOf(int action, uint32_t setId);
    static int SequencesOf(int action, uint32_t setId);
    // Walking speed of a set in pixels per frame (running: twice and a bit).
    static int WalkSpeed(uint32_t setId);
};
