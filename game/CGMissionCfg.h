#pragma once
// The current run: stage index and map name, the two players' records,
// one-player flag, progress and the screen's pixel format.
#include <cstdint>

#include "core/CGObj.h"
#include "sound/CVoicePlayer.h"

// The record of one player.  The reset zeroes all of it but the character
// type, so its fields are plain data.
struct SPlayerInfo {
    int32_t m_nType;  // character type, 1 or 2 (the hero's entity type)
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

constexpr int MAP_NAME_SIZE = 260;

class CGMissionCfg : public CGObj {
    DECLARE_RTCLASS(CGMissionCfg)

public:
    CGMissionCfg();
    ~CGMissionCfg() override;
    bool Init() override { return true; }

    // Zeroes record i except its character type; lives by difficulty; joined.
    void ResetPlayerInfo(int i);
    void NextStage();
    void PrevStage();
    // The map file name of the current stage and area.
    void MakeMapName();
    void SetMapName(const char* name);
    // Plays "<program folder>\Voice\<name>" from disk.
    void PlayVoice(const char* name);

    CVoicePlayer m_Voice;  // the narration player

    char m_szMapName[MAP_NAME_SIZE] = {};
    int16_t m_nArea = 0;
    int16_t m_nStage = 0;
    SPlayerInfo m_Player[2] = {};
    uint8_t m_bOnePlayer = 1;
    int16_t m_nMenu = 0;  // kept for the title and game-over scenes
    uint32_t m_dwProgress = 0;
    int32_t m_nChapter = 0;
    uint8_t m_b565 = 1;
};

extern CGMissionCfg* g_pMissionCfg;
