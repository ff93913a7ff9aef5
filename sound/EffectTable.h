#pragma once
// The sound effects by number: id 1..58 and the name of its file under
// "Effect\" (without the ".sss" suffix).
#include <cstdint>

struct SEffectRow {
    int32_t nId;
    char szName[32];
};

constexpr int EFFECT_COUNT = 58;
extern const SEffectRow EFFECT_TABLE[EFFECT_COUNT];
