#pragma once
// What the game's AI commands and conditions need of the unit that runs the
// script (a boss).  The unit hands itself to its CAIScriptHandle; commands
// and conditions reach it through CAIScriptHandle::GetUnit.
#include "ai/BossScript/SAICommandCounter.h"
#include "ai/MirelAIScript/CAIScriptHandle.h"

class IAIScriptUnit {
public:
    static constexpr int kCounters = 100;
    static bool ValidCounter(int32_t k) { return k >= 0 && k < kCounters; }
    static constexpr int kMaxSummonKinds = 6;

    // Commands.
    virtual void SetSpeed(int speed) = 0;  // m_nSpeed
    virtual void SetOrbit(int orbit) = 0;  // m_nOrbit
    virtual void Stand() = 0;              // MSG_STAND, animation-ended flag clear
    virtual void JumpStart(int speed, int angle, int delay) = 0;
    virtual bool JumpStep(int attack, int xmin, int xmax) = 0;  // true once landed
    virtual void AttackStart(int attack) = 0;
    virtual bool IsAttackEnd() = 0;
    virtual void AttackEnd() = 0;
    virtual void ChooseTarget(int kind, int policy) = 0;
    virtual void SetGoal(int kind, int a, int b, int c, int d) = 0;
    virtual void SetGoalMode(int mode) = 0;  // m_nGoalMode
    virtual void FaceByGoalMode() = 0;
    virtual void SetGuardRate(int percent) = 0;     // m_nGuardRate
    virtual void SetCounterRate(int percent) = 0;   // m_nCounterRate
    virtual void SetInvincible(bool on) = 0;        // m_bInvincible
    virtual void SetRun(bool on) = 0;               // m_bRun
    virtual void SetSpeedFactor(float factor) = 0;  // m_fSpeedFactor
    virtual void SetTrailLength(int length) = 0;
    virtual void SetDrawMode(int mode, int speed) = 0;
    virtual void SetSummon(int maximum, int interval, int perWave, const int* kinds, int kindCount) = 0;
    // Counter k (0..99) of m_nCounter.
    virtual int& Counter(int k) = 0;
    virtual SAICommandCounter& CommandCounter() = 0;

    // Conditions: the unit itself.
    virtual float GetX() const = 0;
    virtual float GetY() const = 0;       // drawn height
    virtual float GetFloorY() const = 0;  // floor line
    virtual bool FacesRight() const = 0;
    virtual int GetState() const = 0;
    virtual int GetHitPoints() const = 0;
    virtual float GetGoalX() const = 0;
    virtual float GetGoalY() const = 0;     // a floor line
    virtual float GetAreaLeft() const = 0;  // left bound of the play area

    // Conditions: the target (the answers are meaningless while HasTarget is
    // false).
    virtual bool HasTarget() const = 0;
    virtual float GetTargetX() const = 0;
    virtual float GetTargetY() const = 0;
    virtual float GetTargetFloorY() const = 0;
    virtual bool TargetFacesRight() const = 0;
    virtual int GetTargetState() const = 0;
    virtual bool TargetInAir() const = 0;
    // Whether the target's current animation is the one its sprite set binds
    // to an action (first match over actions 0 to 27).
    virtual bool TargetAnimationIsAction(int action) const = 0;

protected:
    ~IAIScriptUnit() = default;
};

// The unit behind a script handle, or null (a handle without a unit makes
// the game's commands do nothing and its conditions answer false).
inline IAIScriptUnit* AIScriptUnitOf(CAIScriptHandle* owner) { return owner ? owner->GetUnit() : nullptr; }
