#include <algorithm>
#include <climits>
#include <initializer_list>

#include "Messages.h"
#include "UnitFixture.h"
#include "ai/StdRandom.h"
#include "display/SSurfaceDesc.h"
#include "entities/heroes/CIPBrask.h"
#include "entities/heroes/CIPVelmaron.h"
#include "entities/heroes/CIUShow.h"
#include "sprites/ActionName.h"

namespace {

enum : int { L = 1, R = 2, U = 4, D = 8 };  // held directions
enum : int { BTN_A = 4, BTN_B = 5 };

class HeroTest : public UnitTest {
protected:
    void SetUp() override
    {
        fighterSet.attackSeqs = 6;  // the six combo steps
        UnitTest::SetUp();
        for (int t : {ETT_BRASK, ETT_VELMARON}) {
            g_UnitParam[t].m_nHP = 500;
            g_UnitParam[t].m_Attack[0] = {9, 150, DAMAGE_N1};
        }
        g_UnitParam[FIGHTER].m_nHP = 100;
        g_UnitParam[FIGHTER].m_Attack[0] = {10, 0, DAMAGE_N1};
    }
    CIPlayer* Hero(int player, int type = ETT_BRASK, float x = 300, float y = 300)
    {
        stage->m_nNewPlayer = static_cast<int16_t>(player);
        auto* h = static_cast<CIPlayer*>(em->CreateEntity(GetClassByType(type), 0));
        if (h != nullptr) {
            h->m_fX = x;
            h->m_fY = h->m_fFloorY = y;
            h->Init(0);
        }
        return h;
    }
    // The interface's key step after the entities' step: the directions as
    // a level on every step, the hero's held-key bytes after each message.
    static void Directions(CIPlayer* h, int held)
    {
        for (int b = 0; b < 4; ++b) {
            const bool down = (held & (1 << b)) != 0;
            Send(h, MSG_KEY + b, down ? 1 : 0);
            h->m_bKeyDown[b] = down ? 1 : 0;
        }
    }
    static void Press(CIPlayer* h, int button)
    {
        Send(h, MSG_KEY + button, 1);
        h->m_bKeyDown[button] = 1;
        h->m_bKeyDown[button] = 0;
    }
    void Walk(CIPlayer* h, int held, int steps)
    {
        for (int i = 0; i < steps; ++i) {
            Directions(h, held);
            Step();
        }
    }
    // Steps until the hero is back standing (at most n steps).
    void UntilStanding(CIPlayer* h, int n = 80)
    {
        for (int i = 0; i < n && h->m_nState != MSG_STAND; ++i)
            Step();
    }
    SPlayerInfo& Info(int i) { return stage->info[i]; }
    int Sounds(int id) const { return static_cast<int>(std::count(stage->sounds.begin(), stage->sounds.end(), id)); }
};

// A hero in the interface's slot and the player list, its life taken into
// the empty run record or carried over from it.
TEST_F(HeroTest, ConstructionFilesTheHeroAndCarriesItsLife)
{
    CIPlayer* a = Hero(0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(stage->slot[0], a->m_nId);
    EXPECT_EQ(a->GetPlayerIndex(), 0);
    EXPECT_TRUE(a->m_dwFlags & EF_PLAYER);
    EXPECT_EQ(a->m_Ani.m_bFlip, 1);
    EXPECT_EQ(Info(0).m_nLife, 500);
    EXPECT_EQ(Info(0).m_nMaxLife, 500);

    Info(1).m_nLife = 123;
    Info(1).m_nMaxLife = 500;
    CIPlayer* b = Hero(1, ETT_VELMARON);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_Param.m_nHP, 123);
    EXPECT_EQ(b->GetPlayerIndex(), 1);
    ASSERT_EQ(stage->m_PlayerList.Count(), 2u);
    EXPECT_EQ(stage->m_PlayerList.Head()->value, a->m_nId);  // appended

    // Parameter life beyond the record's 16 bits is clamped, not wrapped.
    g_UnitParam[ETT_BRASK].m_nHP = 70000;
    Info(0) = {};
    Hero(0);
    EXPECT_EQ(Info(0).m_nLife, 65535);
    EXPECT_EQ(Info(0).m_nMaxLife, 65535);
}

TEST_F(HeroTest, AppearDropsTwoHundredPixelsAndStands)
{
    CIPlayer* h = Hero(0, ETT_BRASK, 50, 120);
    Send(h, MSG_APPEAR);
    EXPECT_EQ(h->m_nState, MSG_APPEAR);
    EXPECT_FLOAT_EQ(h->m_fFloorY, 320.0f);
    Press(h, BTN_A);  // keys do nothing while it appears
    Press(h, BTN_B);
    EXPECT_EQ(h->m_nState, MSG_APPEAR);
    int steps = 0;
    while (h->m_nState == MSG_APPEAR && steps < 40) {
        Step();
        ++steps;
    }
    EXPECT_EQ(steps, 18);
    EXPECT_EQ(h->m_nState, MSG_STAND);
    EXPECT_FLOAT_EQ(h->m_fY, 320.0f);
    EXPECT_EQ(Sounds(9), 1);
    EXPECT_EQ(Sounds(35), 1);
}

// Held directions drive the walking sequences; the frames carry 4 pixels a
// step sideways and 2 in depth.
TEST_F(HeroTest, HeldKeysChooseTheWalk)
{
    struct Row {
        const char* name;
        int held;
        bool onProp;
        int dx, dy;  // sign of the movement after five steps
        uint8_t facing;
        int walk;
    };
    const Row rows[] = {
        {"right", R, false, 1, 0, 1, MSG_MOVE},
        {"left", L, false, -1, 0, 0, MSG_MOVE},
        {"up", U, false, 0, -1, 1, MSG_MOVE_UP},
        {"down", D, false, 0, 1, 1, MSG_MOVE_DOWN},
        {"left and up", L | U, false, -1, -1, 0, MSG_MOVE_UP_LEFT},
        {"right and down", R | D, false, 1, 1, 1, MSG_MOVE_DOWN_LEFT},
        {"left with right stands", L | R, false, 0, 0, 1, MSG_STAND},
        {"up with down stands", U | D, false, 0, 0, 1, MSG_STAND},
        {"three keys stand", L | U | D, false, 0, 0, 0, MSG_STAND},
        {"up on a prop", U, true, 0, 0, 1, MSG_STAND},
        {"right and up on a prop", R | U, true, 1, 0, 1, MSG_MOVE},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CIPlayer* h = Hero(0);
        h->m_bOnProp = r.onProp ? 1 : 0;
        Walk(h, r.held, 6);
        const float dx = h->m_fX - 300.0f, dy = h->m_fY - 300.0f;
        EXPECT_EQ((dx > 0) - (dx < 0), r.dx);
        EXPECT_EQ((dy > 0) - (dy < 0), r.dy);
        EXPECT_EQ(h->m_Ani.m_bFlip, r.facing);
        EXPECT_EQ(h->m_nWalkState, r.walk);
        if (r.walk == MSG_STAND) {
            EXPECT_EQ(h->m_Ani.m_nAction, ACT_Stand);
        }
        if (!r.onProp) {
            EXPECT_FLOAT_EQ(h->m_fFloorY, h->m_fY);  // the floor line follows
        }
        Walk(h, 0, 2);  // released: it stands
        EXPECT_EQ(h->m_nState, MSG_STAND);
        const float x = h->m_fX;
        Step(3);
        EXPECT_FLOAT_EQ(h->m_fX, x);
        h->DeleteSelf();
        Step();
    }
}

TEST_F(HeroTest, RunningJumpsAndAirAttacks)
{
    // A run (the recogniser's MSG_RUN) shows "Move-D"; B while running is
    // the dash attack, whose end stops the run.
    CIPlayer* h = Hero(0);
    Send(h, MSG_RUN);
    EXPECT_TRUE(h->m_bRunning);
    EXPECT_EQ(h->m_nState, MSG_MOVE);
    EXPECT_EQ(h->GetActionAnim(ACT_MoveN), ACT_MoveD);
    EXPECT_EQ(Sounds(33), 1);
    Walk(h, R, 3);
    EXPECT_EQ(h->m_Ani.m_nAction, ACT_MoveD);
    EXPECT_GT(h->m_fX, 300.0f);
    Press(h, BTN_B);
    EXPECT_EQ(h->m_nState, MSG_ATTACK_DA);
    UntilStanding(h);
    EXPECT_FALSE(h->m_bRunning);
    EXPECT_EQ(h->GetActionAnim(ACT_MoveN), ACT_MoveN);

    // A standing: a vertical jump; B there plays "Attack-JA1" once.
    Press(h, BTN_A);
    EXPECT_EQ(h->m_nState, MSG_JUMP);
    Step();
    Press(h, BTN_B);
    EXPECT_EQ(h->m_nPrevState, MSG_ATTACK_JA1);
    EXPECT_EQ(h->m_nState, MSG_JUMP);
    EXPECT_EQ(h->m_Ani.m_nAction, ACT_AttackJA1);
    Step();
    const uint16_t frame = h->m_Ani.m_nFrame;
    Press(h, BTN_B);  // not again in this jump
    EXPECT_EQ(h->m_Ani.m_nFrame, frame);
    Press(h, BTN_A);  // no jump in the air
    UntilStanding(h);
    EXPECT_FALSE(h->m_bFlying);
    EXPECT_FALSE(h->m_bAttacking);

    // A while walking: a forward jump with two attacks at most, sequences 0, 1.
    Walk(h, R, 2);
    Press(h, BTN_A);
    EXPECT_EQ(h->m_nState, MSG_JUMP_MOVE);
    for (int i = 0; i < 3; ++i) {
        Step();
        Press(h, BTN_B);
        EXPECT_EQ(h->m_nJumpAttacks, std::min(i + 1, 2));
        EXPECT_EQ(h->m_Ani.m_nSeq, std::min(i, 1));
        EXPECT_EQ(h->m_nPrevState, MSG_ATTACK_JA2);
    }
    UntilStanding(h);
    EXPECT_EQ(h->m_nState, MSG_STAND);
}

// The first three combo steps chain only on landed blows, the last three on
// presses alone; a pause of more than 15 steps ends the combo.
TEST_F(HeroTest, TheComboChainsOnLandedBlowsThenOnPresses)
{
    CIPlayer* h = Hero(0);
    h->m_Ani.m_bFlip = 0;  // facing the enemy on its left
    Press(h, BTN_B);
    EXPECT_EQ(h->m_Ani.m_nSeq, 0);
    UntilStanding(h);
    Press(h, BTN_B);  // nothing landed: step 0 again
    EXPECT_EQ(h->m_nComboStep, 0);
    UntilStanding(h);

    CTestFighter* enemy = Make(FIGHTER, false, 250, 300, 1);
    g_UnitParam[FIGHTER].m_nHP = 10000;
    enemy->m_Param.m_nHP = 10000;
    std::vector<int> steps;
    for (int i = 0; i < 7; ++i) {
        if (i == 3) {  // the enemy leaves: presses alone go on from step 3
            enemy->DeleteSelf();
            Step();
        }
        Press(h, BTN_B);
        steps.push_back(h->m_nComboStep);
        EXPECT_EQ(h->m_Ani.m_nSeq, h->m_nComboStep);
        UntilStanding(h);
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 0}));
    EXPECT_EQ(Sounds(1), 2 + 3 + 1);  // steps 0 to 2
    EXPECT_EQ(Sounds(3), 1);          // step 5

    // Up to step 3 again by presses alone, then a long pause.
    h->m_nComboStep = 3;
    h->m_nComboWait = 0;
    Step(17);
    EXPECT_EQ(h->m_nComboStep, 0);
    Press(h, BTN_B);
    EXPECT_EQ(h->m_nComboStep, 0);
}

