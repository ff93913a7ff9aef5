/*
 * Holds the current run's settings behind g_pMissionCfg, which is set on construction and cleared
 * only by the same object's destruction. The game manager's difficulty, or 1 when there is no
 * manager, picks the starting lives and the difficulty-prefixed map names.
 */
#include "game/CGMissionCfg.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "game/CGGameManager.h"

IMPLEMENT_RTCLASS(CGMissionCfg, CGObj)

CGMissionCfg* g_pMissionCfg = nullptr;

CGMissionCfg::CGMissionCfg()
{
    g_pMissionCfg = this;
    std::memset(m_Player, 0, sizeof m_Player);
    // Only player 0 is given a fresh record here.
    ResetPlayerInfo(0);
}

CGMissionCfg::~CGMissionCfg()
{
    if (g_pMissionCfg == this)
        g_pMissionCfg = nullptr;
}

void CGMissionCfg::ResetPlayerInfo(int i)
{
    if (i < 0 || i > 1)
        return;
    SPlayerInfo& p = m_Player[i];
    const int32_t type = p.m_nType;
    std::memset(&p, 0, sizeof p);
    p.m_nType = type;
    const int difficulty = g_pGameManager != nullptr ? g_pGameManager->m_nDifficulty : 1;
    static const uint16_t kLives[3] = {5, 4, 3};
    // A difficulty outside 0..2 leaves the lives at 0.
    if (difficulty >= 0 && difficulty <= 2)
        p.m_nLives = kLives[difficulty];
    p.m_bJoined = 1;
}

void CGMissionCfg::NextStage()
{
    // Stage 12 jumps to 19, skipping 13..18, while 22 and above stay put; the last steps are 12,
    // 19, 20, 21, 22.
    if (m_nStage < 12 || (m_nStage >= 13 && m_nStage <= 21))
        ++m_nStage;
    else if (m_nStage == 12)
        m_nStage = 19;
}

void CGMissionCfg::PrevStage()
{
    if (m_nStage == 19)
        m_nStage = 12;
    else if (m_nStage > 0)
        --m_nStage;
}

void CGMissionCfg::MakeMapName()
{
    const int s = m_nStage;
    const int a = m_nArea;
    char* out = m_szMapName;
    if (s < 12) {
        // "Norrmal" is how the stored maps are named.
        static const char* const kFormat[3] = {"Easy-One%d-%d.syl", "Norrmal-One%d-%d.syl", "Hard-One%d-%d.syl"};
        const int d = g_pGameManager != nullptr ? g_pGameManager->m_nDifficulty : 1;
        // A difficulty outside 0..2 leaves the previous name in place. For example, stage 0, area
        // 2 on difficulty 1 gives Norrmal-One1-3.syl.
        if (d >= 0 && d <= 2)
            std::snprintf(out, MAP_NAME_SIZE, kFormat[d], s + 1, a + 1);
    } else if (s <= 18) {
        std::snprintf(out, MAP_NAME_SIZE, "%d-%d.syl", s + 1, a + 1);
    } else if (s <= 22) {
        std::snprintf(out, MAP_NAME_SIZE, "%d.syl", s + 1);
    }
}

void CGMissionCfg::SetMapName(const char* name)
{
    if (name == nullptr)
        name = "";
    std::snprintf(m_szMapName, MAP_NAME_SIZE, "%s", name);
}

void CGMissionCfg::PlayVoice(const char* name)
{
    m_Voice.Stop();
    const std::string folder = g_pGameManager != nullptr ? g_pGameManager->m_szPath : std::string();
    m_Voice.PlayVoice(folder, name != nullptr ? name : "");
}
