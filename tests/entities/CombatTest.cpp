#include <algorithm>
#include <cstddef>
#include <vector>

#include "Messages.h"
#include "UnitFixture.h"
#include "core/CMemory.h"

namespace {

int Count(const std::vector<SMessage>& v, int32_t id)
{
    return static_cast<int>(std::count_if(v.begin(), v.end(), [id](const SMessage& m) { return m.m_nMsg == id; }));
}

class CombatTest : public UnitTest {
protected:
    void SetUp() override
    {
        UnitTest::SetUp();
        g_UnitParam[HERO].m_Attack[0] = {9, 150, DAMAGE_N1};
        g_UnitParam[HERO].m_nHP = 200;
        g_UnitParam[FIGHTER].m_nHP = 100;
    }
    // A hero at (300, 300) facing left reaches x 240..290 at y 230..260;
    // the enemy's body at x 250 covers x 235..265.
    void Fight(int delay)
    {
        fighterSet.delay = static_cast<int16_t>(delay);
        pack->Put("Spr\\fighter.spr", fighterSet.Build());
        spr->LoadSpr(spr->SetOf(HERO), "Spr\\fighter.spr");
        spr->LoadSpr(spr->SetOf(FIGHTER), "Spr\\fighter.spr");
        hero = Make(HERO, true, 300, 300, 0);
        enemy = Make(FIGHTER, false, 250, 300, 1);
        ASSERT_TRUE(hero && enemy);
    }
    void Attack(CIEntity* who)
    {
        SMessage m = Msg(MSG_ATTACK_N1);
        who->OnMessage(&m);
    }
    CTestFighter* hero = nullptr;
    CTestFighter* enemy = nullptr;
};

TEST_F(CombatTest, AHeldAttackFrameLandsOnceWithTheTablesPowerAndScore)
{
    Fight(2);  // every frame shows for three steps
    Attack(hero);
    Step(12);
    ASSERT_EQ(Count(enemy->received, MSG_DAMAGE_N1), 1);
    const SMessage* dmg = &*std::find_if(enemy->received.begin(), enemy->received.end(),
                                         [](const SMessage& m) { return m.m_nMsg == MSG_DAMAGE_N1; });
    EXPECT_EQ(dmg->m_pSender, hero);
    EXPECT_EQ(dmg->m_nValue, 9);
    EXPECT_EQ(dmg->m_wArg, 1);  // the attacker faces left: the victim turns right
    EXPECT_EQ(dmg->m_dwScore, 150u);
    EXPECT_EQ(enemy->m_Param.m_nHP, 91);
    EXPECT_EQ(enemy->m_Ani.m_bFlip, 1);
    ASSERT_EQ(Count(hero->received, MSG_HIT_CONFIRM), 1);
    const SMessage& ok = hero->received.back().m_nMsg == MSG_HIT_CONFIRM
                             ? hero->received.back()
                             : *std::find_if(hero->received.begin(), hero->received.end(),
                                             [](const SMessage& m) { return m.m_nMsg == MSG_HIT_CONFIRM; });
    EXPECT_EQ(ok.m_pSender, enemy);
    EXPECT_EQ(ok.m_dwScore, 150u);
    EXPECT_TRUE(hero->m_bComboNext);
    EXPECT_EQ(enemy->m_hLastHitBy, 0u);  // forgotten at the end of its damage animation
}

TEST_F(CombatTest, FloorLinesTwentyApartHitAndTwentyOneDoNot)
{
    for (int apart : {0, 20, 21, -21}) {
        SCOPED_TRACE(apart);
        Fight(0);
        enemy->m_fY = enemy->m_fFloorY = 300.0f + static_cast<float>(apart);
        Attack(hero);
        Step(3);
        EXPECT_EQ(Count(enemy->received, MSG_DAMAGE_N1), std::abs(apart) <= 20 ? 1 : 0);
        hero->DeleteSelf();
        enemy->DeleteSelf();
        Step();
    }
}

TEST_F(CombatTest, ARememberedAttackerKeepsOthersOffUntilTheDamageEnds)
{
    Fight(2);
    CTestFighter* other = Make(HERO, true, 300, 300, 0);
    Attack(hero);
    Step(3);  // the first blow lands here
    ASSERT_EQ(Count(enemy->received, MSG_DAMAGE_N1), 1);
    Attack(other);
    Step(5);  // the other hero's attack frame shows while the enemy still reels
    EXPECT_EQ(Count(enemy->received, MSG_DAMAGE_N1), 1);
    EXPECT_EQ(Count(other->received, MSG_HIT_CONFIRM), 0);
}

// The remembered attacker is gone and a new hero takes its place, in the
// very memory it had: it is still another attacker, kept off with another
// blow until the enemy's damage ends, and struck only after that.
TEST_F(CombatTest, AnAttackerInTheMemoryOfOneThatIsGoneIsAnother)
{
    Fight(2);
    Attack(hero);
    Step(3);  // the first blow lands here
    ASSERT_EQ(Count(enemy->received, MSG_DAMAGE_N1), 1);
    // The scene arena filled up, so that the hero's block is the only room
    // left once it is gone.
    std::vector<void*> fill;
    for (std::size_t size : {sizeof(CTestFighter), std::size_t{256}, std::size_t{64}, std::size_t{16}, std::size_t{8}})
        while (void* p = g_SceneMemory.ReceiveSafe(size))
            fill.push_back(p);
    const void* where = hero;
    hero->DeleteSelf();
    Step();  // destroyed at the end of the step
    CTestFighter* next = Make(HERO, true, 300, 300, 0);
    for (void* p : fill)
        g_SceneMemory.ConferSafe(p);
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(static_cast<const void*>(next), where);
    g_UnitParam[HERO].m_Attack[5] = {4, 0, DAMAGE_N2};
    SMessage n2 = Msg(MSG_ATTACK_N2);  // another blow than the remembered one
    next->OnMessage(&n2);
    int landed = -1;
    for (int i = 0; i < 30 && landed < 0; ++i) {
        const bool reeling = enemy->m_nState == MSG_DAMAGE_N1;
        Step();
        if (Count(enemy->received, MSG_DAMAGE_N2) > 0)
            landed = reeling ? 0 : 1;
        if (!next->m_bAttacking && landed < 0)
            next->OnMessage(&n2);  // it swings again
    }
    EXPECT_EQ(landed, 1);  // not while the enemy still reeled from the first
}

// An attack box on a frame whose state has no attack entry: no damage, and
// the confirmation carries no score (nothing left over from elsewhere).
TEST_F(CombatTest, AStateWithoutAnAttackEntryDealsNothingAndScoresNothing)
{
    fighterSet.stateBoxInStand = true;
    Fight(0);
    Step(4);
    EXPECT_EQ(enemy->m_Param.m_nHP, 100);
    EXPECT_EQ(Count(enemy->received, MSG_DAMAGE_N1) + Count(enemy->received, MSG_DAMAGE_D), 0);
    ASSERT_GE(Count(hero->received, MSG_HIT_CONFIRM), 1);
    for (const SMessage& m : hero->received)
        if (m.m_nMsg == MSG_HIT_CONFIRM) {
            EXPECT_EQ(m.m_dwScore, 0u);
            EXPECT_EQ(m.m_nValue, 0);
        }
}

// An entry whose damage type is none of the three strikes an enemy with
// nothing at all, yet the attacker is confirmed with the entry's score.
TEST_F(CombatTest, AnEntryOfNoDamageTypeDealsNothingButStillScores)
{
    g_UnitParam[HERO].m_Attack[0] = {9, 150, 4};
    Fight(0);
    Attack(hero);
    Step(4);
    EXPECT_EQ(enemy->m_Param.m_nHP, 100);
    for (int32_t id : {MSG_DAMAGE_N1, MSG_DAMAGE_N2, MSG_DAMAGE_D, MSG_DAMAGE_SD1, MSG_DAMAGE_SD2})
        EXPECT_EQ(Count(enemy->received, id), 0) << id;
    ASSERT_EQ(Count(hero->received, MSG_HIT_CONFIRM), 1);
    for (const SMessage& m : hero->received)
        if (m.m_nMsg == MSG_HIT_CONFIRM) {
            EXPECT_EQ(m.m_dwScore, 150u);
            EXPECT_EQ(m.m_nValue, 9);
        }
}

TEST_F(CombatTest, TheFourthLightHitKnocksDownAndCostsTwice)
{
    Fight(0);
    const int32_t expected[] = {MSG_DAMAGE_N1, MSG_DAMAGE_N1, MSG_DAMAGE_N1, MSG_DAMAGE_D};
    for (int32_t state : expected) {
        SMessage m = Msg(MSG_DAMAGE_N1, 0, nullptr, 1);
        enemy->OnMessage(&m);
        EXPECT_EQ(enemy->m_nState, state);
        Step(3);  // the damage animation ends
    }
    EXPECT_EQ(enemy->m_Param.m_nHP, 100 - 3 - 2);
}

TEST_F(CombatTest, ALightHitInTheAirBecomesAKnockDown)
{
    Fight(0);
    enemy->m_bFlying = 1;
    SMessage m = Msg(MSG_DAMAGE_N1, 0, nullptr, 5);
    enemy->OnMessage(&m);
    EXPECT_EQ(enemy->m_nState, MSG_DAMAGE_D);
    EXPECT_EQ(enemy->m_Param.m_nHP, 90);
}

TEST_F(CombatTest, KnockDownLiesThenStandsUp)
{
    Fight(0);
    stage->sounds.clear();
    SMessage m = Msg(MSG_DAMAGE_D, 0, nullptr, 10);
    enemy->OnMessage(&m);  // no sender: the mission's knock-down
    EXPECT_EQ(enemy->m_nState, MSG_DAMAGE_D);
    EXPECT_TRUE(enemy->m_bFlying);
    std::vector<int32_t> states;
    for (int i = 0; i < 8; ++i) {
        Step();
        states.push_back(enemy->m_nState);
    }
    EXPECT_EQ(states, (std::vector<int32_t>{47, 47, 22, 22, 22, 2, 2, 2}));
    EXPECT_FLOAT_EQ(enemy->m_fY, 300.0f);
    EXPECT_EQ(stage->sounds, (std::vector<int>{27}));
    EXPECT_EQ(Effects(), 0);  // no spark without a sender
}

TEST_F(CombatTest, MessagesWithoutASenderAreSafe)
{
    Fight(0);
    for (int32_t id : {MSG_DAMAGE_N1, MSG_DAMAGE_N2, MSG_DAMAGE_SD1, MSG_DAMAGE_SD2, MSG_DAMAGE_D, MSG_DYING}) {
        SMessage m = Msg(id, 0, nullptr, 1);
        enemy->OnMessage(&m);
        Step();
    }
    EXPECT_EQ(enemy->m_nState, MSG_DYING);
    EXPECT_EQ(Effects(), 0);
}

TEST_F(CombatTest, AHerosBlowMakesASparkThatRemovesItself)
{
    Fight(0);
    Attack(hero);
    Step();
    ASSERT_EQ(Effects(), 1);
    CIEntity* spark = em->GetEntity(stage->m_EffectList.Head()->value);
    EXPECT_EQ(spark->Type(), static_cast<uint32_t>(ETT_EFFECT_DAMAGE));
    EXPECT_FLOAT_EQ(spark->m_fX, 250.0f);  // the victim's x
    EXPECT_FLOAT_EQ(spark->m_fY, 240.0f);  // the hero's anchor point 1
    Step(3);
    EXPECT_EQ(Effects(), 0);
}

// Creation can fail (no handle, no room, no class): the blow still lands.
TEST_F(CombatTest, ASparkThatCannotBeCreatedIsSkipped)
{
    Fight(0);
    SClassRecord* spark = GetClassByType(ETT_EFFECT_DAMAGE);
    g_Registry.RegisterType(nullptr, ETT_EFFECT_DAMAGE, "ETT_Effect_Damage", false);
    Attack(hero);
    Step();
    g_Registry.RegisterType(spark, ETT_EFFECT_DAMAGE, "ETT_Effect_Damage", false);
    EXPECT_EQ(Effects(), 0);
    EXPECT_EQ(enemy->m_Param.m_nHP, 91);
    EXPECT_EQ(Count(hero->received, MSG_HIT_CONFIRM), 1);
}

TEST_F(CombatTest, ABoostedBlowGrowsByAFifth)
{
    SPlayerInfo info{};
    info.m_bBoost = 1;
    Fight(0);
    hero->m_pRunInfo = &info;
    Attack(hero);
    Step();
    EXPECT_EQ(enemy->m_Param.m_nHP, 100 - 10);
}

TEST_F(CombatTest, BossGaugesByStageAndTypeWithClampedLife)
{
    struct Case {
        int stage, type, gauge;
        int hp;
        int16_t life, portrait;
    } cases[] = {
        {20, ETT_DRAVIK, 1, 500, 500, 1},
        {20, ETT_TESSALO, 2, 40000, 32767, 2},
        {3, ETT_PELVADRUN, 0, 70000, 32767, 0},
        {20, ETT_PELVADRUN, -1, 500, 0, 0},  // another boss on a two-boss stage: no gauge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        for (SBossGauge& g : stage->gauge)
            g = SBossGauge{};
        stage->stage = c.stage;
        g_UnitParam[c.type].m_nHP = c.hp;
        CTestFighter* b = static_cast<CTestFighter*>(em->CreateEntity(&CTestFighter::classCTestFighter, 0));
        b->SetType(static_cast<uint32_t>(c.type));
        b->m_dwFlags |= EF_BOSS;
        b->Init(0);
        for (int g = 0; g < BOSS_GAUGES; ++g)
            EXPECT_EQ(stage->gauge[g].m_bShown, g == c.gauge ? 1 : 0);
        if (c.gauge >= 0) {
            EXPECT_EQ(stage->gauge[c.gauge].m_nLife, c.life);
            EXPECT_EQ(stage->gauge[c.gauge].m_nMaxLife, c.life);
            EXPECT_EQ(stage->gauge[c.gauge].m_nPortrait, c.portrait);
            SMessage m = Msg(MSG_DAMAGE_N2, 0, nullptr, 7);
            b->OnMessage(&m);
            EXPECT_EQ(stage->gauge[c.gauge].m_nDamage, 7);
            EXPECT_EQ(stage->gauge[c.gauge].m_nLife, static_cast<int16_t>(std::min(c.hp - 7, 32767)));
        }
        b->DeleteSelf();
        Step();
    }
}

}  // namespace
