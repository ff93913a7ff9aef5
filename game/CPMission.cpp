#include "game/CPMission.h"

IMPLEMENT_RTCLASS(CPMission, CProcess)

CPMission* g_pMission = nullptr;

CPMission::CPMission() { g_pMission = this; }

CPMission::~CPMission()
{
    if (g_pMission == this)
        g_pMission = nullptr;
}
