/*
 * Forwards each script command and condition to the boss it was built with. Setters write the
 * boss's fields or call its moves, attacks go through the boss's BeginAttack, IsAttackFinished and
 * FinishAttack, and getters read its position, state and hit points. Each target question resolves
 * the target through the boss's Target on every call, so a target that is gone or no longer a live
 * player reads as 0 and false.
 */
#include "entities/enemies/CBossScriptUnit.h"

#include "entities/enemies/CIEBoss.h"
#include "sprites/CGSprManager.h"
#include "sprites/CGWorld.h"

void CBossScriptUnit::SetSpeed(int speed) { m_Boss.m_nSpeed = speed; }
void CBossScriptUnit::SetOrbit(int orbit) { m_Boss.m_nOrbit = orbit; }
void CBossScriptUnit::Stand() { m_Boss.SendSelf(MSG_STAND); }
void CBossScriptUnit::JumpStart(int speed, int angle, int delay) { m_Boss.JumpStart(speed, angle, delay); }
bool CBossScriptUnit::JumpStep(int attack, int xmin, int xmax) { return m_Boss.JumpStep(attack, xmin, xmax); }
void CBossScriptUnit::AttackStart(int attack) { m_Boss.BeginAttack(attack); }
bool CBossScriptUnit::IsAttackEnd() { return m_Boss.IsAttackFinished(); }
void CBossScriptUnit::AttackEnd() { m_Boss.FinishAttack(); }
void CBossScriptUnit::ChooseTarget(int kind, int policy) { m_Boss.ChooseTarget(kind, policy); }
void CBossScriptUnit::SetGoal(int kind, int a, int b, int c, int d) { m_Boss.SetGoal(kind, a, b, c, d); }
void CBossScriptUnit::SetGoalMode(int mode) { m_Boss.m_nGoalMode = mode; }
void CBossScriptUnit::FaceByGoalMode() { m_Boss.FaceByGoalMode(); }
void CBossScriptUnit::SetGuardRate(int percent) { m_Boss.m_nGuardRate = percent; }
void CBossScriptUnit::SetCounterRate(int percent) { m_Boss.m_nCounterRate = percent; }
void CBossScriptUnit::SetInvincible(bool on) { m_Boss.m_bInvincible = on ? 1 : 0; }
void CBossScriptUnit::SetRun(bool on) { m_Boss.m_bRun = on ? 1 : 0; }
void CBossScriptUnit::SetSpeedFactor(float factor) { m_Boss.SetSpeedFactor(factor); }
void CBossScriptUnit::SetTrailLength(int length) { m_Boss.SetTrailLength(length); }
void CBossScriptUnit::SetDrawMode(int mode, int speed) { m_Boss.SetDrawMode(mode, speed); }
void CBossScriptUnit::SetSummon(int maximum, int interval, int perWave, const int* kinds, int kindCount)
{
    m_Boss.SetSummon(maximum, interval, perWave, kinds, kindCount);
}
// Hands back a reference the caller may read or write. For k outside 0..kCounters-1 it returns the
// scratch field, zeroed first, so a read gives 0 and a write lands only in scratch, where the next
// out-of-range call clears it.
int& CBossScriptUnit::Counter(int k)
{
    if (k >= 0 && k < CIEBoss::kCounters)
        return m_Boss.m_nCounter[k];
    m_nScratch = 0;
    return m_nScratch;
}
// The same counter that the boss's DetachScript resets.
SAICommandCounter& CBossScriptUnit::CommandCounter() { return m_Boss.m_CmdState; }

float CBossScriptUnit::GetX() const { return m_Boss.m_fX; }
float CBossScriptUnit::GetY() const { return m_Boss.m_fY; }
float CBossScriptUnit::GetFloorY() const { return m_Boss.m_fFloorY; }
// Facing right means the flip flag is set, which is how FaceByGoalMode marks a goal lying to the
// right.
bool CBossScriptUnit::FacesRight() const { return m_Boss.m_Ani.m_bFlip != 0; }
int CBossScriptUnit::GetState() const { return m_Boss.m_nState; }
int CBossScriptUnit::GetHitPoints() const { return m_Boss.m_Param.m_nHP; }
float CBossScriptUnit::GetGoalX() const { return m_Boss.m_fGoalX; }
float CBossScriptUnit::GetGoalY() const { return m_Boss.m_fGoalY; }
float CBossScriptUnit::GetAreaLeft() const { return static_cast<float>(g_rcArea.left); }

bool CBossScriptUnit::HasTarget() const { return m_Boss.Target() != nullptr; }
// Each target getter resolves the target again. With no target the coordinates and state read 0
// and the flags read false.
float CBossScriptUnit::GetTargetX() const
{
    const CIUnit* t = m_Boss.Target();
    return t != nullptr ? t->m_fX : 0.0f;
}

float CBossScriptUnit::GetTargetY() const
{
    const CIUnit* t = m_Boss.Target();
    return t != nullptr ? t->m_fY : 0.0f;
}

float CBossScriptUnit::GetTargetFloorY() const
{
    const CIUnit* t = m_Boss.Target();
    return t != nullptr ? t->m_fFloorY : 0.0f;
}

bool CBossScriptUnit::TargetFacesRight() const
{
    const CIUnit* t = m_Boss.Target();
    return t != nullptr && t->m_Ani.m_bFlip != 0;
}

int CBossScriptUnit::GetTargetState() const
{
    const CIUnit* t = m_Boss.Target();
    return t != nullptr ? t->m_nState : 0;
}

bool CBossScriptUnit::TargetInAir() const
{
    const CIUnit* t = m_Boss.Target();
    return t != nullptr && t->m_bFlying != 0;
}

// Finds the first action, in action order, whose map entry equals the target's current animation
// number, and compares it with the given action. It is false without a target, sprite manager or
// set, or when no action maps to that animation. If two actions share an animation, only the lower
// one matches.
bool CBossScriptUnit::TargetAnimationIsAction(int action) const
{
    const CIUnit* t = m_Boss.Target();
    const SSprSet* set = t != nullptr && g_pSprManager != nullptr ? g_pSprManager->SetOf(t->m_Ani.m_nSet) : nullptr;
    if (set == nullptr)
        return false;
    // The first action bound to the animation shown.
    for (int a = 0; a < SPR_ACTION_COUNT; ++a)
        if (set->actionMap[a] == static_cast<int>(t->m_Ani.m_nAnim))
            return a == action;
    return false;
}
