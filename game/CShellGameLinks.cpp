#include "game/CShellGameLinks.h"

#include "game/CGMissionCfg.h"

CShellGameLinks& ShellGameLinks()
{
    static CShellGameLinks links;
    return links;
}

// Without a run state the screen is taken as 565, as the probe does when
// the canvas cannot be read.
bool CShellGameLinks::Is565() { return g_pMissionCfg == nullptr || g_pMissionCfg->m_b565 != 0; }

std::string CShellGameLinks::MakeMapName(int area)
{
    if (g_pMissionCfg == nullptr)
        return std::string();
    g_pMissionCfg->m_nArea = static_cast<int16_t>(area);
    g_pMissionCfg->MakeMapName();
    return g_pMissionCfg->m_szMapName;
}

// Stages and their entities come with the mission scene; until then a map's
// spawn lists create nothing and there is nothing to draw between layers.
bool CShellGameLinks::SpawnEntity(SClassRecord*, float, float, bool, uint8_t) { return false; }

void CShellGameLinks::GetPlayers(bool* has1, float*, bool* has2, float*)
{
    *has1 = false;
    *has2 = false;
}

void CShellGameLinks::DrawEntities() {}

void CShellGameLinks::DrawInterface() {}
