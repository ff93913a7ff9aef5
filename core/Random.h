#pragma once
#include <cstdint>

// The game's own linear congruential generator.
extern uint32_t g_nRandSeed;

// 0 to 32767.
inline int Random()
{
    g_nRandSeed = g_nRandSeed * 214013u + 2531011u;
    return static_cast<int>((g_nRandSeed >> 16) & 0x7FFFu);
}

// A coin: bit 16 of the new state (the lowest bit of the result).
inline int RandomCoin() { return Random() & 1; }
