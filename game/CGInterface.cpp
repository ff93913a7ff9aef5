#include "game/CGInterface.h"

#include "game/CGMissionCfg.h"
#include "game/CPMission.h"

IMPLEMENT_RTCLASS(CGInterface, CGObj)

CGInterface* g_pInterface = nullptr;

CGInterface::CGInterface() { g_pInterface = this; }

CGInterface::~CGInterface()
{
    if (g_pInterface == this)
        g_pInterface = nullptr;
}

void CGInterface::Start(int)
{
    if (g_pMission == nullptr || g_pMissionCfg == nullptr)
        return;
    g_pMission->m_nPlayerCount = 0;
    for (int i = 0; i < 2; ++i) {
        if (i == 1 && g_pMissionCfg->m_bOnePlayer)
            break;
        if (g_pMissionCfg->m_Player[i].m_bAbsent)
            continue;
        g_pMission->CreatePlayer(i);
        ++g_pMission->m_nPlayerCount;
    }
}
