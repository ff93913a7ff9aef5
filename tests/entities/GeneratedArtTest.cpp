// The generated data set's fighters and street with the real unit code:
// walking moves by the frames' motion and stays inside the street, and the
// blows' attack boxes reach an opponent in front and no further.
#include <algorithm>

#include "UnitFixture.h"
#include "sprites/CSylReader.h"
#include "tools/lib/CSpriteSetMaker.h"
#include "tools/lib/CStageMapMaker.h"

namespace {

SMessage Msg(int32_t id)
{
    SMessage m{};
    m.m_nMsg = id;
    return m;
}

class GeneratedArtTest : public UnitTest {
protected:
    void SetUp() override
    {
        UnitTest::SetUp();
        for (int t : {HERO, FIGHTER, static_cast<int>(ETT_ITEM)}) {
            const std::string path = "Spr\\generated" + std::to_string(t) + ".spr";
            pack->Put(path, CSpriteSetMaker::Make(static_cast<uint32_t>(t), "x.spr"));
            spr->LoadSpr(spr->SetOf(static_cast<uint32_t>(t)), path.c_str());
        }
        // The collision grid of the first stage's main map.
        const std::vector<uint8_t> bytes = CStageMapMaker::Make(0, 0, 1);
        SMapData d;
        CSylReader reader(bytes.data(), bytes.size(), &g_BlockMemory);
        ASSERT_TRUE(reader.Read(&d, CSylReader::KEEP_ALL, true)) << reader.Error();
        MakeGrid(d.pGrid->width, d.pGrid->height);
        for (int r = 0; r < d.pGrid->height; ++r)
            for (int c = 0; c < d.pGrid->width; ++c)
                SetCell(c, r, d.pGrid->At(c, r));
        g_BlockMemory.Reset();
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
        const bool hit = std::any_of(enemy->received.begin(), enemy->received.end(),
                                     [](const SMessage& m) { return m.m_nMsg >= MSG_DAMAGE_N1 && m.m_nMsg <= MSG_DAMAGE_SD2; });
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

}  // namespace