TEST_F(HeroTest, TheCommandAttackIsPaidWithATenthOfTheFullLife)
{
    struct Row {
        int life, full;
        bool attacks;
        int after;
    };
    const Row rows[] = {
        {50, 500, false, 50}, {51, 500, true, 1}, {500, 500, true, 450}, {9, 99, false, 9}, {10, 99, true, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.life);
        CIPlayer* h = Hero(0);
        h->m_Param.m_nHP = r.life;
        Info(0).m_nLife = static_cast<uint16_t>(r.life);
        Info(0).m_nMaxLife = static_cast<uint16_t>(r.full);
        Send(h, MSG_ATTACK_CA);
        EXPECT_EQ(h->m_nState, r.attacks ? MSG_ATTACK_CA : MSG_STAND);
        EXPECT_EQ(h->m_Param.m_nHP, r.after);
        EXPECT_EQ(Info(0).m_nLife, r.after);
        if (r.attacks) {  // again while it runs: only the sound
            const size_t sounds = stage->sounds.size();
            Send(h, MSG_ATTACK_CA);
            EXPECT_EQ(h->m_Param.m_nHP, r.after);
            EXPECT_EQ(stage->sounds.size(), sounds + 1);
        }
        h->DeleteSelf();
        Step();
    }
    // Not in the air, and not while the keys are locked.
    CIPlayer* h = Hero(0);
    h->m_bInputLock = 1;
    Send(h, MSG_ATTACK_CA);
    Press(h, BTN_B);
    Walk(h, R, 2);
    EXPECT_EQ(h->m_nState, MSG_STAND);
    EXPECT_FLOAT_EQ(h->m_fX, 300.0f);
}

