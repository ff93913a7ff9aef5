// The data-set builder's sprite sets and stage maps load and carry what the
// game needs: every action, boxes and points on the frames, layers, grids
// and spawn waves.
#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "SpriteFixture.h"
#include "core/EntityTypeTable.h"
#include "sprites/ActionName.h"
#include "sprites/CGWorld.h"
#include "sprites/CSylReader.h"
#include "sprites/SprFileList.h"
#include "tools/lib/art/CTextPainter.h"
#include "tools/lib/sprites/CInterfaceSetMaker.h"
#include "tools/lib/sprites/CSpriteSetMaker.h"
#include "tools/lib/sprites/CStageMapMaker.h"
#include "tools/lib/sprites/CThingSetMaker.h"
#include "tools/lib/sprites/CUnitSetMaker.h"

namespace {

class DataSet : public SpriteTest {
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        MakeManager();
    }
};

bool IsAttack(int a) { return a >= ACT_AttackN1 && a <= ACT_AttackJA2; }

// Every fighter set has every action with the frames and sequences the
// units play, a body box and two anchor points on every frame, attack boxes
// in front of the body on the striking frames of the attacks only (never on
// frame 0, where no blow can land), and a blended shadow.  A boss stands
// taller than every common enemy, in its body box (which the blows are
// tested against) as well as in its picture.
TEST_F(DataSet, FighterSetsCarryEveryActionWithTheirGeometry)
{
    std::map<uint32_t, std::pair<int, int>> standing;  // body box and picture heights
    std::vector<uint32_t> ids;
    for (uint32_t id = 1; id <= 27; ++id)
        ids.push_back(id);
    ids.insert(ids.end(), {71u, 72u, 73u});
    for (uint32_t id : ids) {
        SSprSet* set = LoadScene(CSpriteSetMaker::Make(id, "x.spr"), "Spr\\set" + std::to_string(id) + ".spr");
        ASSERT_EQ(set->nAnims, 27u) << id;
        EXPECT_EQ(set->nHeader2, id);
        for (int a = 1; a < ACTION_NAME_COUNT; ++a) {
            ASSERT_GE(set->actionMap[a], 0) << id << " " << ACTION_NAME[a];
            CSprAni ani;
            ani.m_nSet = SCENE_SPR_SET;
            ASSERT_TRUE(ani.SetActionById(static_cast<uint16_t>(a), 0, 0));
            const int seqs = manager->GetSeqCount(&ani);
            EXPECT_EQ(seqs, CUnitSetMaker::SequencesOf(a, id)) << id << " " << a;
            for (uint16_t s = 0; s < seqs; ++s) {
                ani.SetSequence(s, 0);
                EXPECT_EQ(ani.m_nFrameCount, CUnitSetMaker::FramesOf(a, id)) << id << " " << a;
                bool struck = false;
                int twoPoints = 0;
                for (uint16_t f = 0; f < ani.m_nFrameCount; ++f) {
                    ani.SetFrame(f);
                    ASSERT_NE(ani.m_pFrame, nullptr);
                    if (a == ACT_Shadow) {
                        ASSERT_EQ(ani.m_pFrame->nPieces, 1);
                        EXPECT_GT(ani.m_pFrame->pPieces[0].level, 0);
                        continue;
                    }
                    SSprPoint* pts = nullptr;
                    const int points = GetAnchorPoints(&ani, &pts);
                    EXPECT_GE(points, 1);
                    twoPoints += points >= 2;
                    SSprBox* body = nullptr;
                    ASSERT_GT(GetBodyBoxes(&ani, &body), 0) << id << " " << a << " " << f;
                    EXPECT_LT(body[0].upper, body[0].lower);
                    SSprBox* hit = nullptr;
                    const int n = GetAttackBoxes(&ani, &hit);
                    if (n > 0) {
                        EXPECT_TRUE(IsAttack(a)) << id << " " << a;
                        EXPECT_NE(f, 0) << id << " " << a << " " << s;
                        EXPECT_LT(hit[0].left, body[0].left) << "a blow reaches out in front";
                        struck = true;
                    }
                    if (a == ACT_Stand && f == 0 && ani.m_pFrame->nPieces > 0) {
                        const SSprImage* img = manager->GetImage(set, ani.m_pFrame->pPieces[0].image);
                        standing[id] = {body[0].lower - body[0].upper, img != nullptr ? img->height : 0};
                    }
                    if (ani.m_pFrame->nPieces > 0)
                        ASSERT_NE(manager->GetImage(set, ani.m_pFrame->pPieces[0].image), nullptr);
                    else
                        EXPECT_EQ(a, ACT_Die);  // blinking out
                }
                if (IsAttack(a)) {
                    EXPECT_TRUE(struck) << id << " " << ACTION_NAME[a] << " " << s;
                }
                // Quen throws its fans from the second point, on one frame
                // of each throw; everywhere else both points are there.
                if (a != ACT_Shadow) {
                    const bool quenThrows = id == 73 && (a == ACT_AttackS1 || a == ACT_AttackS2);
                    EXPECT_EQ(twoPoints, quenThrows ? 1 : ani.m_nFrameCount) << id << " " << ACTION_NAME[a] << " " << s;
                }
            }
        }
    }
    std::pair<int, int> common{0, 0};
    for (uint32_t id = 3; id <= 17; ++id)
        common = {std::max(common.first, standing[id].first), std::max(common.second, standing[id].second)};
    for (uint32_t id : {22u, 23u, 24u, 25u, 26u, 27u, 71u, 72u, 73u}) {
        EXPECT_GT(standing[id].first, common.first) << id;
        EXPECT_GT(standing[id].second, common.second) << id;
    }
    EXPECT_TRUE(plat::MessageBoxService::Record().empty());
}

