// Breakable props, flying props, townspeople, the plain ornament and the
// thrown weapon.
#include <cmath>

#include "EnemyFixture.h"
#include "core/Random.h"
#include "entities/CIOrnament.h"
#include "entities/heroes/CIPlayer.h"
#include "entities/items/CIItem.h"
#include "entities/ornaments/CIOFlyingProp.h"
#include "entities/ornaments/CIOQuenWeapon.h"
#include "sprites/ActionName.h"

namespace {

class Ornament : public EnemyTest {
protected:
    // A hero showing the blow of its "Attack-N1" (state 25) whose box
    // reaches 10 to 60 pixels ahead.
    CTestFighter* Striker(float x, float y, int facing, int32_t state = MSG_ATTACK_N1)
    {
        CTestFighter* h = Make(HERO, true, x, y, facing);
        if (h != nullptr) {
            h->SetAction(ACT_AttackN1, 0);
            h->m_Ani.SetFrame(1);
            h->m_nState = state;
        }
        return h;
    }
    CIItem* FirstItem() const
    {
        CHandleNode* n = stage->m_ItemList.Head();
        return n != nullptr ? static_cast<CIItem*>(em->GetEntity(n->value)) : nullptr;
    }
    // Steps the ornament alone until it is gone; the steps, -1 after limit.
    int ActUntilGone(CIEntity* o, int limit)
    {
        const HENTITY h = o->m_nId;
        for (int i = 1; i <= limit; ++i) {
            o->Act();
            if (em->GetEntity(h) == nullptr)
                return i;
        }
        return -1;
    }
};

// A box struck by a blow breaks on the next step, plays its break
// animation, leaves 80-percent food and is gone; a hero starting its first
// attack on the food eats it.
TEST_F(Ornament, AStruckWoodboxBreaksAndLeavesFoodToEat)
{
    auto* box = static_cast<CIOrnament*>(Spawn(ETT_WOODBOX, 340, 400));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE((box->m_dwFlags & EF_DEPTH_SORTED) != 0);
    EXPECT_EQ(box->m_nDurability, 1);
    CTestFighter* hero = Striker(300, 400, 1);
    ASSERT_NE(hero, nullptr);
    box->Act();
    EXPECT_EQ(box->m_nDurability, 0);
    EXPECT_EQ(box->m_bFlash, 1);
    EXPECT_EQ(box->m_bBroken, 0);
    box->Act();
    EXPECT_EQ(box->m_bBroken, 1);
    EXPECT_EQ(box->m_Ani.m_nAnim, 1);
    EXPECT_GT(ActUntilGone(box, 10), 0);
    CIItem* food = FirstItem();
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(food->m_nKind, CIItem::KIND_FOOD);
    EXPECT_EQ(food->m_Ani.m_nAnim, 4);
    EXPECT_FLOAT_EQ(food->m_fX, 340.0f);
    ASSERT_FALSE(stage->sounds.empty());
    EXPECT_EQ(stage->sounds.back(), 55);

    hero->m_fX = 340;  // stands on the food starting "Attack-N1"
    hero->received.clear();
    food->Act();
    bool healed = false;
    for (const SMessage& m : hero->received)
        healed |= m.m_nMsg == MSG_ITEM_HEAL && m.m_nParam == 80;
    EXPECT_TRUE(healed);
}

// A hero whose state has no attack entry strikes with power 0: the prop is
// flashed but keeps its durability.
TEST_F(Ornament, ABlowWithoutAnAttackEntryHasNoPower)
{
    auto* box = static_cast<CIOrnament*>(Spawn(ETT_TRAINTABLE, 340, 400));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(Striker(300, 400, 1, MSG_STAND), nullptr);
    box->Act();
    EXPECT_EQ(box->m_bFlash, 1);
    EXPECT_EQ(box->m_nDurability, 1);
    box->m_bFlash = 0;  // drawn
    box->Act();
    EXPECT_EQ(box->m_bBroken, 0);
}

// What each breakable leaves, from the shared generator.
TEST_F(Ornament, EachPropLeavesItsItem)
{
    struct Case {
        int type;
        uint32_t seed;
        int kind;  // -1: nothing
        int sound;
    };
    const Case cases[] = {{ETT_DRUMTONG, 1, 0, 55},   {ETT_DRUMTONG, 2, 0, 55},   {ETT_DRUMTONG, 7, 0, 55},
                          {ETT_TRAINTABLE, 1, 1, 54}, {ETT_TRAINTABLE, 9, 1, 54}, {ETT_WOODBOX, 3, 0, 55}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 100 + static_cast<int>(c.seed));
        auto* prop = static_cast<CIOrnament*>(Spawn(c.type, 340, 400));
        ASSERT_NE(prop, nullptr);
        prop->m_nDurability = 0;
        g_nRandSeed = c.seed;
        uint32_t copy = c.seed;
        const uint32_t r = ((copy * 214013u + 2531011u) >> 16) & 0x7FFFu;  // the next Random()
        EXPECT_GT(ActUntilGone(prop, 10), 0);
        CIItem* item = FirstItem();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->m_nKind, c.kind);
        if (c.type == ETT_DRUMTONG) {
            EXPECT_EQ(item->m_Ani.m_nAnim, (r & 1) ? 0 : 2);
        } else if (c.type == ETT_TRAINTABLE) {
            EXPECT_EQ(item->m_Ani.m_nAnim, 5 + (r & 3));
        }
        EXPECT_EQ(stage->sounds.back(), c.sound);
        item->DeleteSelf();
        em->FlushDeleted();
    }
}

