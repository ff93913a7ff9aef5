#pragma once
// A stand-in unit for running scripts without a stage: it records every
// operation the commands call ("AttackStart(1)") and answers the conditions
// from plain fields.  A jump lands after m_nJumpSteps steps, an attack ends
// after m_nAttackSteps checks.  Used by the tests and by "tavu-tool run".
#include <initializer_list>
#include <string>
#include <vector>

#include "ai/BossScript/IAIScriptUnit.h"
#include "ai/MirelAIScript/CAIScriptHandle.h"

class CAITestUnit final : public IAIScriptUnit {
public:
    CAITestUnit() : m_Handle(this) {}

    // Commands.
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
    SAICommandCounter& CommandCounter() override { return m_CommandCounter; }

    // Conditions.
    float GetX() const override { return m_fX; }
    float GetY() const override { return m_fY; }
    float GetFloorY() const override { return m_fFloorY; }
    bool FacesRight() const override { return m_bFacesRight; }
    int GetState() const override { return m_nState; }
    int GetHitPoints() const override { return m_nHitPoints; }
    float GetGoalX() const override { return m_fGoalX; }
    float GetGoalY() const override { return m_fGoalY; }
    float GetAreaLeft() const override { return m_fAreaLeft; }
    bool HasTarget() const override { return m_bHasTarget; }
    float GetTargetX() const override { return m_fTargetX; }
    float GetTargetY() const override { return m_fTargetY; }
    float GetTargetFloorY() const override { return m_fTargetFloorY; }
    bool TargetFacesRight() const override { return m_bTargetFacesRight; }
    int GetTargetState() const override { return m_nTargetState; }
    bool TargetInAir() const override { return m_bTargetInAir; }
    bool TargetAnimationIsAction(int action) const override { return action == m_nTargetAction; }

    // The calls recorded since the last TakeCalls, oldest first.
    std::vector<std::string> TakeCalls();
    // Adds an entry of the caller's own to the record.
    void Note(std::string entry) { Record(std::move(entry)); }
    // Recording off: the commands still act on the unit, but nothing is
    // recorded (and no entry is formatted), for runs that only need the
    // script to run, such as the fuzz targets after their first step.
    void SetRecording(bool on) { m_bRecording = on; }
    CAIScriptHandle& Handle() { return m_Handle; }

    // State the commands set.
    int m_nSpeed = 0, m_nOrbit = 0, m_nGoalMode = -1, m_nGuardRate = 0, m_nCounterRate = 0;
    bool m_bInvincible = false, m_bRun = false;
    float m_fSpeedFactor = 1.0f;
    int m_nTrailLength = 0, m_nDrawMode = 0, m_nColorSpeed = 0;
    int m_nSummonMax = 0, m_nSummonInterval = 0, m_nSummonPerWave = 0, m_nSummonKindCount = 0;
    int m_nSummonKind[kMaxSummonKinds] = {};
    int m_nCounter[kCounters] = {};
    SAICommandCounter m_CommandCounter;

    // Simulated moves.
    int m_nJumpSteps = 10, m_nAttackSteps = 8;
    int m_nJumpLeft = 0, m_nAttackLeft = 0;

    // What the conditions read.
    float m_fX = 400, m_fY = 400, m_fFloorY = 400;
    bool m_bFacesRight = false;
    int m_nState = 2, m_nHitPoints = 100;
    float m_fGoalX = 400, m_fGoalY = 400, m_fAreaLeft = 0;
    bool m_bHasTarget = true;
    float m_fTargetX = 300, m_fTargetY = 400, m_fTargetFloorY = 400;
    bool m_bTargetFacesRight = true;
    int m_nTargetState = 2;
    bool m_bTargetInAir = false;
    int m_nTargetAction = 1;

private:
    void Record(std::string call)
    {
        if (m_bRecording)
            m_Calls.push_back(std::move(call));
    }
    // "Name(1,2)".
    void Record(const char* name, std::initializer_list<int> args);

    std::vector<std::string> m_Calls;
    bool m_bRecording = true;
    CAIScriptHandle m_Handle;
};