// Walking and running move forward (toward the figure's front, which faces
// left in the file) in the side sequences and up and down in the others;
// the heroes walk fast enough to leave a stage at its end, and nobody walks
// away from the viewer faster than the street's top edge holds them.
// Bosses walk in place: their own code moves them toward their goal, so
// motion in their frames would carry them off it.
TEST_F(DataSet, WalkingFramesCarryTheirMotion)
{
    for (uint32_t id :
         {ETT_BRASK, ETT_VELMARON, ETT_KNIFE_A, ETT_PIPE, ETT_PELVADRUN, ETT_KORRIN, ETT_BOSS_BRASK, ETT_QUEN}) {
        const bool boss = IsBossType(static_cast<int>(id));
        SSprSet* set = LoadScene(CSpriteSetMaker::Make(id, "x.spr"), "Spr\\walk" + std::to_string(id) + ".spr");
        ASSERT_EQ(set->nAnims, 27u);
        CSprAni ani;
        ani.m_nSet = SCENE_SPR_SET;
        struct {
            int seq, dxSign, dySign;
        } const dirs[] = {{0, 0, -1}, {1, -1, -1}, {2, -1, 0}, {3, -1, 1}, {4, 0, 1}, {5, 1, 1}, {6, 1, 0}, {7, 1, -1}};
        for (int action : {ACT_MoveN, ACT_MoveD})
            for (const auto& d : dirs) {
                ASSERT_TRUE(ani.SetActionById(static_cast<uint16_t>(action), static_cast<uint16_t>(d.seq), 0));
                EXPECT_EQ(ani.m_nDelay, 0);
                for (uint16_t f = 0; f < ani.m_nFrameCount; ++f) {
                    ani.SetFrame(f);
                    const uint32_t m = GetFrameMotion(&ani);
                    const int dx = static_cast<int16_t>(m & 0xFFFF), dy = static_cast<int16_t>(m >> 16);
                    if (boss) {
                        EXPECT_EQ(m, 0u) << id << " " << action << " " << d.seq;
                        continue;
                    }
                    EXPECT_EQ((dx > 0) - (dx < 0), d.dxSign) << id << " " << action << " " << d.seq;
                    EXPECT_EQ((dy > 0) - (dy < 0), d.dySign) << id << " " << action << " " << d.seq;
                    if (id <= 2 && d.seq == 2) {
                        EXPECT_LE(dx, action == ACT_MoveN ? -8 : -12);
                    }
                    if (d.dySign < 0) {
                        EXPECT_EQ(dy, -1);  // no faster than the street's top edge pushes back
                    }
                }
            }
    }
}