// With the entity table full no item can be made: a breakable still plays
// its break out, sounds and is gone, and a flying prop still flies off;
// nothing is left behind.
TEST_F(Ornament, APropWhoseItemCannotBeMadeStillGoes)
{
    struct Case {
        int type;
        bool flies;
        int sound;
    } cases[] = {// (the flying props first: a full table gets back only the
                 // handles of what is gone, and they need two)
                 {ETT_POSTBOX, true, 55},
                 {ETT_GANPAN, true, 54},
                 {ETT_WOODBOX, false, 55},
                 {ETT_DRUMTONG, false, 55},
                 {ETT_TRAINTABLE, false, 54}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto* prop = static_cast<CIOrnament*>(Spawn(c.type, 340, 400));
        ASSERT_NE(prop, nullptr);
        CTestFighter* striker = nullptr;
        if (c.flies) {
            striker = Striker(380, 400, 0);
            ASSERT_NE(striker, nullptr);
        } else {
            prop->m_nDurability = 0;
        }
        ASSERT_TRUE(FillEntityTable());
        stage->sounds.clear();
        if (c.flies) {
            prop->Act();
            EXPECT_EQ(static_cast<CIOFlyingProp*>(prop)->m_nFlight, CIOFlyingProp::FLIGHT_LEFT);
            striker->DeleteSelf();
        }
        EXPECT_GT(ActUntilGone(prop, 40), 0);
        EXPECT_EQ(FirstItem(), nullptr);
        EXPECT_EQ(stage->sounds, std::vector<int>{c.sound});
        em->FlushDeleted();
    }
}

// A signboard struck by a hero facing left drops treasure where it stood
// and flies left 40 pixels a step until it is 100 pixels off the camera.
TEST_F(Ornament, AStruckSignboardFliesOffTheWayTheHeroFaces)
{
    auto* sign = static_cast<CIOFlyingProp*>(Spawn(ETT_GANPAN, 340, 400));
    ASSERT_NE(sign, nullptr);
    ASSERT_NE(Striker(380, 400, 0), nullptr);
    sign->Act();
    EXPECT_EQ(sign->m_nFlight, CIOFlyingProp::FLIGHT_LEFT);
    EXPECT_EQ(sign->m_Ani.m_nSeq, 2);
    CIItem* item = FirstItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_nKind, CIItem::KIND_TREASURE);
    EXPECT_FLOAT_EQ(item->m_fX, 340.0f);
    float last = sign->m_fX;
    const HENTITY h = sign->m_nId;
    int steps = 0;
    while (em->GetEntity(h) != nullptr && steps < 100) {
        last = sign->m_fX;
        sign->Act();
        ++steps;
        if (em->GetEntity(h) != nullptr) {
            EXPECT_FLOAT_EQ(sign->m_fX, last - 40.0f);
        }
    }
    EXPECT_LT(last, -100.0f);  // gone only once beyond the camera's left edge - 100
    EXPECT_GE(last, -140.0f);

    // The post box drops food (40 or 60 percent) and flies right.
    auto* post = static_cast<CIOFlyingProp*>(Spawn(ETT_POSTBOX, 500, 400));
    ASSERT_NE(post, nullptr);
    ASSERT_NE(Striker(460, 400, 1), nullptr);
    post->Act();
    EXPECT_EQ(post->m_nFlight, CIOFlyingProp::FLIGHT_RIGHT);
    ASSERT_NE(FirstItem(), nullptr);
    EXPECT_EQ(FirstItem()->m_nKind, CIItem::KIND_FOOD);
    EXPECT_TRUE(FirstItem()->m_Ani.m_nAnim == 1 || FirstItem()->m_Ani.m_nAnim == 3);
}