// An enemy's blow strikes the hero on every step its box meets the body;
// the fifth light hit knocks the hero down, and it stands up again.
// A fighter whose current state has no attack entry (here its standing
// frames carry an attack box) still strikes a hero, as a light hit, but with
// no power and no score: nothing is left over from the blow before.  An
// enemy, and the other hero in the final duel.
TEST_F(HeroTest, ABlowWithoutAnAttackEntryHurtsNothingAndScoresNothing)
{
    CTestFighterSet boxed = fighterSet;
    boxed.stateBoxInStand = true;
    pack->Put("Spr\\boxed.spr", boxed.Build());
    for (int t : {int{FIGHTER}, int{ETT_BRASK}})
        spr->LoadSpr(spr->SetOf(static_cast<uint32_t>(t)), "Spr\\boxed.spr");
    g_UnitParam[FIGHTER].m_Attack[0] = {10, 77, DAMAGE_N1};
    for (bool duel : {false, true}) {
        SCOPED_TRACE(duel ? "the other hero" : "an enemy");
        stage->stage = duel ? 22 : 0;
        stage->bossMode = !duel;
        Info(0) = {};
        Info(1) = {};
        // The struck hero on the left; the striker on its right, facing it.
        CIPlayer* h = Hero(duel ? 1 : 0, ETT_VELMARON, 250, 300);
        CIUnit* striker = duel ? static_cast<CIUnit*>(Hero(0, ETT_BRASK, 300, 300))
                               : static_cast<CIUnit*>(Make(FIGHTER, false, 300, 300, 0));
        ASSERT_TRUE(h && striker);
        striker->m_Ani.m_bFlip = 0;
        // First a blow with an entry: power 10 (9 from a hero) and a score.
        Send(striker, MSG_ATTACK_N1);
        for (int i = 0; i < 10 && h->m_Param.m_nHP == 500; ++i)
            Step();
        const int life = h->m_Param.m_nHP;
        ASSERT_EQ(life, duel ? 491 : 490);
        const int score = Info(0).m_nScore;
        const size_t toInterface = stage->toInterface.size();
        if (!duel)
            static_cast<CTestFighter*>(striker)->received.clear();
        // Then the striker only stands, its box on the hero, for many steps.
        for (int i = 0; i < 40; ++i) {
            if (striker->m_nState != MSG_STAND)
                Send(striker, MSG_STAND);
            Step();
        }
        EXPECT_EQ(h->m_Param.m_nHP, life);
        int confirmed = 0;
        if (duel) {
            EXPECT_EQ(Info(0).m_nScore, score);  // the striker's record
            for (size_t k = toInterface; k < stage->toInterface.size(); ++k)
                if (stage->toInterface[k].m_nMsg == MSG_HIT_CONFIRM) {
                    ++confirmed;
                    EXPECT_EQ(stage->toInterface[k].m_dwScore, 0u);
                }
        } else {
            for (const SMessage& m : static_cast<CTestFighter*>(striker)->received)
                if (m.m_nMsg == MSG_HIT_CONFIRM) {
                    ++confirmed;
                    EXPECT_EQ(m.m_dwScore, 0u);
                    EXPECT_EQ(m.m_nValue, 0);
                }
        }
        EXPECT_GT(confirmed, 0);
        h->DeleteSelf();
        striker->DeleteSelf();
        Step();
    }
}

