// The generated data set's fighters and street with the real unit and
// enemy code: every hero and enemy class walks each way its messages ask,
// the blows' attack boxes reach an opponent in front and no further, combos
// chain on a landed blow, and the players start clear of the building
// fronts and come down on the street.
#include <algorithm>
#include <cmath>
#include <map>

#include "EnemyFixture.h"
#include "Messages.h"
#include "entities/enemies/CIECommon.h"
#include "entities/enemies/CIEMiddle.h"
#include "entities/heroes/CIPlayer.h"
#include "sprites/ActionName.h"
#include "sprites/CSylReader.h"
#include "tools/lib/sprites/CSpriteSetMaker.h"
#include "tools/lib/sprites/CStageMapMaker.h"

namespace {

// The pattern-driven enemy's own state: busy holds its decisions back.
SPatternEnemyState* PatternState(CIEntity* e)
{
    if (e->GetClass()->IsKindOf(&CIECommon::classCIECommon))
        return &static_cast<CIECommon*>(e)->m_State;
    if (e->GetClass()->IsKindOf(&CIEMiddle::classCIEMiddle))
        return &static_cast<CIEMiddle*>(e)->m_State;
    return nullptr;
}

class GeneratedArtTest : public EnemyTest {
protected:
    void SetUp() override
    {
        EnemyTest::SetUp();
        for (int t = ETT_FIRST_HERO; t <= ETT_GANGSTER; ++t)
            LoadGeneratedSet(t);
        for (int t = ETT_WOODBOX; t <= ETT_TRAINTABLE; ++t)
            LoadGeneratedSet(t);
        LoadGeneratedSet(ETT_ITEM);
        UseFirstStageGrid();
        g_rcCamera = {0, 32, 640, 512};
    }
    void Send(CIEntity* e, int32_t id)
    {
        SMessage m = Msg(id);
        e->OnMessage(&m);
    }
    // Keeps sending a walking message for n steps.
    void Walk(CTestFighter* f, int32_t id, int n)
    {
        for (int i = 0; i < n; ++i) {
            Send(f, id);
            Step();
        }
    }
    // A fighter of the type: a test hero for a hero's type, the real enemy
    // class otherwise, held from deciding for itself.
    CIUnit* Fighter(int type, float x, float y, int facing)
    {
        if (type <= ETT_LAST_HERO)
            return Make(type, true, x, y, facing);
        auto* e = static_cast<CIUnit*>(Spawn(type, x, y));
        if (e != nullptr)
            e->m_Ani.m_bFlip = static_cast<uint8_t>(facing);
        return e;
    }
    void Hold(CIUnit* u)
    {
        if (SPatternEnemyState* s = PatternState(u))
            s->m_bBusy = true;
    }
    void Remove(CIEntity* e)
    {
        e->DeleteSelf();
        em->FlushDeleted();
    }
};

TEST_F(GeneratedArtTest, WalkingMovesByTheFramesAndStaysInTheStreet)
{
    CTestFighter* hero = Make(HERO, true, 300, 400, 1);
    ASSERT_NE(hero, nullptr);
    Walk(hero, MSG_MOVE_RIGHT, 20);
    EXPECT_GE(hero->m_fX, 300 + 8 * 18);  // eight pixels a step, once the walk has begun
    EXPECT_FLOAT_EQ(hero->m_fY, 400);
    // Up as far as the street goes: its top edge holds the hero there.
    Walk(hero, MSG_MOVE_UP, 200);
    EXPECT_GE(hero->m_fY, CStageMapMaker::WALK_TOP - 1);
    EXPECT_LE(hero->m_fY, CStageMapMaker::WALK_TOP + 1);
    Walk(hero, MSG_MOVE_DOWN, 40);
    EXPECT_GT(hero->m_fY, CStageMapMaker::WALK_TOP + 40);
    // Down as far as the ground goes: its lowest line, above the boss
    // gauges, holds the hero there.
    Walk(hero, MSG_MOVE_DOWN, 200);
    EXPECT_FLOAT_EQ(hero->m_fY, CStageMapMaker::WALK_BOTTOM);
    // Left into the wall that closes the street's start.
    Walk(hero, MSG_MOVE_LEFT, 100);
    EXPECT_GE(hero->m_fX, 32 + 24 - 1);
    EXPECT_LT(hero->m_fX, 100);
}

TEST_F(GeneratedArtTest, AJabReachesAnOpponentInFrontAndNoFurther)
{
    g_UnitParam[HERO].m_Attack[0] = {9, 150, DAMAGE_N1};
    g_UnitParam[FIGHTER].m_nHP = 100;
    for (const auto& [gap, lands] : {std::pair{40, true}, std::pair{60, true}, std::pair{120, false}}) {
        CTestFighter* hero = Make(HERO, true, 400, 400, 1);
        CTestFighter* enemy = Make(FIGHTER, false, static_cast<float>(400 + gap), 400, 0);
        ASSERT_TRUE(hero && enemy);
        Send(hero, MSG_ATTACK_N1);
        Step(12);
        const bool hit = std::any_of(enemy->received.begin(), enemy->received.end(), [](const SMessage& m) {
            return m.m_nMsg >= MSG_DAMAGE_N1 && m.m_nMsg <= MSG_DAMAGE_SD2;
        });
        EXPECT_EQ(hit, lands) << "gap " << gap;
        hero->DeleteSelf();
        enemy->DeleteSelf();
        em->FlushDeleted();
    }
}

TEST_F(GeneratedArtTest, AHeroPicksUpTheFoodAtItsFeet)
{
    CTestFighter* hero = Make(HERO, true, 400, 400, 1);
    auto* item = g_pEntityManager->CreateEntity(GetClassByType(ETT_ITEM), 0);
    ASSERT_TRUE(hero && item);
    item->m_fX = 410;
    item->m_fY = 400;
    item->Init(0);
    const HENTITY id = item->m_nId;
    Step(2);
    EXPECT_NE(em->GetEntity(id), nullptr);  // touching it is not enough
    Send(hero, MSG_ATTACK_N1);
    Step(3);
    EXPECT_EQ(em->GetEntity(id), nullptr);
    EXPECT_TRUE(std::any_of(hero->received.begin(), hero->received.end(),
                            [](const SMessage& m) { return m.m_nMsg == MSG_HOLD; }));
}

// Walking messages with the way each moves in the world: x sign, y sign.
// 15 to 20 back off while facing the way the message names.
struct SWalk {
    int32_t msg, dx, dy;
};
constexpr SWalk kUnitWalks[] = {{MSG_MOVE_UP, 0, -1},   {MSG_MOVE_DOWN, 0, 1},      {MSG_MOVE_LEFT, -1, 0},
                                {MSG_MOVE_RIGHT, 1, 0}, {MSG_MOVE_UP_LEFT, -1, -1}, {MSG_MOVE_DOWN_LEFT, -1, 1}};
constexpr SWalk kEnemyWalks[] = {{MSG_MOVE_UP_RIGHT, 1, -1}, {MSG_MOVE_DOWN_RIGHT, 1, 1}, {MSG_MOVE_D6_RIGHT, -1, 0},
                                 {MSG_MOVE_D6_LEFT, 1, 0},   {MSG_MOVE_D7_RIGHT, -1, -1}, {MSG_MOVE_D5_RIGHT, -1, 1},
                                 {MSG_MOVE_D7_LEFT, 1, -1},  {MSG_MOVE_D5_LEFT, 1, 1}};

int Sign(float v) { return (v > 0.0f) - (v < 0.0f); }

TEST_F(GeneratedArtTest, EveryFighterWalksEveryWayItsMessagesAsk)
{
    for (int type = ETT_FIRST_HERO; type <= ETT_GANGSTER; ++type)
        for (int run = 0; run < (type <= ETT_LAST_HERO ? 2 : 1); ++run) {
            std::vector<SWalk> walks(std::begin(kUnitWalks), std::end(kUnitWalks));
            if (type > ETT_LAST_HERO)
                walks.insert(walks.end(), std::begin(kEnemyWalks), std::end(kEnemyWalks));
            for (const SWalk& w : walks) {
                CIUnit* u = Fighter(type, 320, 352, 1);  // room to walk 64 pixels up or down
                ASSERT_NE(u, nullptr) << type;
                if (run)
                    u->SetActionAnim(ACT_MoveN, ACT_MoveD);  // what running does
                // Every step of the walk moves the fighter, each step the same way.
                for (int i = 0; i < 8; ++i) {
                    const float x = u->m_fX, y = u->m_fY;
                    Hold(u);
                    Send(u, w.msg);
                    Step();
                    ASSERT_EQ(Sign(u->m_fX - x), w.dx)
                        << "type " << type << " run " << run << " msg " << w.msg << " step " << i;
                    ASSERT_EQ(Sign(u->m_fY - y), w.dy)
                        << "type " << type << " run " << run << " msg " << w.msg << " step " << i;
                }
                Remove(u);
            }
        }
}

TEST_F(GeneratedArtTest, EveryEnemyAttackLandsOnAHeroInFrontAndChainsOnAHit)
{
    g_UnitParam[HERO].m_nHP = 100000;
    for (int type = ETT_FIRST_COMMON; type <= ETT_GANGSTER; ++type)
        for (int32_t attack : {MSG_ATTACK_N1, MSG_ATTACK_N2, MSG_ATTACK_S1, MSG_ATTACK_JA1}) {
            for (const auto& [gap, lands] : {std::pair{45.0f, true}, std::pair{200.0f, false}}) {
                CTestHero* hero = MakeHero(500, 400, 1, 100000);
                CIUnit* enemy = Fighter(type, 500 + gap, 400, 0);
                ASSERT_TRUE(hero && enemy);
                const HENTITY id = enemy->m_nId;
                const int life = hero->m_Param.m_nHP;
                int hits = 0, maxSeq = 0;
                bool wasHurt = false;
                Hold(enemy);
                Send(enemy, attack);
                EXPECT_EQ(enemy->m_nState, attack) << type;
                for (int i = 0; i < 60 && em->GetEntity(id) != nullptr && enemy->m_nState == attack; ++i) {
                    Hold(enemy);
                    Step();
                    if (hero->m_bHurt && !wasHurt)
                        ++hits;
                    wasHurt = hero->m_bHurt != 0;
                    maxSeq = std::max<int>(maxSeq, enemy->m_Ani.m_nSeq);
                }
                if (lands) {
                    EXPECT_GE(hits, 1) << "type " << type << " attack " << attack;
                    EXPECT_LT(hero->m_Param.m_nHP, life) << "type " << type << " attack " << attack;
                } else {
                    EXPECT_EQ(hero->m_Param.m_nHP, life) << "type " << type << " attack " << attack;
                }
                // The first blow of Attack-N1 that lands goes on to the next one.
                if (lands && attack == MSG_ATTACK_N1) {
                    EXPECT_GE(maxSeq, 1) << "type " << type;
                }
                Remove(hero);
                if (em->GetEntity(id) != nullptr)
                    Remove(enemy);
            }
        }
}

TEST_F(GeneratedArtTest, EveryHeroBlowReachesAnEnemyInFront)
{
    for (int type : {ETT_BRASK, ETT_VELMARON})
        for (int32_t attack : {MSG_ATTACK_N1, MSG_ATTACK_N2, MSG_ATTACK_S1, MSG_ATTACK_S2}) {
            g_UnitParam[type].m_Attack[0] = {9, 150, DAMAGE_N1};
            CTestFighter* hero = Make(type, true, 400, 400, 1);
            CTestFighter* enemy = Make(FIGHTER, false, 450, 400, 0);
            ASSERT_TRUE(hero && enemy);
            Send(hero, attack);
            Step(14);
            EXPECT_TRUE(
                std::any_of(enemy->received.begin(), enemy->received.end(),
                            [](const SMessage& m) { return m.m_nMsg >= MSG_DAMAGE_N1 && m.m_nMsg <= MSG_DAMAGE_SD2; }))
                << "type " << type << " attack " << attack;
            Remove(hero);
            Remove(enemy);
        }
}

TEST_F(GeneratedArtTest, ThePlayersStartAboveTheStreetAndComeDownOnIt)
{
    for (float y : {120.0f, 230.0f}) {
        CTestFighter* hero = Make(HERO, true, 50, y, 1);
        ASSERT_NE(hero, nullptr);
        Step(5);
        EXPECT_FLOAT_EQ(hero->m_fY, y);  // no floor cell lifts it into the building fronts
        // Appearing drops a hero 200 pixels to its floor line, at most to
        // the ground's lowest line.
        const float floor = std::min(y + 200.0f, static_cast<float>(CStageMapMaker::WALK_BOTTOM));
        hero->m_fFloorY = floor;
        hero->m_bFlying = 1;
        Step(40);
        EXPECT_EQ(hero->m_bFlying, 0);
        EXPECT_FLOAT_EQ(hero->m_fY, floor);
        EXPECT_GE(hero->m_fY, CStageMapMaker::WALK_TOP);
        // From there it walks the street.
        Walk(hero, MSG_MOVE_RIGHT, 10);
        EXPECT_GT(hero->m_fX, 100);
        EXPECT_FLOAT_EQ(hero->m_fY, floor);
        Remove(hero);
    }
}

TEST_F(GeneratedArtTest, AJabBreaksOrSendsFlyingEveryPropAndLeavesItsItem)
{
    g_UnitParam[HERO].m_Attack[0] = {9, 150, DAMAGE_N1};
    for (int type = ETT_WOODBOX; type <= ETT_TRAINTABLE; ++type) {
        CIEntity* prop = Spawn(type, 450, 400);
        CTestFighter* hero = Make(HERO, true, 400, 400, 1);
        ASSERT_TRUE(prop && hero);
        const HENTITY id = prop->m_nId;
        Send(hero, MSG_ATTACK_N1);
        int steps = 0, maxSeq = 0, maxAnim = 0;
        for (; steps < 80 && em->GetEntity(id) != nullptr; ++steps) {
            maxSeq = std::max<int>(maxSeq, prop->m_Ani.m_nSeq);
            maxAnim = std::max<int>(maxAnim, prop->m_Ani.m_nAnim);
            Step();
        }
        EXPECT_EQ(em->GetEntity(id), nullptr) << "type " << type;
        // The post box and the signboard fly off to the right; the others
        // play their break once.
        const bool flies = type == ETT_POSTBOX || type == ETT_GANPAN;
        EXPECT_EQ(maxSeq, flies ? 1 : 0) << "type " << type;
        EXPECT_EQ(maxAnim, flies ? 0 : 1) << "type " << type;
        EXPECT_NE(stage->m_ItemList.Head(), nullptr) << "type " << type;
        for (CHandleNode* n = stage->m_ItemList.Head(); n != nullptr;) {
            CIEntity* item = em->GetEntity(n->value);
            n = n->next;
            if (item != nullptr)
                Remove(item);
        }
        Remove(hero);
    }
}

// The heroes themselves: each appears at its start point, comes down on the
// street and walks there by its held keys, every step moving.  The first
// comes down on the street's top line and the second on its lowest, so the
// first takes the second's walks with up and down swapped.
TEST_F(GeneratedArtTest, TheHeroesAppearOnTheStreetAndWalkByTheirKeys)
{
    constexpr int L = 1, R = 2, U = 4, D = 8;  // the direction buttons 0 to 3: left, right, up, down
    struct {
        int held, dx, dy;
    } const walks[] = {{U, 0, -1}, {U, 0, -1}, {R, 1, 0},      {U, 0, -1},
                       {L, -1, 0}, {D, 0, 1},  {R | U, 1, -1}, {L | D, -1, 1}};
    for (int player : {0, 1}) {
        const int type = player == 0 ? ETT_BRASK : ETT_VELMARON;
        const float y = player == 0 ? 120.0f : 230.0f;
        g_UnitParam[type].m_nHP = 500;
        stage->m_nNewPlayer = static_cast<int16_t>(player);
        auto* h = static_cast<CIPlayer*>(em->CreateEntity(GetClassByType(type), 0));
        ASSERT_NE(h, nullptr);
        h->m_fX = 50;
        h->m_fY = h->m_fFloorY = y;
        h->Init(0);
        Send(h, MSG_APPEAR);
        for (int i = 0; i < 40 && h->m_nState == MSG_APPEAR; ++i)
            Step();
        EXPECT_EQ(h->m_nState, MSG_STAND) << type;
        // 200 pixels down, at most to the ground's lowest line.
        EXPECT_FLOAT_EQ(h->m_fY, std::min(y + 200.0f, static_cast<float>(CStageMapMaker::WALK_BOTTOM))) << type;
        const bool atTop = h->m_fY <= CStageMapMaker::WALK_TOP;
        for (auto w : walks) {
            if (atTop) {
                w.held = (w.held & (L | R)) | (w.held & U ? D : 0) | (w.held & D ? U : 0);
                w.dy = -w.dy;
            }
            for (int i = 0; i < 6; ++i) {
                const float x0 = h->m_fX, y0 = h->m_fY;
                for (int b = 0; b < 4; ++b) {
                    const bool down = (w.held & (1 << b)) != 0;
                    SMessage m = Msg(MSG_KEY + b);
                    m.m_wArg = down ? 1 : 0;
                    h->OnMessage(&m);
                    h->m_bKeyDown[b] = down ? 1 : 0;
                }
                Step();
                if (i == 0)
                    continue;  // the walk begins
                EXPECT_EQ(Sign(h->m_fX - x0), w.dx) << "type " << type << " keys " << w.held << " step " << i;
                EXPECT_EQ(Sign(h->m_fY - y0), w.dy) << "type " << type << " keys " << w.held << " step " << i;
            }
        }
        Remove(h);
    }
}

}  // namespace