// Townspeople only play their animation: no blow, no floor line set, no
// depth sorting, no message heard; the plain ornament breaks at once.
TEST_F(Ornament, TownspeopleOnlyAnimateAndPlainOrnamentsVanish)
{
    for (int type = ETT_FIRST_TOWNSPERSON; type <= ETT_LAST_TOWNSPERSON; ++type) {
        SCOPED_TRACE(type);
        CIEntity* t = Spawn(type, 340, 400);
        ASSERT_NE(t, nullptr);
        EXPECT_FLOAT_EQ(t->m_fFloorY, 0.0f);
        EXPECT_EQ(t->m_dwFlags & EF_DEPTH_SORTED, 0u);
    }
    CIEntity* girl = Spawn(ETT_GIRL1, 340, 400);
    girl->m_fFloorY = 400;
    ASSERT_NE(Striker(300, 400, 1), nullptr);
    SMessage dying{};
    dying.m_nMsg = MSG_DYING;
    girl->OnMessage(&dying);
    int frames = 0;
    for (int i = 0; i < 9; ++i) {
        const uint16_t f = girl->m_Ani.m_nFrame;
        girl->Act();
        frames += girl->m_Ani.m_nFrame != f;
    }
    em->FlushDeleted();
    EXPECT_NE(em->GetEntity(girl->m_nId), nullptr);
    EXPECT_EQ(frames, 9);
    EXPECT_EQ(FirstItem(), nullptr);

    // At a stage's clear the woodbox and the drum go, the others stay.
    CIEntity* box = Spawn(ETT_WOODBOX, 100, 400);
    CIEntity* drum = Spawn(ETT_DRUMTONG, 150, 400);
    CIEntity* table = Spawn(ETT_TRAINTABLE, 200, 400);
    for (CIEntity* e : {box, drum, table})
        e->OnMessage(&dying);
    EXPECT_EQ(em->GetEntity(box->m_nId), nullptr);
    EXPECT_EQ(em->GetEntity(drum->m_nId), nullptr);
    EXPECT_NE(em->GetEntity(table->m_nId), nullptr);

    // A plain ornament (a scene sprite type) plays animation 1 once.
    auto* plain = static_cast<CIOrnament*>(em->CreateEntity(&CIOrnament::classCIOrnament, 0));
    ASSERT_NE(plain, nullptr);
    plain->m_Ani.m_nSet = plain->m_Ani.m_nBaseSet = 75;
    plain->m_Ani.SetAction(0, 0, 0);
    plain->m_fX = 600;
    plain->Init(0);
    plain->Act();
    EXPECT_EQ(plain->m_Ani.m_nAnim, 1);
    EXPECT_GT(ActUntilGone(plain, 10), 0);
    EXPECT_EQ(FirstItem(), nullptr);
}

