#pragma once
// One result of the ranking table: the same 16 bytes in memory and in the
// ranking file (little-endian).
#include <cstdint>

struct SRankRecord {
    uint16_t m_nSlot;       // slot in the ranking scene: 0-5 stored, 6 and 7 the players' new results
    uint16_t m_nLetter[3];  // name: 0-25 A-Z, 26-35 0-9, 36-62 symbols, 63 blank
    int32_t m_nScore;       // compared signed, shown as seven unsigned decimal digits
    uint16_t m_nStage;      // stage index reached (0-12, 19-22)
    uint16_t m_nHero;       // 0 for ETT_BRASK, 1 for ETT_VELMARON
};
static_assert(sizeof(SRankRecord) == 16);
