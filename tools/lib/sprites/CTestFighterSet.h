#pragma once
// A small fighter sprite set for tests and benchmarks: every action name,
// one sequence each (five for "Move-N" unless asked otherwise), frames of a known count with a
// body box, anchor points and a plain figure picture, walking motion and an
// attack box on the attack actions' middle frame.
#include <cstdint>
#include <vector>

struct CTestFighterSet {
    int frames = 3;                // frames per sequence (Move-N: 4)
    int16_t walk = 4;              // pixels per walking frame (toward the facing)
    int16_t depthWalk = 2;         // pixels per frame of the up/down sequences
    int16_t reach = 60;            // the attack box reaches this far ahead
    int16_t delay = 0;             // steps each frame is held beyond the first
    bool stateBoxInStand = false;  // an attack box on the "Stand" frames too
    // "Move-N" sequences: 5, or 8 with the enemies' walks (5 down-diagonal,
    // 6 sideways, 7 up-diagonal).
    int moveSeqs = 5;
    int attackSeqs = 1;  // sequences of every attack action

    std::vector<uint8_t> Build() const;
};

// A set for one-shot effects and items: animations 0..9, each one sequence
// of frames frames with a body box.
std::vector<uint8_t> BuildTestEffectSet(int frames);
