#pragma once
// The scene of one stage: it sets up the stage world, the in-game
// interface, the players and the stage-event script, runs them in a fixed
// order every logic step, and carries out the end of the stage (walk-out or
// victory pose, progress save, next stage or game clear).  Every stage gets
// a fresh object.  While it lives, g_pMission (and g_pStage, the entities'
// view of it) points at it.
//
// Virtual operations as CProcess (Init, Draw, Act, Exit), then OnMessage.
#include <cstdint>
#include <string>

#include "entities/CIEntity.h"
#include "entities/CStage.h"
#include "game/CMissionLinks.h"
#include "game/CProcess.h"

class CGEvent;
class CGInterface;
class CGWorld;
class IGameLinks;

class CPMission : public CProcess, public CStage {
    DECLARE_RTCLASS(CPMission)

public:
    CPMission();
    // Returns the nodes of every list and clears g_pMission.
    ~CPMission() override;

    bool Init() override;
    void Act() override;
    void Draw(int mode) override;
    bool Exit() override;
    // 42: the skip request, to the stage event; 52 from the stage event,
    // the first time only: the stage is cleared.
    virtual void OnMessage(SMessage* msg);

    static void SetGameSpeed(int fps);
    // The progress file in the program folder.
    static std::string ProgressPath();
    // Raises the highest chapter unlocked at the difficulty by one and
    // writes the progress file (through a temporary file and a rename, so
    // an interrupted write never leaves it empty).  What the file holds is
    // kept: no difficulty's chapter goes lower, whatever this run read (a
    // stage entered without the chapter select reads nothing).  False when
    // it could not be written, or the file is there but cannot be read.
    static bool SaveProgress();

    // CStage.
    int StageIndex() const override;
    int Area() const override;
    int Difficulty() const override;
    bool Invincible() const override;
    SPlayerInfo* PlayerInfo(int i) override;
    std::string ProgramFolder() const override;
    bool BossMode() const override;
    bool OnePlayer() const override;
    void CreatePlayer(int i) override;
    bool IsEnemyAllDead() override;
    bool IsBossAllDead() override;
    CIEntity* GetBoss() override;
    void KnockDownEnemies() override;
    void KillAll() override;
    void SetLogicRate(int fps) override { SetGameSpeed(fps); }
    void PlayEffect(int id) override;
    void SendToInterface(SMessage* msg) override;
    void SetInterfacePlayer(int i, HENTITY h) override;
    HENTITY InterfacePlayer(int i) const override;
    void EndDuel() override;
    SBossGauge* BossGauge(int i) override;

    CGWorld* World() const { return m_pWorld; }
    CGInterface* Interface() const { return m_pInterface; }
    CGEvent* Event() const { return m_pEvent; }
    // Makes the stage-event script of a stage index instead of the class
    // lookup by name (tests); null restores the lookup.
    using EventMaker = CGEvent* (*)(int stage);
    static void SetEventMaker(EventMaker maker) { s_pfnEventMaker = maker; }
    // The class name of a stage index's event script ("" without one).
    static std::string EventClassName(int stage);

    int32_t m_nPlayerCount = 0;
    int16_t m_nPose = 0;
    uint8_t m_bFreeze = 0;
    uint8_t m_bClear = 0;
    uint8_t m_bPause = 0;
    uint8_t m_bStarting = 0;
    int16_t m_nClearDelay = 0;
    int16_t m_nDim = 16;  // the interface sets 16 when it opens the pause
    int16_t m_nStart = 0;
    int16_t m_nSlowMotion = 0;
    uint8_t m_bPoseSound = 0;
    CGEvent* m_pEvent = nullptr;

private:
    void SetUpFinalStage();
    void StageEnd();
    void WalkOut();
    void Pose();
    void GoNextStage();
    void Leave(const char* sceneClass);
    // Live entities of a list, in order.
    template <class F>
    void ForEach(const CHandleList& list, F f);

    CGWorld* m_pWorld = nullptr;
    CGInterface* m_pInterface = nullptr;
    HENTITY m_hPlayer[2] = {};
    uint8_t m_bClearTaken = 0;  // the first MSG_REMOVE arrived
    uint8_t m_bLeaving = 0;     // the scene asked for its successor
    CMissionLinks m_Links;
    static EventMaker s_pfnEventMaker;
    IGameLinks* m_pPrevLinks = nullptr;
};

extern CPMission* g_pMission;
