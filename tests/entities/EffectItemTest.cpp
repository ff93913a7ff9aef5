/*
 * Tests short-lived effect entities, items and weapons on the unit fixture. Each effect is created
 * from its type's class, given an action, initialised and then stepped until no live effect
 * remains. An item is placed under a hero and is picked up only once that hero attacks; the pickup
 * sends MSG_HOLD and then a heal or score message whose amount depends on the item's kind and
 * animation. ItemTest places items at the hero's spot and counts the live entities in the stage's
 * item list.
 */
#include "UnitFixture.h"
#include "entities/effects/CIFOneDraw.h"
#include "entities/effects/CIFText.h"
#include "entities/items/CIItem.h"
#include "entities/items/CIWeapon.h"

namespace {

using EffectItemTest = UnitTest;

CIEntity* Create(CGEntityManager* em, int type) { return em->CreateEntity(GetClassByType(type), 0); }

// Effects live their frames (three here) and remove themselves.
TEST_F(EffectItemTest, EffectsLiveTheirFramesAndRemoveThemselves)
{
    struct Case {
        int type;
        int lives;  // steps until it is gone
    } cases[] = {{ETT_EFFECT_ONEANIMATION, 3}, {ETT_EFFECT_DAMAGE, 3}, {ETT_EFFECT_ONEDRAW, 2}, {ETT_EFFECT_TEXT, 76}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CIEntity* e = Create(em, c.type);
        ASSERT_NE(e, nullptr);
        e->m_Ani.SetAction(1, 0, 0);  // as creators do
        e->Init(1);
        EXPECT_TRUE(e->m_dwFlags & EF_ACTOR);
        EXPECT_EQ(Effects(), 1);
        int steps = 0;
        // The cap of 200 steps keeps an effect that never leaves from hanging the test.
        while (Effects() > 0 && steps < 200) {
            Step();
            ++steps;
        }
        EXPECT_EQ(steps, c.lives);
        EXPECT_EQ(stage->m_EffectList.Count(), 0u);
    }
}

TEST_F(EffectItemTest, TextRisesThirteenTimesAndFadesToTheCap)
{
    auto* t = static_cast<CIFText*>(Create(em, ETT_EFFECT_TEXT));
    ASSERT_NE(t, nullptr);
    t->m_fY = 400;
    t->Init(2);
    EXPECT_EQ(t->m_Ani.m_nAnim, 2);
    // After 75 steps the text has risen 12 times by 5 each, so 400 - 60 = 340. The fade reaches 32
    // by age 65 and stays there.
    for (int age = 0; age < 75; ++age) {
        Step();
        if (age == 65) {
            EXPECT_EQ(t->m_nFade, 32);
        }
    }
    EXPECT_FLOAT_EQ(t->m_fY, 400.0f - 12 * 5);  // the 13th rise is on the step it goes
    EXPECT_EQ(t->m_nFade, 32);
    // The 76th step removes it, as the effect table expects.
    Step();
    EXPECT_EQ(Effects(), 0);
}

class ItemTest : public UnitTest {
protected:
    CIItem* Item(uint32_t kind, uint16_t anim)
    {
        auto* i = static_cast<CIItem*>(Create(em, ETT_ITEM));
        i->m_fX = 250;
        i->m_fY = 300;
        i->Init(kind);
        // Init takes the item's floor from its y.
        EXPECT_FLOAT_EQ(i->m_fFloorY, 300.0f);
        i->m_Ani.SetAction(anim, 0, 0);
        return i;
    }
    int Items() const
    {
        int n = 0;
        for (CHandleNode* h = stage->m_ItemList.Head(); h != nullptr; h = h->next)
            n += em->GetEntity(h->value) != nullptr;
        return n;
    }
};

TEST_F(ItemTest, AnAttackingHeroPicksUpFoodAndTreasure)
{
    struct Case {
        uint32_t kind;
        uint16_t anim;
        int32_t msg;
        int32_t param;
        uint32_t score;
    } cases[] = {
        {CIItem::KIND_FOOD, 0, MSG_ITEM_HEAL, 20, 0},       {CIItem::KIND_FOOD, 3, MSG_ITEM_HEAL, 60, 0},
        {CIItem::KIND_FOOD, 4, MSG_ITEM_HEAL, 80, 0},       {CIItem::KIND_FOOD, 7, MSG_ITEM_HEAL, 0, 0},
        {CIItem::KIND_TREASURE, 5, MSG_ADD_SCORE, 0, 3000}, {CIItem::KIND_TREASURE, 8, MSG_ADD_SCORE, 0, 7000},
        {CIItem::KIND_TREASURE, 2, MSG_ADD_SCORE, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anim);
        CTestFighter* hero = Make(HERO, true, 250, 300);
        CIItem* item = Item(c.kind, c.anim);
        Step();
        EXPECT_EQ(Items(), 1);  // touched by a hero who is not attacking: it stays
        SMessage b{};
        b.m_nMsg = MSG_ATTACK_N1;
        hero->OnMessage(&b);
        // The attack's own messages are cleared, so received holds only what the pickup sends.
        hero->received.clear();
        Step();
        EXPECT_EQ(Items(), 0);
        ASSERT_EQ(hero->received.size(), 2u);
        EXPECT_EQ(hero->received[0].m_nMsg, MSG_HOLD);
        EXPECT_EQ(hero->received[1].m_nMsg, c.msg);
        EXPECT_EQ(hero->received[1].m_pSender, item);
        EXPECT_EQ(hero->received[1].m_nParam, c.param);
        EXPECT_EQ(hero->received[1].m_dwScore, c.score);
        hero->DeleteSelf();
        Step();
    }
}

TEST_F(ItemTest, TwoHeroesOnOneItemTheFirstOfTheListGetsIt)
{
    CTestFighter* first = Make(HERO, true, 250, 300);
    // Both heroes overlap the item; the first one made is first in the list and takes it.
    CTestFighter* second = Make(HERO, true, 252, 300);
    Item(CIItem::KIND_FOOD, 1);
    for (CTestFighter* h : {first, second}) {
        SMessage b{};
        b.m_nMsg = MSG_ATTACK_N1;
        h->OnMessage(&b);
        h->received.clear();
    }
    Step();
    EXPECT_EQ(first->received.size(), 2u);
    EXPECT_TRUE(second->received.empty());
}

TEST_F(EffectItemTest, AWeaponRemovesItselfOnAConfirmationAndShowsNothing)
{
    auto* w = static_cast<CIWeapon*>(em->CreateEntity(&CIWeapon::classCIWeapon, EF_PLAYER));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_dwCreatorFlags, EF_PLAYER);
    EXPECT_EQ(stage->m_WeaponList.Count(), 1u);
    SMessage m{};
    m.m_nMsg = MSG_HIT_CONFIRM;
    w->OnMessage(&m);
    // The weapon is gone from the manager at once, while its list entry is dropped only on the
    // next step.
    EXPECT_EQ(em->GetEntity(w->m_nId), nullptr);
    EXPECT_EQ(em->ActiveCount(), 1u);  // nothing created for the removal
    Step();
    EXPECT_EQ(stage->m_WeaponList.Count(), 0u);
}

}  // namespace
