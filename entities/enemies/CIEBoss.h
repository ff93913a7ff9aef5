#pragma once
// The base of the bosses: enemies driven by a compiled AI script instead of
// an attack-pattern file.  It holds what the script's commands and
// conditions read and write (target, goal point, speeds, guard chances,
// draw modes and trail, minion waves, 100 counters), the moves the commands
// call (walking to the goal with an orbit, jumps with an optional air attack,
// numbered attacks), and switches the AI step off while the boss is hit,
// stands up or dies, and on again for every other message.
//
// Each boss class describes its script files with an SBossScript and hands
// it to the constructor; Init loads the class's code (the first boss of the
// class compiles or loads it), Exit detaches the executor and releases the
// code with the class's last boss.  A class gives the three attack
// operations their meaning by overriding AttackStart, IsAttackEnd and
// AttackEnd; the script reaches them only through the checked path
// (attack numbers outside 0..8 start nothing and end at once).
//
// Virtual operations in slot order: those of CIUnit (GetClass, deleting
// destructor, GetBaseClass, Init, Exit, Act, Draw, OnMessage, OnActionEnd,
// GetParam), then MoveToGoal, JumpStart, JumpStep, AttackStart, IsAttackEnd,
// AttackEnd.
#include <cstdint>
#include <string>

#include "ai/BossScript/SAICommandCounter.h"
#include "ai/MirelAIScript/CAIScriptHandle.h"
#include "entities/enemies/CBossScriptUnit.h"
#include "entities/enemies/CIEnemy.h"

// A boss class's script files and code slot.
struct SBossScript {
    uint16_t nSlot;       // the script manager's slot of the class's code
    const char* pszWord;  // source word: "<word><n>.txt", or "<word>.txt" when not numbered
    int nFirstFile;       // compiled files "res\<first + d + p>.dat"
    bool bNumbered;       // one source per difficulty and player count
    int* pInstances;      // the class's count of initialised bosses (a static of the class)
};

class CIEBoss : public CIEnemy {
    DECLARE_RTCLASS(CIEBoss)

public:
    static constexpr int kCounters = 100;
    static constexpr int kSummonKinds = 6;
    static constexpr int kAttackCount = 9;  // attack numbers 0..8: states 25..33
    static constexpr int kAuroraPeriod = 768;
    static constexpr int kRandomPolicy = 2;  // SelectTarget: a random live player

    // EF_BOSS; goal (0, 0), no target, goal mode -1, rates, counters, flags,
    // speeds, push, trail, draw mode and waves 0, speed factor 1.0, AI on;
    // reseeds the C library generator from the tick count.  The script
    // description (null: no script) must outlive the boss.
    explicit CIEBoss(const SBossScript* script = nullptr);
    ~CIEBoss() override;

    // LoadScript (the enemy's set-up, then the class's code); without a
    // script description only the enemy's set-up.
    void Init(uint32_t param) override;
    // Detaches the executor (running the current command's End), then
    // ReleaseScript.
    void Exit() override;
    void Act() override;
    void Draw(uint32_t mode) override;
    void OnMessage(SMessage* msg) override;
    void OnActionEnd(SMessage* msg) override;

    virtual void MoveToGoal();
    virtual void JumpStart(int speed, int angle, int delay);
    // True once the boss has landed.
    virtual bool JumpStep(int attack, int xmin, int xmax);
    // The class's attacks; here they start nothing and end at once.
    virtual void AttackStart(int attack);
    virtual bool IsAttackEnd();
    virtual void AttackEnd();

    // The checked path the script and the air attack use: a number outside
    // 0..8 starts nothing and the attack counts as ended at once.
    void BeginAttack(int attack);
    bool IsAttackFinished();
    void FinishAttack();

    // Targets: kind 0 picks by policy (0 fewer hit points, 1 more, 2
    // random, 3 nearer, 4 farther, 5 the CIPBrask hero, 6 the CIPVelmaron
    // hero); the live players only.
    void ChooseTarget(int kind, int policy);
    CIEntity* SelectTarget(int policy);
    // An entity that is one of the stage's heroes and still in the entity
    // table.
    static bool IsLivePlayer(const CIEntity* e);
    // The target, resolved from its handle; null when none or gone.
    CIUnit* Target() const;
    void SetTarget(CIEntity* target);

