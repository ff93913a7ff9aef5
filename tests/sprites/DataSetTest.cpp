// The data-set builder's sprite sets and stage maps load and carry what the
// game needs: every action, boxes and points on the frames, layers, grids
// and spawn waves.
#include <set>

#include "SpriteFixture.h"
#include "sprites/ActionName.h"
#include "sprites/CGWorld.h"
#include "sprites/SprFileList.h"
#include "tools/lib/CSpriteSetMaker.h"
#include "tools/lib/CStageMapMaker.h"

namespace {

class DataSet : public SpriteTest {
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        MakeManager();
    }
};

TEST_F(DataSet, SpriteSetsHaveEveryActionWithBoxesAndPoints)
{
    for (uint32_t id : {1u, 3u, 18u, 22u, 29u, 40u, 64u, 65u, 66u, 74u}) {
        SSprSet* set = LoadScene(CSpriteSetMaker::Make(id, "x.spr"), "Spr\\set" + std::to_string(id) + ".spr");
        ASSERT_EQ(set->nAnims, 27u) << id;
        EXPECT_EQ(set->nHeader2, id);
        for (int a = 1; a < ACTION_NAME_COUNT; ++a) {
            ASSERT_GE(set->actionMap[a], 0) << id << " " << ACTION_NAME[a];
            CSprAni ani;
            ani.m_nSet = SCENE_SPR_SET;
            ASSERT_TRUE(ani.SetActionById(static_cast<uint16_t>(a), 0, 0));
            EXPECT_EQ(ani.m_nFrameCount, CSpriteSetMaker::FramesOf(a, CSpriteSetMaker::KindOf(id)));
            for (uint16_t f = 0; f < ani.m_nFrameCount; ++f) {
                ani.SetFrame(f);
                SSprPoint* pts = nullptr;
                EXPECT_EQ(GetAnchorPoints(&ani, &pts), 2);
                SSprBox* boxes = nullptr;
                EXPECT_EQ(GetBodyBoxes(&ani, &boxes) > 0, a != ACT_Shadow && a != ACT_Effect);
                bool attack = a >= ACT_AttackN1 && a <= ACT_AttackJA2 && f >= 1;
                EXPECT_EQ(GetAttackBoxes(&ani, &boxes) > 0, attack) << id << " " << a << " " << f;
                ASSERT_NE(manager->GetImage(set, ani.m_pFrame->pPieces[0].image), nullptr);
            }
        }
    }
    EXPECT_TRUE(plat::MessageBoxService::Record().empty());
}

TEST_F(DataSet, EveryStageMapNameLoads)
{
    std::vector<CStageMapMaker::SName> names = CStageMapMaker::AllNames();
    std::set<std::string> distinct;
    for (const auto& n : names)
        distinct.insert(n.name);
    EXPECT_EQ(names.size(), 152u);
    EXPECT_EQ(distinct.size(), names.size());
    EXPECT_TRUE(distinct.count("Norrmal-One5-3.syl"));
    EXPECT_TRUE(distinct.count("13-1.syl"));
    EXPECT_TRUE(distinct.count("21.syl"));

    CDefaultGameLinks& links = DefaultGameLinks();
    for (const auto& n : names) {
        if (n.area != 0 && n.stage >= 19)
            continue;
        pack->Put("map\\" + n.name, CStageMapMaker::Make(n.stage, n.area, n.difficulty));
    }
    // Stage 5 (index 4) at Normal: the main map and its three areas.
    for (int a = 0; a < 4; ++a)
        links.m_szMapNames[a] = "Norrmal-One5-" + std::to_string(a + 1) + ".syl";
    CGWorld* world = new CGWorld;
    world->Init();
    EXPECT_TRUE(world->LoadError().empty()) << world->LoadError();
    EXPECT_GT(world->m_Object.nTiles, 1);
    EXPECT_EQ(g_rcWorld.right, 63 * 64);
    ASSERT_NE(world->m_pGrid, nullptr);
    EXPECT_EQ(world->m_pGrid->width, 126);
    EXPECT_TRUE(world->GetCellAttr(5, 300));     // the left end is a wall
    EXPECT_TRUE(world->TestCell(600, 287, MAP_FLOOR));  // the building fronts end above the street
    EXPECT_FALSE(world->TestCell(600, 288, MAP_FLOOR));
    EXPECT_EQ(world->DistToCeiling(600, 400), 400 - 287);
    for (int a = 0; a < 3; ++a)
        EXPECT_GT(world->m_Areas[a].nEntities, 0) << a;
    EXPECT_GT(world->m_Object.nEntities, 0);
    for (const SMapLayer& l : world->m_Layers)
        for (int t = 0; t < l.nTiles; ++t)
            EXPECT_FALSE(l.pTiles[t].bad);
    delete world;
    g_BlockMemory.Reset();
    for (std::string& s : links.m_szMapNames)
        s.clear();
    EXPECT_TRUE(plat::MessageBoxService::Record().empty());
}

}  // namespace