// An enemy's entry whose damage type is none of the three strikes a hero
// as a light hit of the entry's power.
TEST_F(HeroTest, AnEntryOfNoDamageTypeIsALightHitForAHero)
{
    g_UnitParam[FIGHTER].m_Attack[0] = {12, 0, 7};
    CIPlayer* h = Hero(0, ETT_BRASK, 250, 300);
    CTestFighter* enemy = Make(FIGHTER, false, 300, 300, 0);
    ASSERT_TRUE(h && enemy);
    Send(enemy, MSG_ATTACK_N1);
    for (int i = 0; i < 10 && h->m_Param.m_nHP == 500; ++i)
        Step();
    EXPECT_EQ(h->m_nState, MSG_DAMAGE_N1);
    EXPECT_EQ(h->m_Param.m_nHP, 488);
}

TEST_F(HeroTest, EnemyBlowsHurtKnockDownAndTheHeroStandsUp)
{
    CIPlayer* h = Hero(0, ETT_BRASK, 250, 300);
    Info(0).m_nGauge = 10;
    CTestFighter* enemy = Make(FIGHTER, false, 300, 300, 0);
    Send(enemy, MSG_ATTACK_N1);
    Step(2);
    EXPECT_EQ(h->m_nState, MSG_DAMAGE_N1);
    EXPECT_EQ(h->m_Param.m_nHP, 490);
    EXPECT_EQ(Info(0).m_nLife, 490);
    EXPECT_EQ(Info(0).m_nDamageShown, 10);
    EXPECT_EQ(Info(0).m_nGauge, 7);
    EXPECT_EQ(h->m_Ani.m_bFlip, 1);  // turned to the enemy on its right
    EXPECT_EQ(Sounds(22), 1);        // a knife thug
    EXPECT_EQ(Effects(), 1);         // its spark
    EXPECT_EQ(std::count_if(enemy->received.begin(), enemy->received.end(),
                            [](const SMessage& m) { return m.m_nMsg == MSG_HIT_CONFIRM; }),
              1);
    enemy->DeleteSelf();
    UntilStanding(h);

    h->m_nLightHits = 0;
    for (int i = 1; i <= 5; ++i) {
        Send(h, MSG_DAMAGE_N1, 0, nullptr, 10);
        EXPECT_EQ(h->m_nState, i < 5 ? MSG_DAMAGE_N1 : MSG_DAMAGE_D);
        if (i < 5)
            Send(h, MSG_STAND);
    }
    EXPECT_EQ(h->m_Param.m_nHP, 490 - 4 * 10 - 2 * 10);  // the fifth counts twice
    std::vector<int> states;
    for (int i = 0; i < 40 && h->m_nState != MSG_STAND; ++i) {
        Step();
        if (states.empty() || states.back() != h->m_nState)
            states.push_back(h->m_nState);
    }
    EXPECT_EQ(states, (std::vector<int>{MSG_DAMAGE_D, MSG_STAND_UP, MSG_STAND}));

    // Knocked down again while it lies on the street: the fall is over, so
    // the animation is not held on its last frame; it plays out and the
    // hero stands up.
    Send(h, MSG_DAMAGE_D, 0, nullptr, 5);
    for (int i = 0; i < 40 && h->m_bFlying; ++i)
        Step();
    ASSERT_EQ(h->m_nState, MSG_DAMAGE_D);
    ASSERT_FALSE(h->m_bFlying);
    Send(h, MSG_DAMAGE_D, 0, nullptr, 5);
    EXPECT_EQ(h->m_nState, MSG_DAMAGE_D);
    EXPECT_EQ(h->m_Ani.m_nFrame, 0);
    EXPECT_EQ(h->m_Ani.m_bHold, 0);
    for (int i = 0; i < 80 && h->m_nState != MSG_STAND; ++i)
        Step();
    EXPECT_EQ(h->m_nState, MSG_STAND);

    // A light hit in the air is a knock-down.
    Press(h, BTN_A);
    Step();
    Send(h, MSG_DAMAGE_N2, 1, nullptr, 5);
    EXPECT_EQ(h->m_nState, MSG_DAMAGE_D);
    EXPECT_EQ(h->m_Ani.m_bFlip, 1);
}

