#pragma once
// The current run: stage index and map name, the two players' records,
// one-player flag, progress and the screen's pixel format.
#include <cstdint>

#include "core/CGObj.h"
#include "entities/SPlayerInfo.h"
#include "sound/CVoicePlayer.h"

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
