#pragma once
// What a boss's script commands and conditions see of the boss: a small
// adapter held inside the boss that forwards each question and order to it.
// Attacks go through the boss's checked path (numbers outside 0..8 start
// nothing); counter numbers outside 0..99 write nothing and read 0.
#include "ai/BossScript/IAIScriptUnit.h"

class CIEBoss;

class CBossScriptUnit final : public IAIScriptUnit {
public:
    explicit CBossScriptUnit(CIEBoss& boss) : m_Boss(boss) {}
    CBossScriptUnit(const CBossScriptUnit&) = delete;
    CBossScriptUnit& operator=(const CBossScriptUnit&) = delete;

    void SetSpeed(int speed) override;
    void SetOrbit(int orbit) override;
    void Stand() override;
    void JumpStart(int speed, int angle, int delay) override;
    bool JumpStep(int attack, int xmin, int xmax) override;
    void AttackStart(int attack) override;
    bool IsAttackEnd() override;
    void AttackEnd() override;
    void ChooseTarget(int kind, int policy) override;
    void SetGoal(int kind, int a, int b, int c, int d) override;
    void SetGoalMode(int mode) override;
    void FaceByGoalMode() override;
    void SetGuardRate(int percent) override;
    void SetCounterRate(int percent) override;
    void SetInvincible(bool on) override;
    void SetRun(bool on) override;
    void SetSpeedFactor(float factor) override;
    void SetTrailLength(int length) override;
    void SetDrawMode(int mode, int speed) override;
    void SetSummon(int maximum, int interval, int perWave, const int* kinds, int kindCount) override;
    int& Counter(int k) override;
    SAICommandCounter& CommandCounter() override;

    float GetX() const override;
    float GetY() const override;
    float GetFloorY() const override;
    bool FacesRight() const override;
    int GetState() const override;
    int GetHitPoints() const override;
    float GetGoalX() const override;
    float GetGoalY() const override;
    float GetAreaLeft() const override;

    bool HasTarget() const override;
    float GetTargetX() const override;
    float GetTargetY() const override;
    float GetTargetFloorY() const override;
    bool TargetFacesRight() const override;
    int GetTargetState() const override;
    bool TargetInAir() const override;
    bool TargetAnimationIsAction(int action) const override;

private:
    CIEBoss& m_Boss;
    int m_nScratch = 0;  // what an out-of-range counter number reaches
};