TEST_F(HeroTest, InvincibleHeroesIgnoreEveryDamageMessage)
{
    stage->invincible = true;
    CIPlayer* h = Hero(0);
    for (int id = MSG_DAMAGE_N1; id <= MSG_DAMAGE_SD2; ++id)
        Send(h, id, 0, nullptr, 50);
    EXPECT_EQ(h->m_Param.m_nHP, 500);
    EXPECT_EQ(h->m_nState, MSG_STAND);
    EXPECT_FALSE(h->m_bHurt);
    EXPECT_EQ(Info(0).m_nDamageShown, 0);
}

TEST_F(HeroTest, ConfirmationsRaiseGaugeAndScoreAndReachTheInterface)
{
    struct Row {
        int32_t score;
        uint32_t add;
        int32_t expect;
    };
    const Row rows[] = {
        {0, 150, 150},
        {INT32_MAX - 100, 1000, INT32_MAX},
        {-5, static_cast<uint32_t>(-10), -15},  // negative scores from the data
        {INT32_MIN + 5, static_cast<uint32_t>(-10), INT32_MIN},
    };
    CIPlayer* h = Hero(1);
    for (const Row& r : rows) {
        Info(1).m_nScore = r.score;
        SMessage m = Msg(MSG_HIT_CONFIRM);
        m.m_dwScore = r.add;
        h->OnMessage(&m);
        EXPECT_EQ(Info(1).m_nScore, r.expect);
    }
    EXPECT_EQ(Info(1).m_nGauge, 20);
    ASSERT_EQ(stage->toInterface.size(), 4u);
    EXPECT_EQ(stage->toInterface.back().m_wArg, 1);  // the player index
    Info(1).m_nGauge = 98;
    Send(h, MSG_HIT_CONFIRM);
    EXPECT_EQ(Info(1).m_nGauge, 100);
    Info(1).m_bBoost = 1;
    Info(1).m_nGauge = 50;
    Send(h, MSG_HIT_CONFIRM);
    EXPECT_EQ(Info(1).m_nGauge, 50);

    // A hero in neither slot keeps no record and tells the interface nothing.
    stage->slot[1] = 0;
    EXPECT_EQ(h->GetPlayerIndex(), -1);
    EXPECT_EQ(h->GetPlayerRecord(), nullptr);
    const size_t told = stage->toInterface.size();
    const SPlayerInfo before = Info(1);
    SMessage m = Msg(MSG_HIT_CONFIRM);
    m.m_dwScore = 500;
    h->OnMessage(&m);
    Send(h, MSG_DAMAGE_N1, 0, nullptr, 10);
    Send(h, MSG_ADD_SCORE);
    EXPECT_EQ(stage->toInterface.size(), told);
    EXPECT_EQ(Info(1).m_nScore, before.m_nScore);
    EXPECT_EQ(Info(1).m_nLife, before.m_nLife);
    EXPECT_EQ(h->m_Param.m_nHP, 490);  // the unit itself still takes the blow
}

