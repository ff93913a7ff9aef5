// The enemy base, the common and the middle enemies: attack chains, the
// self-sent decisions of their pattern objects, and fights with a hero.
#include <cmath>

#include "EnemyFixture.h"
#include "Messages.h"
#include "ai/CMUnitPatternAX.h"
#include "core/Random.h"
#include "entities/enemies/CIECommon.h"
#include "entities/enemies/CIEMiddle.h"
#include "entities/ornaments/CIOQuenWeapon.h"
#include "sprites/ActionName.h"

namespace {

// Steps only the enemy base (no decisions) until the state or sequence
// changes; the number of steps taken.
int StepBaseUntilChange(CIEnemy* e, int limit = 50)
{
    const int32_t state = e->m_nState;
    const uint16_t seq = e->m_Ani.m_nSeq;
    for (int i = 1; i <= limit; ++i) {
        e->CIEnemy::Act();
        if (e->m_nState != state || e->m_Ani.m_nSeq != seq)
            return i;
    }
    return -1;
}

using EnemyBase = EnemyTest;

// A landed blow carries the attack on to its next sequence; a miss ends it
// in a stand.  The follow-up request plays every sequence without a hit.
TEST_F(EnemyBase, AttackSequencesGoOnOnlyAfterAHitOrWhenAsked)
{
    CIEnemy* e = SpawnEnemy(ETT_KNIFE_A, 500, 400);
    ASSERT_NE(e, nullptr);
    Send(e, MSG_ATTACK_N1);
    EXPECT_EQ(e->m_nState, MSG_ATTACK_N1);
    EXPECT_EQ(e->m_Ani.m_nSeq, 0);
    Send(e, MSG_HIT_CONFIRM);
    ASSERT_GT(StepBaseUntilChange(e), 0);
    EXPECT_EQ(e->m_nState, MSG_ATTACK_N1);
    EXPECT_EQ(e->m_Ani.m_nSeq, 1);
    EXPECT_EQ(e->m_bHitLanded, 0);  // to be earned again
    ASSERT_GT(StepBaseUntilChange(e), 0);
    EXPECT_EQ(e->m_nState, MSG_STAND);
    EXPECT_EQ(e->m_bAttacking, 0);

    Send(e, MSG_ATTACK_S1);
    e->SetFollowUp(true);
    for (int seq = 1; seq < 3; ++seq) {
        ASSERT_GT(StepBaseUntilChange(e), 0);
        EXPECT_EQ(e->m_nState, MSG_ATTACK_S1);
        EXPECT_EQ(e->m_Ani.m_nSeq, seq);
    }
    ASSERT_GT(StepBaseUntilChange(e), 0);  // the last sequence ends it
    EXPECT_EQ(e->m_nState, MSG_STAND);
    EXPECT_EQ(e->m_bFollowUp, 0);

    // 30 and 32 never chain, even after a hit.
    Send(e, MSG_ATTACK_JA2);
    Send(e, MSG_HIT_CONFIRM);
    ASSERT_GT(StepBaseUntilChange(e), 0);
    EXPECT_EQ(e->m_nState, MSG_STAND);
}

TEST_F(EnemyBase, AttacksAreRefusedWhileHurtAttackingOrInTheWrongPlace)
{
    CIEnemy* e = SpawnEnemy(ETT_KNIFE_B, 500, 400);
    ASSERT_NE(e, nullptr);
    e->m_bFlying = 1;
    Send(e, MSG_ATTACK_JA1);  // a common enemy does not jump-attack in the air
    Send(e, MSG_ATTACK_N1);
    EXPECT_EQ(e->m_nState, MSG_STAND);
    e->m_bFlying = 0;
    Send(e, MSG_ATTACK_JA1);
    EXPECT_EQ(e->m_nState, MSG_ATTACK_JA1);
    Send(e, MSG_ATTACK_N2);  // already attacking
    EXPECT_EQ(e->m_nState, MSG_ATTACK_JA1);

    CIEnemy* hurt = SpawnEnemy(ETT_KNIFE_C, 600, 400);
    ASSERT_NE(hurt, nullptr);
    hurt->m_bHurt = 1;
    Send(hurt, MSG_ATTACK_N1);
    EXPECT_EQ(hurt->m_nState, MSG_STAND);
    EXPECT_EQ(hurt->m_bAttacking, 0);

    // The newest enemy heads the list the heroes' hit tests walk.
    EXPECT_EQ(stage->m_EnemyList.Head()->value, hurt->m_nId);
}

TEST_F(EnemyBase, AHidingEnemyCannotBeDamaged)
{
    CIEnemy* e = SpawnEnemy(ETT_BALK_A, 900, 400, 1);
    ASSERT_NE(e, nullptr);
    const int life = e->m_Param.m_nHP;
    SMessage m{};
    m.m_nMsg = MSG_DAMAGE_D;
    m.m_nValue = 10;
    e->OnMessage(&m);
    EXPECT_EQ(e->m_Param.m_nHP, life);
    EXPECT_EQ(e->m_nState, MSG_STAND);
}

// An ornament's attack boxes knock an enemy down for 20, once per
// animation and sequence of the ornament until the enemy's action ends.
TEST_F(EnemyBase, OrnamentsKnockEnemiesDownOncePerSequence)
{
    CIEnemy* e = SpawnEnemy(ETT_BALK_B, 500, 400);
    ASSERT_NE(e, nullptr);
    auto* w = static_cast<CIOQuenWeapon*>(Spawn(WEAPON, 500, 400));
    ASSERT_NE(w, nullptr);
    w->Launch(0, 2, 500, 400, 400, 0.5f, 1, 1000.0f, 0.0f, 2.0f);  // lands at once, stays put
    const int life = e->m_Param.m_nHP;
    e->CIEnemy::Act();
    EXPECT_EQ(e->m_nState, MSG_DAMAGE_D);
    EXPECT_EQ(e->m_Param.m_nHP, life - 20);
    EXPECT_EQ(e->m_Ani.m_bFlip, 1);  // the argument is 1 unless the ornament shows sequence 1
    e->CIEnemy::Act();
    EXPECT_EQ(e->m_Param.m_nHP, life - 20);  // the same sequence strikes once
    EXPECT_EQ(e->m_hLastOrnament, w->m_nId);
}

}  // namespace