// The fan keeps falling once it has flown its range and lands; a throw
// without speed or straight up lands at once (no division by zero); the
// straight throw leaves the boss's arena and is gone.
TEST_F(Ornament, ThrownWeaponsLandOrLeave)
{
    auto* fan = static_cast<CIOQuenWeapon*>(Spawn(WEAPON, 300, 300));
    ASSERT_NE(fan, nullptr);
    fan->Launch(0, 2, 300, 300, 400, 0.6f, 1, 50.0f, 5.0f, 2.0f);
    const HENTITY h = fan->m_nId;
    int steps = 0;
    while (!fan->m_bLanded && steps < 500) {
        fan->Act();
        ++steps;
        EXPECT_LE(fan->m_fX, 355.0f);
    }
    EXPECT_TRUE(fan->m_bLanded);
    EXPECT_FLOAT_EQ(fan->m_fY, 400.0f);
    EXPECT_EQ(fan->m_Ani.m_nFrame, 1);
    EXPECT_EQ(ActUntilGone(fan, 20), 11);  // 12 steps on the floor in all
    EXPECT_EQ(em->GetEntity(h), nullptr);

    struct Flat {
        float angle, speed;
    };
    for (const Flat& f : {Flat{0.5f, 0.0f}, Flat{0.5f, -3.0f}, Flat{1.5707964f, 8.0f}}) {
        SCOPED_TRACE(f.speed);
        auto* w = static_cast<CIOQuenWeapon*>(Spawn(WEAPON, 300, 300));
        ASSERT_NE(w, nullptr);
        w->Launch(0, 1, 300, 300, 400, f.angle, 0, 1000.0f, f.speed, 2.0f);
        w->Act();
        EXPECT_TRUE(w->m_bLanded);
        EXPECT_FLOAT_EQ(w->m_fY, 400.0f);
    }

    auto* straight = static_cast<CIOQuenWeapon*>(Spawn(WEAPON, 3900, 300));
    ASSERT_NE(straight, nullptr);
    straight->Launch(0, 5, 3900, 300, 400, 0.0f, 1, 1000.0f, 20.0f, 0.0f);
    EXPECT_EQ(ActUntilGone(straight, 20), 6);  // 3920 .. 4000 stay, 4020 is out
}

// On stage index 12 from area 2 on, the boss's blades strike the heroes:
// the straight throw (sequence 5) knocks a hero down with power 30, a fan
// blade is a light hit of power 20, the hero turning toward the blade;
// elsewhere, or from another floor line, a blade does nothing to a hero.
TEST_F(Ornament, TheBossBladesStrikeTheHeroesFromTheBossArea)
{
    struct Case {
        const char* name;
        int stage, area;
        uint16_t seq;
        uint8_t facing;    // the blade's
        float floorApart;  // the blade's floor line below the hero's
        int32_t state;     // the hero's after the step
        int damage;
        uint8_t turned;  // the hero's facing after the blow
    } cases[] = {
        {"a straight throw", 12, 2, 5, 1, 0, MSG_DAMAGE_D, 30, 0},
        {"a fan blade", 12, 3, 2, 0, 0, MSG_DAMAGE_N1, 20, 1},
        {"within the floor tolerance", 12, 2, 5, 0, 20, MSG_DAMAGE_D, 30, 1},
        {"off the floor line", 12, 2, 5, 0, 21, MSG_STAND, 0, 1},
        {"before the boss's area", 12, 1, 5, 1, 0, MSG_STAND, 0, 1},
        {"another stage", 11, 2, 5, 1, 0, MSG_STAND, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage->stage = c.stage;
        stage->area = c.area;
        stage->info[0] = {};
        stage->m_nNewPlayer = 0;
        auto* h = static_cast<CIPlayer*>(em->CreateEntity(GetClassByType(ETT_BRASK), 0));
        ASSERT_NE(h, nullptr);
        h->m_fX = 400;
        h->m_fY = h->m_fFloorY = 400;
        h->m_Ani.m_bFlip = 1;
        h->Init(0);
        const int life = h->m_Param.m_nHP;
        auto* blade = static_cast<CIOQuenWeapon*>(Spawn(WEAPON, 400, 400));
        ASSERT_NE(blade, nullptr);
        blade->Launch(0, c.seq, 400, 400, 400 + c.floorApart, 0.5f, c.facing, 1000.0f, 20.0f, 2.0f);
        h->Act();
        EXPECT_EQ(h->m_nState, c.state);
        EXPECT_EQ(h->m_Param.m_nHP, life - c.damage);
        EXPECT_EQ(h->m_Ani.m_bFlip, c.turned);
        blade->DeleteSelf();
        h->DeleteSelf();
        em->FlushDeleted();
    }
}

}  // namespace