TEST_F(HeroTest, FoodAndTreasure)
{
    struct Row {
        int life, percent;
        int expectLife, expectScore;
    };
    const Row rows[] = {
        {500, 40, 500, 2500},                        // full life: the bonus plus 1000
        {500, 20, 500, 2000}, {500, 30, 500, 1000},  // no bonus for 30 percent
        {300, 40, 500, 1000},                        // healed up to the maximum
        {100, 20, 200, 1000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.life * 1000 + r.percent);
        CIPlayer* h = Hero(0);
        h->m_Param.m_nHP = r.life;
        Info(0).m_nScore = 0;
        SMessage m = Msg(MSG_ITEM_HEAL);
        m.m_nParam = r.percent;
        h->OnMessage(&m);
        EXPECT_EQ(h->m_Param.m_nHP, r.expectLife);
        EXPECT_EQ(Info(0).m_nLife, r.expectLife);
        EXPECT_EQ(Info(0).m_nScore, r.expectScore);
        h->DeleteSelf();
        Step();
    }
    CIPlayer* h = Hero(0);
    Info(0).m_nScore = 0;
    SMessage m = Msg(MSG_ADD_SCORE);
    m.m_dwScore = 300;
    h->OnMessage(&m);
    EXPECT_EQ(Info(0).m_nScore, 800);
}

// Death: "Damage-D", then "Die"; the start x is kept, and the destructor
// tells the interface, which creates the next hero and knocks the enemies
// down while the entity manager is still destroying the old one.
TEST_F(HeroTest, ADeadHeroIsReplacedFromItsDestructor)
{
    CIPlayer* h = Hero(0, ETT_BRASK, 345, 300);
    CTestFighter* enemy = Make(FIGHTER, false, 600, 300, 0);
    CTestFighter* doomed = Make(FIGHTER, false, 700, 300, 0);
    CIPlayer* next = nullptr;
    stage->onInterface = [&](SMessage* m) {
        if (m->m_nMsg != MSG_REMOVE)
            return;
        if (em->GetEntity(stage->slot[0]) == nullptr)
            stage->slot[0] = 0;
        next = Hero(0, ETT_BRASK, 50, 120);
        Send(enemy, MSG_DAMAGE_D);  // no sender, as the mission sends it
        doomed->DeleteSelf();       // and something else goes meanwhile
    };
    const HENTITY old = h->m_nId;
    h->m_Param.m_nHP = 0;
    std::vector<int> states;
    for (int i = 0; i < 40 && em->GetEntity(old) != nullptr; ++i) {
        Step();
        if (em->GetEntity(old) != nullptr && (states.empty() || states.back() != h->m_nState))
            states.push_back(h->m_nState);
    }
    EXPECT_EQ(states, (std::vector<int>{MSG_DYING, MSG_REMOVE}));
    EXPECT_FLOAT_EQ(Info(0).m_fStartX, 345.0f);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(em->GetEntity(next->m_nId), next);
    EXPECT_EQ(stage->slot[0], next->m_nId);
    EXPECT_EQ(stage->m_PlayerList.Count(), 1u);
    EXPECT_EQ(stage->m_PlayerList.Head()->value, next->m_nId);
    EXPECT_EQ(enemy->m_nState, MSG_DAMAGE_D);
    EXPECT_EQ(stage->m_EnemyList.Count(), 1u);
    Step(3);  // the new hero and the world go on
    EXPECT_EQ(em->GetEntity(next->m_nId), next);
    stage->onInterface = nullptr;
}

