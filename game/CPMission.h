#pragma once
// The scene of one stage.  While it lives, g_pMission points at it and the
// entities file themselves in its per-kind handle lists and depth buckets.
//
// Only the lists stand so far: the stage's world, interface, players and
// stage-event script join with the stage flow.
#include <cstdint>

#include "entities/CIEntity.h"
#include "game/CProcess.h"

class CPMission : public CProcess {
    DECLARE_RTCLASS(CPMission)

public:
    CPMission();
    // Returns the nodes of every list and clears g_pMission.
    ~CPMission() override;

    CHandleList m_PlayerList;
    CHandleList m_EnemyList;
    CHandleList m_WeaponList;
    CHandleList m_ItemList;
    CHandleList m_EffectList;
    CHandleList m_OrnamentList;
    CHandleList m_DepthList[DEPTH_BUCKETS];  // index = floor line - DEPTH_MIN
};

extern CPMission* g_pMission;
