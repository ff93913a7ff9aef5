#pragma once
// The stage as its entities see it.  Entities never include the game shell:
// the mission scene derives from CStage, and while a stage runs g_pStage
// points at it.  It holds the per-kind handle lists and depth buckets the
// entities file themselves in, the run-state values they read, and the few
// services of the mission scene (and, through it, of the in-game interface)
// they call.  Tests derive their own stages from it.
#include <cstdint>
#include <string>

#include "core/CPoolList.h"
#include "entities/SBossGauge.h"
#include "entities/SMessage.h"
#include "entities/SPlayerInfo.h"

class CIEntity;

using HENTITY = uint32_t;
using CHandleList = CPoolList<HENTITY>;
using CHandleNode = CHandleList::Node;

// Depth buckets: one per integer floor line.
constexpr int DEPTH_MIN = -100;
constexpr int DEPTH_MAX = 580;
constexpr int DEPTH_BUCKETS = DEPTH_MAX - DEPTH_MIN + 1;

class CStage {
public:
    CStage();
    // Returns the nodes of every list and clears g_pStage.
    virtual ~CStage();
    CStage(const CStage&) = delete;
    CStage& operator=(const CStage&) = delete;

    // Run state.
    virtual int StageIndex() const = 0;  // 0..12, 19..22
    virtual int Area() const = 0;        // the run state's area number
    virtual int Difficulty() const = 0;  // 0 Easy, 1 Normal, 2 Hard
    virtual bool Invincible() const = 0;
    // The run record of player 0 or 1 (null for another index).
    virtual SPlayerInfo* PlayerInfo(int i) = 0;
    virtual std::string ProgramFolder() const = 0;
    // The stage event's boss mode (off only in the final duel).
    virtual bool BossMode() const = 0;
    // The run state's one-player flag (the enemies follow one player).
    virtual bool OnePlayer() const { return true; }

    // Services of the mission scene.
    virtual void CreatePlayer(int i) = 0;
    virtual bool IsEnemyAllDead() = 0;
    virtual bool IsBossAllDead() = 0;
    virtual CIEntity* GetBoss() = 0;
    virtual void KnockDownEnemies() = 0;
    virtual void KillAll() = 0;
    // Logic steps per second.
    virtual void SetLogicRate(int fps) = 0;
    // A sound effect at the volume every entity asks for.
    virtual void PlayEffect(int id) = 0;
    // The final duel is decided: the stage event clears the stage.
    virtual void EndDuel() {}

    // The in-game interface: the message sink (hit confirmations, a hero
    // gone), the hero handle slots and the boss life gauges.  Without an
    // interface messages are dropped, slots forgotten and gauges null.
    virtual void SendToInterface(SMessage* msg) = 0;
    virtual void SetInterfacePlayer(int i, HENTITY h) = 0;
    // The hero handle in slot 0 or 1 (0 without an interface or a hero).
    virtual HENTITY InterfacePlayer(int) const { return 0; }
    virtual SBossGauge* BossGauge(int i) = 0;

    // Returns every node of the lists (their nodes come from g_NodeMemory).
    void ClearLists();
    // The lists' nodes went with the node arena: forget them untouched.
    void AbandonLists();

    CHandleList m_PlayerList;                // heroes, appended
    CHandleList m_EnemyList;                 // enemies, newest first
    CHandleList m_WeaponList;                // weapons, newest first
    CHandleList m_ItemList;                  // items, newest first
    CHandleList m_EffectList;                // effects, appended (drawn last)
    CHandleList m_OrnamentList;              // props and townspeople, appended
    CHandleList m_DepthList[DEPTH_BUCKETS];  // index = floor line - DEPTH_MIN
    int16_t m_nNewPlayer = 0;                // index of the player being created
    uint8_t m_bSlowMotion = 0;               // a boss is dying
};

extern CStage* g_pStage;

// A sound effect of the running stage; nothing when no stage runs.
inline void PlayStageEffect(int id)
{
    if (g_pStage != nullptr)
        g_pStage->PlayEffect(id);
}