// A scene change drops the entities with the arena: no destructor runs, so
// no life is lost and no hero is created for a stage that is gone.
TEST_F(HeroTest, ASceneChangeRunsNoHeroDestructor)
{
    Hero(0);
    Info(0).m_nLives = 3;
    em->Exit();
    EXPECT_TRUE(stage->toInterface.empty());
    EXPECT_EQ(Info(0).m_nLives, 3);
}

class DuelTest : public HeroTest {
protected:
    void SetUp() override
    {
        HeroTest::SetUp();
        stage->stage = 22;
        stage->bossMode = false;
        a = Hero(0, ETT_BRASK, 300, 300);
        b = Hero(1, ETT_VELMARON, 250, 300);
        a->m_Ani.m_bFlip = 0;  // facing b
    }
    CIPlayer* a = nullptr;
    CIPlayer* b = nullptr;
};

TEST_F(DuelTest, HeroesStrikeEachOtherAndAFallenHeroIsShieldedAsItRises)
{
    Press(a, BTN_B);
    Step(2);
    EXPECT_EQ(b->m_nState, MSG_DAMAGE_N1);
    EXPECT_EQ(b->m_Param.m_nHP, 491);
    EXPECT_TRUE(a->m_bComboNext);
    EXPECT_EQ(Info(0).m_nScore, 150);
    ASSERT_FALSE(stage->toInterface.empty());
    EXPECT_EQ(stage->toInterface.back().m_nMsg, MSG_HIT_CONFIRM);
    EXPECT_EQ(stage->toInterface.back().m_wArg, 0);
    EXPECT_EQ(Sounds(24), 1);
    UntilStanding(a);
    UntilStanding(b);

    // Knocked down: shielded from the stand-up until 10 steps after it.
    Send(b, MSG_DAMAGE_D, 1, nullptr, 1);
    int shieldedSteps = 0, upAt = -1, offAt = -1;
    for (int i = 0; i < 200 && offAt < 0; ++i) {
        if (!a->m_bAttacking)
            Press(a, BTN_B);  // a swings all the time
        const int life = b->m_Param.m_nHP;
        Step();
        if (b->m_bRiseShield) {
            ++shieldedSteps;
            EXPECT_EQ(b->m_Param.m_nHP, life);
        } else if (shieldedSteps > 0) {
            offAt = i;
        }
        if (upAt < 0 && b->m_nPrevState == MSG_STAND_UP && b->m_nState == MSG_STAND)
            upAt = i;
    }
    ASSERT_GT(upAt, 0);
    EXPECT_EQ(offAt - upAt, 10);
    EXPECT_GT(shieldedSteps, 10);
    EXPECT_FALSE(b->m_bRiseShield);
    UntilStanding(a);
    const int life = b->m_Param.m_nHP;
    Press(a, BTN_B);
    Step(2);
    EXPECT_LT(b->m_Param.m_nHP, life);  // struck again once the shield is gone

    // The first hero whose "Die" ends decides the duel.
    b->m_Param.m_nHP = 0;
    Step(40);
    EXPECT_EQ(stage->duelEnds, 1);
}