// Props stand (with two flying sequences) and break apart; items carry a
// body box for the pick-up on each of their nine animations; the thrown fan
// strikes while it flies and sticks in the ground on frame 1; sparks have
// their five animations; townspeople loop animation 0, the "_r" files
// mirrored.
TEST_F(DataSet, PropsItemsSparksAndTownspeople)
{
    auto anims = [&](uint32_t id, const char* name) {
        return LoadScene(CSpriteSetMaker::Make(id, name), std::string("Spr\\") + std::to_string(id) + name);
    };
    CSprAni ani;
    ani.m_nSet = SCENE_SPR_SET;
    for (uint32_t id = 29; id <= 33; ++id) {
        SSprSet* set = anims(id, "p.spr");
        ASSERT_EQ(set->nAnims, 2u);
        EXPECT_EQ(set->pAnims[0].nSeqs, 3);
        ani.SetAction(1, 0, 0);
        EXPECT_EQ(ani.m_nFrameCount, CThingSetMaker::BREAK_FRAMES);
        ani.SetAction(0, 1, 0);
        SSprBox* body = nullptr;
        ASSERT_EQ(GetBodyBoxes(&ani, &body), 1);
        EXPECT_EQ(body[0].lower, 0);  // standing on its floor line
        EXPECT_LT(body[0].upper, -30);
    }
    SSprSet* items = anims(65, "Item.spr");
    ASSERT_EQ(items->nAnims, static_cast<uint32_t>(CThingSetMaker::ITEM_ANIMS));
    for (uint16_t a = 0; a < CThingSetMaker::ITEM_ANIMS; ++a) {
        ani.SetAction(a, 0, 0);
        SSprBox* body = nullptr;
        EXPECT_EQ(GetBodyBoxes(&ani, &body), 1) << a;
    }
    SSprSet* fan = anims(74, "M-weapon.spr");
    ASSERT_EQ(fan->nAnims, 1u);
    for (uint16_t s = 0; s < 6; ++s) {
        ani.SetAction(0, s, 0);
        ASSERT_EQ(ani.m_nFrameCount, 2);
        SSprBox* box = nullptr;
        EXPECT_EQ(GetAttackBoxes(&ani, &box), 1);
        ani.SetFrame(1);
        EXPECT_EQ(GetAttackBoxes(&ani, &box), 0);
    }
    SSprSet* sparks = anims(64, "Effect.spr");
    EXPECT_EQ(sparks->nAnims, static_cast<uint32_t>(CThingSetMaker::SPARK_ANIMS));
    ani.SetAction(0, 0, 0);
    EXPECT_GT(ani.m_nFrameCount, 1);

    SSprSet* left = anims(36, "boy_01_l.spr");
    ani.SetAction(0, 0, 0);
    EXPECT_GT(ani.m_nFrameCount, 1);
    const SSprImage* l = manager->GetImage(left, ani.m_pFrame->pPieces[0].image);
    ASSERT_NE(l, nullptr);
    const int lw = l->width, lx = l->xoff;
    SSprSet* right = anims(36, "boy_01_r.spr");
    const SSprImage* r = manager->GetImage(right, ani.m_pFrame->pPieces[0].image);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->width, lw);
    EXPECT_EQ(r->xoff, lw - 1 - lx);
    EXPECT_TRUE(plat::MessageBoxService::Record().empty());
}

