#pragma once
// The C library's random generator as the game's original platform had it:
// state = state * 214013 + 2531011, result (state >> 16) & 0x7FFF, state 1
// until seeded.  Kept apart from the game's own Random so both sources give
// the same sequences on every machine.  The bosses and the "rnd" condition
// draw from it.
#include <cstdint>

extern uint32_t g_nStdRandSeed;

inline void StdSrand(uint32_t seed) { g_nStdRandSeed = seed; }

// 0 to 32767.
inline int StdRand()
{
    g_nStdRandSeed = g_nStdRandSeed * 214013u + 2531011u;
    return static_cast<int>((g_nStdRandSeed >> 16) & 0x7FFFu);
}
