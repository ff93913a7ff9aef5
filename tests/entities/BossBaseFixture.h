#pragma once
// The boss harness: the enemy harness with a program folder of its own, a
// small boss class that plays the usual attacks (attack n sends 25 + n and
// ends when the boss stands again) and records its attack calls, and
// helpers that write its script source and create it.
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "entities/enemies/CIEBoss.h"
#include "tests/support/ScratchDir.h"

constexpr int BOSS_TYPE = ETT_PELVADRUN;  // the sprite set and parameter row the test boss uses
constexpr uint16_t BOSS_SLOT = 9;         // a script slot no boss class uses

class CTestBoss : public CIEBoss {
    DECLARE_RTCLASS(CTestBoss)

public:
    CTestBoss() : CIEBoss(&s_Script) {}

    void AttackStart(int attack) override
    {
        started.push_back(attack);
        SendAttackMessage(attack);
    }
    bool IsAttackEnd() override { return !holdAttack && IsBackToStand(); }
    void AttackEnd() override { ++ended; }

    // The internals the tests drive directly.
    using CIEBoss::DecideGuard;
    using CIEBoss::MoveInScreen;
    using CIEBoss::SummonMinions;
    using CIEBoss::UpdateAuroraColour;

    std::vector<int> started;  // AttackStart calls
    int ended = 0;             // AttackEnd calls
    bool holdAttack = false;   // an attack that goes on after the boss stands

    static int s_nInstances;
    static const SBossScript s_Script;  // "TestBoss<n>.txt", compiled files 40..43
};

class BossBaseTest : public EnemyTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes "<folder>TestBoss<n>.txt" (n for the stage's difficulty and
    // player count) holding the patterns after the file markers.
    void WriteSource(const std::string& patterns);
    // Writes the compiled file for the current difficulty from patterns.
    void WriteCompiled(const std::string& patterns);
    // A test boss at (x, y) facing left, created and initialised (its
    // class's code loads from the folder); the generator seeded with 1.
    CTestBoss* MakeBoss(float x, float y);
    // A boss running the patterns (written as its source first).
    CTestBoss* BossWith(const std::string& patterns, float x = 500, float y = 400)
    {
        WriteSource(patterns);
        return MakeBoss(x, y);
    }
    // A blow the hero deals the boss: the damage message as TakeHits sends
    // it, then the hero's confirmation.
    void Strike(CIEBoss* boss, CIUnit* attacker, int32_t id, int16_t power);

    ScratchDir scratch{"boss-base-"};
    std::string folder;  // ends with '/'
};