    void SetGoal(int kind, int a, int b, int c, int d);
    void FaceByGoalMode();
    // The trail ring's length (the unit clamps it) and an empty trail.
    void SetTrailLength(int n);
    void SetDrawMode(int mode, int speed);
    // The count is clamped to 0..6 (0: no waves).
    void SetSummon(int maximum, int interval, int perWave, const int* kinds, int count);
    // A finite factor >= 0 (anything else becomes 0).
    void SetSpeedFactor(float factor);
    // Counter k, or a no-op write / 0 read outside 0..99.
    bool SetCounter(int k, int value);
    bool AddCounter(int k, int value);
    bool GetCounter(int k, int* value) const;

    // The class's code slot and source and compiled paths for the current
    // difficulty and player count (empty without a script).
    std::string SourcePath() const;
    std::string CompiledPath() const;
    const SBossScript* Script() const { return m_pScript; }

    // The attack message 25 + n with the animation-ended flag clear: the
    // classes' usual AttackStart.  IsBackToStand: their usual IsAttackEnd.
    void SendAttackMessage(int attack);
    bool IsBackToStand() const { return m_nState == MSG_STAND; }

    CBossScriptUnit m_ScriptUnit;  // what the commands see of the boss
    CAIScriptHandle m_AIScript;    // its address is the script's owner
    HENTITY m_hTarget = 0;
    float m_fGoalX = 0, m_fGoalY = 0;
    int32_t m_nGuardRate = 0;
    int32_t m_nCounterRate = 0;
    int32_t m_nGuardUntil = 0;
    int32_t m_nFlash = 0;
    HENTITY m_hLastAttacker = 0;
    int32_t m_nLastAttackAnim = 0, m_nLastAttackSeq = 0;
    uint8_t m_bInvincible = 0;
    int32_t m_nSpeed = 0;
    int32_t m_nOrbit = 0;
    uint8_t m_bRun = 0;
    float m_fPush = 0;
    int32_t m_nGoalMode = -1;
    uint8_t m_bJumpAttack = 0;
    int32_t m_nJumpDelay = 0;
    float m_fSpeedFactor = 1.0f;
    int32_t m_nTrailLength = 0;
    int32_t m_nDrawMode = 0;
    int32_t m_nColorSpeed = 0;
    uint32_t m_dwColor = 0;
    int32_t m_nColorPhase = 0;
    int32_t m_nColorLevel = 0;
    int32_t m_nSummonMax = 0;
    int32_t m_nSummonInterval = 0;
    int32_t m_nSummonCountdown = 0;
    int32_t m_nSummonPerWave = 0;
    int32_t m_nSummonKind[kSummonKinds] = {};
    int32_t m_nSummonKindCount = 0;
    int32_t m_nCounter[kCounters] = {};
    int32_t m_nActionMemo = 0;
    int32_t m_nSeqMemo = -1;
    uint8_t m_bAI = 1;
    SAICommandCounter m_CmdState;  // the running run/wait command's counter

protected:
    // The enemy's Init, then (first boss of the class) compile the source
    // or load the compiled file, and attach the class's code.
    void LoadScript(uint32_t param);
    // Releases the class's code with its last boss; only a boss that was
    // counted in uncounts itself.
    void ReleaseScript();
    // Ends the executor: the current command's End, then no executor.
    void DetachScript();

    void DecideGuard(SMessage* msg);
    void SummonMinions();
    bool MoveInScreen(float dx, float dz);
    void UpdateAuroraColour();
    void SetActionMemo(int action);
    void SetSequenceMemo(int sequence);

private:
    const SBossScript* m_pScript;
    uint8_t m_bCounted = 0;        // this boss is in its class's instance count
    uint8_t m_bAttackRefused = 0;  // the running attack's number was out of range
};
