#pragma once
// One boss life bar of the in-game interface, filled by the boss units when
// they start and when they take damage.
#include <cstdint>

struct SBossGauge {
    uint8_t m_bShown;     // the gauge is drawn
    int16_t m_nPortrait;  // sequence of the boss portrait
    int16_t m_nName;      // sequence of the boss name
    int16_t m_nLife;      // current life
    int16_t m_nMaxLife;   // full life
    int16_t m_nDamage;    // damage of the last hit (highlighted stretch)
};

constexpr int BOSS_GAUGES = 3;