TEST_F(DataSet, SetsAreTheSameBytesOnEveryRun)
{
    EXPECT_EQ(CSpriteSetMaker::Make(ETT_JUDO_A, "JudoAE.spr"), CSpriteSetMaker::Make(ETT_JUDO_A, "JudoAE.spr"));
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
    EXPECT_EQ(world->m_pGrid->width, CStageMapMaker::GRID_COLS);
    EXPECT_TRUE(world->GetCellAttr(5, 300));  // the left end is a wall
    constexpr int top = CStageMapMaker::WALK_TOP;
    EXPECT_TRUE(world->TestCell(600, top - 1, MAP_FLOOR));  // the edge row ends above the street
    EXPECT_FALSE(world->TestCell(600, top, MAP_FLOOR));
    EXPECT_EQ(world->DistToCeiling(600, 400), 400 - (top - 1));
    // Nothing above the edge row: a floor line inside it is put back down.
    EXPECT_EQ(world->DistToCeiling(600, top - 1), 0);
    EXPECT_FALSE(world->TestCell(600, 200, MAP_FLOOR));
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

bool HasSet(uint32_t type)
{
    for (const SSprFileRow* row = SPR_FILE_LIST; row->id != 0; ++row)
        if (row->id == type)
            return true;
    return false;
}

// Every map the stages open has the layers the world draws and the waves the
// stage flow needs: a live common enemy on the first screen of every wave
// stage, every area's wave within its own 1000 pixels, the boss of each
// boss stage alone in its last area, the two bosses of the late stages in
// their main map, and nothing at all in the final duel's map.
TEST_F(DataSet, EveryMapHoldsItsLayersAndWaves)
{
    for (const CStageMapMaker::SName& n : CStageMapMaker::AllNames()) {
        const std::vector<uint8_t> bytes = CStageMapMaker::Make(n.stage, n.area, n.difficulty);
        SMapData d;
        CSylReader reader(bytes.data(), bytes.size(), &g_BlockMemory);
        ASSERT_TRUE(reader.Read(&d, n.area == 0 ? CSylReader::KEEP_ALL : CSylReader::KEEP_AREA, false))
            << n.name << ": " << reader.Error();
        const SMapArea& o = d.object;
        int live = 0, bosses = 0;
        for (int i = 0; i < o.nEntities; ++i) {
            const SMapSpawn& e = o.pEntities[i];
            EXPECT_TRUE(HasSet(e.type)) << n.name << " type " << e.type;
            EXPECT_GE(e.y, CStageMapMaker::WALK_TOP) << n.name;
            EXPECT_LE(e.y, CStageMapMaker::WALK_BOTTOM) << n.name;  // on the ground, above the boss gauges
            if (n.area != 0) {
                EXPECT_GE(e.x, 0) << n.name;
                EXPECT_LT(e.x, 1000) << n.name;
            }
            if (e.type >= ETT_FIRST_COMMON && e.type <= ETT_LAST_COMMON && e.ambush == 0 && e.x < 1000)
                ++live;
            if (IsBossType(static_cast<int>(e.type)))
                ++bosses;
        }
        for (int i = 0; i < o.nItems; ++i)
            EXPECT_LE(o.pItems[i].y, CStageMapMaker::WALK_BOTTOM) << n.name;  // a hero can stand on it
        if (n.area == 0) {
            for (const SMapLayer& l : d.layers) {
                EXPECT_GE(l.nTiles, 1) << n.name;
                ASSERT_NE(l.pGrid, nullptr);
                EXPECT_GE(l.pGrid->width, 10);
                EXPECT_EQ(l.pGrid->height, 8);
            }
            EXPECT_GE(o.nTiles, 2) << n.name;
            ASSERT_NE(o.pGrid, nullptr);
            EXPECT_GE(o.pGrid->width, 63);
            EXPECT_EQ(o.pGrid->height, 8);
            ASSERT_NE(d.pGrid, nullptr);
            EXPECT_GE(d.pGrid->width, 128);
            EXPECT_EQ(d.pGrid->height * 32 - 1, CStageMapMaker::WALK_BOTTOM);  // the ground ends there
            EXPECT_EQ(d.foreground.nTiles, 0);
            EXPECT_NE(d.foreground.pGrid, nullptr);
            // The players appear at these points and drop 200 pixels to
            // their floor lines: none of them is on a floor or wall cell.
            for (const auto& [px, py] :
                 {std::pair{50, 120}, std::pair{50, 230}, std::pair{50, 170}, std::pair{550, 170}})
                for (int drop : {0, 200}) {
                    // At most to the ground's lowest line (its last row).
                    const int y = std::min(py + drop, CStageMapMaker::WALK_BOTTOM);
                    EXPECT_EQ(d.pGrid->At(px / 32, y / 32) & (MAP_FLOOR | MAP_WALL), 0u)
                        << n.name << " " << px << "," << y;
                }
            if (n.stage <= 12) {
                EXPECT_GT(live, 0) << n.name;
            }
            EXPECT_EQ(bosses, n.stage >= 19 && n.stage <= 21 ? 2 : 0) << n.name;
            if (n.stage == 22) {
                EXPECT_EQ(o.nEntities + o.nItems, 0);
            }
        } else {
            EXPECT_GE(o.nTiles, 1) << n.name;  // so its lists are read
            EXPECT_GT(o.nEntities, 0) << n.name;
            const uint32_t boss = CStageMapMaker::BossOf(n.stage);
            EXPECT_EQ(bosses, n.area == 3 && boss != 0 ? 1 : 0) << n.name;
            if (n.area == 3 && boss != 0) {
                EXPECT_EQ(o.pEntities[o.nEntities - 1].type, boss) << n.name;
            }
        }
        g_BlockMemory.Reset();
    }
    // The bosses of the stages, in order: the types of the boss table.
    const uint32_t expected[] = {22, 23, 24, 25, 26, 27, 73};
    const int stages[] = {1, 3, 5, 7, 9, 11, 12};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(CStageMapMaker::BossOf(stages[i]), expected[i]);
}

// The interface set has the animations and sequences the in-game interface
// picks, and its bars line up: drawn at the interface's positions, the
// panel's full bars lie exactly under the one-pixel columns that empty
// them, each column one solid colour.
TEST_F(DataSet, InterfaceSetLinesItsBarsUpWithItsColumns)
{
    LoadScene(CSpriteSetMaker::Make(ETT_INTERFACE, "Iif.spr"), "Spr\\IIF\\Iif.spr");
    const int seqs[CInterfaceSetMaker::ANIMS] = {1,  1, 2, 3, 2, 2,  1, 1, 11, 10, 2, 9, 4,
                                                 19, 1, 1, 9, 1, 11, 9, 1, 2,  9,  1, 1};
    CSprAni ani;
    ani.m_nSet = SCENE_SPR_SET;
    for (uint16_t a = 0; a < CInterfaceSetMaker::ANIMS; ++a) {
        ani.SetAction(a, 0, 0);
        EXPECT_EQ(manager->GetSeqCount(&ani), seqs[a]) << a;
    }
    ani.SetAction(22, 0, 0);
    EXPECT_GT(ani.m_nFrameCount, 1);  // the pause menu opens
    ani.SetAction(22, 8, 0);
    EXPECT_GT(ani.m_nFrameCount, 1);  // and closes

    GuardedCanvas canvas;
    struct {
        uint16_t panelAnim;
        int px, py;          // where the interface draws the panel
        int left, right, y;  // the bar's columns
        uint16_t columnAnim;
        int rows;
        uint16_t empty;
    } const bars[] = {
        {0, 143, 40, 66, 265, 48, 3, CInterfaceSetMaker::BAR_ROWS, CInterfaceSetMaker::BarEmpty()},
        {0, 143, 40, 66, 265, 59, 6, CInterfaceSetMaker::POWER_ROWS, CInterfaceSetMaker::PowerEmpty()},
        {17, 123, 99, 66, 225, 113, 3, CInterfaceSetMaker::BAR_ROWS, CInterfaceSetMaker::BarEmpty()},
        {14, 318, 440, 91, 590, 454, 3, CInterfaceSetMaker::BAR_ROWS, CInterfaceSetMaker::BarEmpty()},
        {23, 143, 447, 66, 265, 455, 3, CInterfaceSetMaker::BAR_ROWS, CInterfaceSetMaker::BarEmpty()},
    };
    for (const auto& b : bars) {
        canvas.Fill(0);
        ani.SetAction(b.panelAnim, 0, 0);
        ASSERT_TRUE(manager->DrawSprite(&ani, static_cast<float>(b.px), static_cast<float>(b.py), 0, 0, 0, 0, true));
        for (int x = b.left; x <= b.right; ++x)
            for (int r = 0; r < b.rows; ++r) {
                ASSERT_NE(canvas.At(x, b.y + r), 0) << b.panelAnim << " " << x << "," << b.y + r;
                ASSERT_NE(canvas.At(x, b.y + r), b.empty);
            }
        EXPECT_NE(canvas.At(b.left, b.y - 1), canvas.At(b.left, b.y));  // the bar's edge
        ani.SetAction(b.columnAnim, 0, 0);
        ASSERT_TRUE(manager->DrawSprite(&ani, static_cast<float>(b.right), static_cast<float>(b.y), 0, 0, 0, 0, true));
        for (int r = 0; r < b.rows; ++r)
            EXPECT_EQ(canvas.At(b.right, b.y + r), b.empty);
        EXPECT_NE(canvas.At(b.right, b.y + b.rows), b.empty);
        EXPECT_NE(canvas.At(b.right - 1, b.y), b.empty);
    }
    // The damage highlight differs from the empty column.
    canvas.Fill(0);
    ani.SetAction(3, 2, 0);
    manager->DrawSprite(&ani, 100, 100, 0, 0, 0, 0, true);
    EXPECT_EQ(canvas.At(100, 100), CInterfaceSetMaker::BarDamage());
    EXPECT_NE(CInterfaceSetMaker::BarDamage(), CInterfaceSetMaker::BarEmpty());
    EXPECT_TRUE(plat::MessageBoxService::Record().empty());
}

// Scene texts are written with the outline fonts: Korean as well as Latin
// letters come out as distinct shapes of about the asked height.
TEST(DataSetText, KoreanAndLatinTextIsWritten)
{
    CTextPainter font(24);
    auto inked = [](const CRlePicture& p) {
        int n = 0;
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x)
                n += p.Opaque(x, y);
        return n;
    };
    const CRlePicture ga = font.Picture("가", 0xFFFF, 0xFFFF, 0), na = font.Picture("나", 0xFFFF, 0xFFFF, 0);
    const CRlePicture word = font.Picture("TAVU", 0xFFFF, 0xFFFF, 0);
    EXPECT_GT(inked(ga), 40);
    EXPECT_GT(inked(word), 80);
    EXPECT_GT(word.Width(), ga.Width());
    EXPECT_GE(ga.Height(), 24);
    bool differ = ga.Width() != na.Width();
    for (int y = 0; y < ga.Height() && !differ; ++y)
        for (int x = 0; x < ga.Width() && !differ; ++x)
            differ = ga.Opaque(x, y) != na.Opaque(x, y);
    EXPECT_TRUE(differ);
}

}  // namespace