// The select figure lives outside any stage.
TEST_F(HeroTest, TheSelectFigurePlaysItsMovesOutsideAStage)
{
    CStage* kept = g_pStage;
    g_pStage = nullptr;
    g_hNewEntity = 1;
    g_nNewEntityType = ETT_BRASK;
    auto* s = static_cast<CIUShow*>(CIUShow::classCIUShow.CreateObject());
    ASSERT_NE(s, nullptr);
    s->m_fX = 95;
    s->m_fY = 457;
    s->Init(0);
    s->m_Ani.m_bFlip = 1;
    EXPECT_EQ(s->m_Ani.m_nAction, ACT_AttackN1);
    EXPECT_FLOAT_EQ(s->m_fZ, 95.0f);
    // Each new move is one draw of the C library's generator (0 to 32767):
    // 0 to 3 the command attack, the special attacks and the dash attack,
    // 4 to 9 the six combo sequences.
    StdSrand(7);
    uint32_t model = 7;
    int draws = 0;
    int lastSeq = 0;
    bool sawOtherMove = false;
    for (int i = 0; i < 400; ++i) {
        const uint32_t before = g_nStdRandSeed;
        s->Act();
        const uint16_t act = s->m_Ani.m_nAction;
        if (g_nStdRandSeed != before) {
            ++draws;
            model = model * 214013u + 2531011u;
            EXPECT_EQ(g_nStdRandSeed, model);
            const int r = static_cast<int>((model >> 16) & 0x7FFFu) % 10;
            const uint16_t kMove[4] = {ACT_AttackCA, ACT_AttackS1, ACT_AttackS2, ACT_AttackDA};
            EXPECT_EQ(act, r < 4 ? kMove[r] : static_cast<uint16_t>(ACT_AttackN1));
            EXPECT_EQ(s->m_nMoreSeqs, r < 4 ? 0 : 5);
        }
        EXPECT_TRUE(act == ACT_AttackN1 || act == ACT_AttackCA || act == ACT_AttackS1 || act == ACT_AttackS2 ||
                    act == ACT_AttackDA);
        if (act == ACT_AttackN1 && s->m_Ani.m_nSeq != lastSeq) {
            EXPECT_EQ(s->m_Ani.m_nSeq, lastSeq + 1 > 5 ? 0 : lastSeq + 1);
        }
        lastSeq = act == ACT_AttackN1 ? s->m_Ani.m_nSeq : 0;
        sawOtherMove |= act != ACT_AttackN1;
        EXPECT_LE(s->m_fY, 457.0f);
        EXPECT_FLOAT_EQ(s->m_fX, 95.0f);
    }
    EXPECT_TRUE(sawOtherMove);
    EXPECT_GT(draws, 10);
    // Chosen: the scene's jump plays and its last frame is held.
    s->m_bChosen = 1;
    s->m_Ani.SetActionById(ACT_JumpM, 0, 0);
    for (int i = 0; i < 10; ++i)
        s->Act();
    EXPECT_EQ(s->m_Ani.m_nFrame, s->m_Ani.m_nFrameCount - 1);
    delete s;
    g_pStage = kept;
    EXPECT_EQ(stage->m_PlayerList.Count(), 0u);
    for (const CHandleList& bucket : stage->m_DepthList)
        EXPECT_EQ(bucket.Count(), 0u);
}

TEST_F(HeroTest, TheTrailKeepsThreeRecordsOfOddSteps)
{
    CIPlayer* h = Hero(0);
    Walk(h, R, 12);
    ASSERT_EQ(h->TrailCount(), 3);
    EXPECT_LT(h->TrailAt(0).m_fX, h->TrailAt(1).m_fX);
    EXPECT_FLOAT_EQ(h->TrailAt(2).m_fX - h->TrailAt(1).m_fX, 8.0f);  // two steps of 4 pixels
}

}  // namespace

namespace {

// Boosted, the two oldest after-images are drawn tinted behind the hero;
// while the duel's rise shield blinks, the body is drawn tinted white.
TEST_F(HeroTest, AfterImagesWhileBoostedAndTheRiseBlink)
{
    std::vector<uint16_t> canvas(640 * 480);
    g_pCanvas = canvas.data();
    g_nCanvasPitch = 640 * 2;
    auto at = [&](int x, int y) { return canvas[static_cast<size_t>(y) * 640 + x]; };
    CIPlayer* h = Hero(0);
    Walk(h, R, 12);
    const int x = static_cast<int>(h->m_fX), y = static_cast<int>(h->m_fY) - 50;
    const int behind = static_cast<int>(h->TrailAt(0).m_fX) - 5;  // in the oldest image
    ASSERT_LT(behind, x - 8);                                     // outside the body (16 wide here)
    for (int boost : {0, 1}) {
        SCOPED_TRACE(boost);
        std::fill(canvas.begin(), canvas.end(), 0);
        Info(0).m_bBoost = static_cast<uint8_t>(boost);
        h->Draw(0);
        EXPECT_EQ(at(x, y), 0xF800);  // the body as it is
        if (boost) {
            EXPECT_NE(at(behind, y), 0);
            EXPECT_NE(at(behind, y), 0xF800);
        } else {
            EXPECT_EQ(at(behind, y), 0);
        }
    }
    Info(0).m_bBoost = 0;
    h->m_bRiseShield = 1;
    for (int count : {-1, 2, 3}) {
        SCOPED_TRACE(count);
        h->m_nRiseShield = count;
        std::fill(canvas.begin(), canvas.end(), 0);
        h->Draw(0);
        EXPECT_EQ(at(x, y) == 0xF800, count == 2);  // odd counts (and the stand-up) blink white
    }
    g_pCanvas = nullptr;
}

}  // namespace
