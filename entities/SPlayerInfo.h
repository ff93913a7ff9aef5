#pragma once
// The run record of one player (hero, lives, score, life, gauge, power),
// kept by the run state across stages and read and written by the heroes.
// The reset zeroes all of it but the character type, so its fields are
// plain data.
#include <cstdint>

struct SPlayerInfo {
    int32_t m_nType;  // the hero's entity type, ETT_BRASK or ETT_VELMARON
    uint16_t m_nLives;
    int32_t m_nScore;
    uint8_t m_bAbsent;  // out of lives
    int32_t m_nPower;   // 1 to 5
    uint16_t m_nLife;
    uint16_t m_nMaxLife;
    int16_t m_nGauge;        // 0 to 100
    int16_t m_nDamageShown;  // damage still shown on the life bar
    uint8_t m_bBoost;
    int16_t m_nBoostTick;
    int16_t m_nFace;
    float m_fStartX;  // start x on the next stage (0 means 50)
    uint8_t m_bJoined;
    uint8_t m_bOut;  // the continue countdown ran out
};

// Life values come from the parameter table as 32-bit numbers; the record's
// fields are 16-bit, so every copy goes through these.
inline uint16_t ClampLifeU16(int32_t v) { return static_cast<uint16_t>(v < 0 ? 0 : v > 65535 ? 65535 : v); }
inline int16_t ClampLifeS16(int32_t v) { return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }
