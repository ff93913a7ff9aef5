// The stage world: .syl maps from the builder and by hand, damaged maps,
// spawning, the camera and backdrops, tile drawing, and collision queries.
#include <cstring>
#include <string>
#include <vector>

#include "SpriteFixture.h"
#include "core/RuntimeClass.h"
#include "display/SurfaceOps.h"
#include "sprites/CGWorld.h"
#include "sprites/CGWorld555.h"
#include "tools/lib/art/CSylBuilder.h"

// Two classes bound to type numbers for the spawn tests.
class CTestSpawnA : public CGObj {
    DECLARE_RTCLASS(CTestSpawnA)
};
IMPLEMENT_RTCLASS_TYPE(CTestSpawnA, CGObj, 497, "ETT_TEST_A")
class CTestSpawnB : public CGObj {
    DECLARE_RTCLASS(CTestSpawnB)
};
IMPLEMENT_RTCLASS_TYPE(CTestSpawnB, CGObj, 498, "ETT_TEST_B")

namespace {

constexpr uint32_t kTypeA = 497, kTypeB = 498, kUnbound = 499;

struct Spawned {
    const SClassRecord* record;
    float x, y;
    bool entity;
    uint8_t ambush;
};

class FakeLinks : public IGameLinks {
public:
    bool Is565() override { return is565; }
    std::string MakeMapName(int area) override
    {
        lastArea = area;
        return names[area];
    }
    bool SpawnEntity(SClassRecord* r, float x, float y, bool e, uint8_t a) override
    {
        spawned.push_back({r, x, y, e, a});
        return true;
    }
    void GetPlayers(bool* h1, float* x1, bool* h2, float* x2) override
    {
        *h1 = has1;
        *h2 = has2;
        *x1 = p1;
        *x2 = p2;
    }
    void DrawEntities() override { order.push_back('E'); }
    void DrawInterface() override { order.push_back('I'); }

    bool is565 = true;
    std::string names[4] = {"main.syl", "a1.syl", "a2.syl", "a3.syl"};
    int lastArea = -1;
    std::vector<Spawned> spawned;
    bool has1 = false, has2 = false;
    float p1 = 0, p2 = 0;
    std::string order;
};

// A 64-wide tile of rows rows, solid colour c, one transparent column.
CSylBuilder::Tile SolidTile(uint16_t c, int rows = 64)
{
    CRlePicture p(64, rows);
    p.FillRect(0, 0, 64, rows, c);
    for (int y = 0; y < rows; ++y)
        p.Clear(63, y);
    return CSylBuilder::MakeTile(p);
}

// Main map: layer 1 speed 0.5 (2 tiles, 12x8), layer 2 speed 0.5, layer 3
// speed 0 with a tiny 2x3 grid; object layer 3 tiles on 63x8 with spawns;
// a collision grid 125x15; foreground 2 tiles on 10x8.
CSylBuilder MainMap()
{
    CSylBuilder m;
    for (int i = 0; i < 3; ++i) {
        m.layers[i].speed = i < 2 ? 0.5f : 0.0f;
        m.layers[i].tiles = {SolidTile(static_cast<uint16_t>(0x1000 + i)),
                             SolidTile(static_cast<uint16_t>(0x2000 + i))};
        if (i < 2)
            m.layers[i].grid.Resize(12, 8, 0);
        else
            m.layers[i].grid.Resize(2, 3, 1);
    }
    m.layers[0].grid.At(1, 0) = 1;
    m.object.tiles = {SolidTile(0x0001), SolidTile(0x0002), SolidTile(0x0003, 32)};
    m.object.grid.Resize(63, 8, 0);
    m.object.grid.At(0, 7) = 2;   // the 32-row tile at y = 448
    m.object.grid.At(1, 7) = 99;  // names no tile
    m.object.entities = {{kTypeA, 300, 400, 1}, {kUnbound, 10, 10, 0}, {kTypeB, 500, 420, 0}};
    m.object.items = {{kTypeB, 700, 410}};
    m.object.recordsA = 2;
    m.object.passed = 3;
    m.grid.Resize(125, 15, 0);
    for (int c = 0; c < 125; ++c)
        m.grid.At(c, 14) = 1;
    m.foreground.tiles = {CSylBuilder::MakeTile(CRlePicture(64, 64)), SolidTile(0xFFFF)};
    m.foreground.grid.Resize(10, 8, 0);
    m.foreground.grid.At(9, 0) = 1;
    return m;
}

CSylBuilder AreaMap(int n, bool withGrid)
{
    CSylBuilder m;
    m.object.tiles = {SolidTile(0x0007)};
    m.object.entities = {{kTypeA, 100 * n, 300, static_cast<uint8_t>(n)}};
    m.object.items = {{kTypeB, 50, 320}};
    if (withGrid)
        m.grid.Resize(4, 4, MAP_WALL);
    return m;
}

class World : public SpriteTest {
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        MakeManager();
        SetGameLinks(&links);
        canvas.Install();
        markBefore = g_BlockMemory.Position();
    }
    void TearDown() override
    {
        delete world;
        world = nullptr;
        SetGameLinks(nullptr);
        g_BlockMemory.Reset();
        SpriteTest::TearDown();
    }
    void PutMaps(const CSylBuilder& main, bool areaGrids = true)
    {
        pack->Put("map\\main.syl", main.Build());
        for (int a = 1; a <= 3; ++a)
            pack->Put("map\\a" + std::to_string(a) + ".syl", AreaMap(a, areaGrids).Build());
    }
    void MakeWorld(bool is555 = false)
    {
        world = is555 ? new CGWorld555 : new CGWorld;
        ASSERT_NE(world, nullptr);
        world->Init();
    }
    FakeLinks links;
    GuardedCanvas canvas;
    CGWorld* world = nullptr;
    uint32_t markBefore = 0;
};

TEST_F(World, BuilderMapGivesItsLayersTilesAndSpawns)
{
    PutMaps(MainMap());
    MakeWorld();
    EXPECT_TRUE(world->LoadError().empty()) << world->LoadError();
    EXPECT_EQ(world->m_Layers[0].nTiles, 2);
    EXPECT_EQ(world->m_Layers[2].pGrid->width, 2);
    EXPECT_EQ(world->m_Layers[2].pGrid->height, 3);
    EXPECT_EQ(world->m_fSpeed[0], 0.5f);
    EXPECT_EQ(world->m_Object.nTiles, 3);
    EXPECT_EQ(world->m_Object.pTiles[2].nRows, 32);
    EXPECT_EQ(world->m_Object.nRecordsA, 2);
    EXPECT_EQ(world->m_Object.passed[0], 0xA0 + 32);  // the last passed-over record
    ASSERT_NE(world->m_pGrid, nullptr);
    EXPECT_EQ(world->m_pGrid->width, 125);  // the main map's grid, not an area's
    EXPECT_EQ(world->m_Foreground.nTiles, 2);
    EXPECT_EQ(world->m_Areas[1].nEntities, 1);
    EXPECT_EQ(world->m_Areas[1].pEntities[0].x, 200);
    EXPECT_EQ(world->m_Areas[1].pEntities[0].ambush, 2);
    EXPECT_EQ(links.lastArea, 3);
    EXPECT_EQ(pack->GetOpenFileCount(), 0);
    EXPECT_EQ(g_rcWorld.right, 63 * 64);
    EXPECT_EQ(g_rcArea.right, 1000);
    EXPECT_EQ(g_rcCamera.bottom, 512);
    EXPECT_EQ(g_rcCamera.top, 32);

    // Entity spawns first (the unbound type skipped), then item spawns.
    ASSERT_EQ(links.spawned.size(), 3u);
    EXPECT_EQ(links.spawned[0].record, &CTestSpawnA::classCTestSpawnA);
    EXPECT_EQ(links.spawned[0].x, 300.0f);
    EXPECT_EQ(links.spawned[0].ambush, 1);
    EXPECT_TRUE(links.spawned[0].entity);
    EXPECT_EQ(links.spawned[1].record, &CTestSpawnB::classCTestSpawnB);
    EXPECT_FALSE(links.spawned[2].entity);
    EXPECT_EQ(links.spawned[2].x, 700.0f);

    links.spawned.clear();
    world->SpawnArea(2);
    EXPECT_EQ(g_rcArea.right, 3000);
    ASSERT_EQ(links.spawned.size(), 2u);
    EXPECT_EQ(links.spawned[0].x, 2200.0f);
    EXPECT_EQ(links.spawned[1].x, 2050.0f);
    for (int16_t bad : {0, 4, -1, 300}) {
        world->SpawnArea(bad);
        EXPECT_EQ(links.spawned.size(), 2u);
    }
    EXPECT_EQ(g_rcArea.right, 3000);
}

// A small map written byte by byte: empty backdrops, an object layer with
// one tile and one spawn of each list, a 2x1 collision grid.
TEST_F(World, HandMadeMapGivesItsRecords)
{
    std::vector<uint8_t> b(88, 0);
    auto u8 = [&](int v) { b.push_back(static_cast<uint8_t>(v)); };
    auto s16 = [&](int v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    };
    auto u32 = [&](uint32_t v) {
        s16(static_cast<int>(v & 0xFFFF));
        s16(static_cast<int>(v >> 16));
    };
    b[0] = 2;
    for (int l = 0; l < 3; ++l) {
        u32(0);  // speed 0.0
        s16(0);
        s16(0);
        u32(0);
        u32(0);
        s16(0);  // grid 0 x 0
        s16(0);
        u32(0);
        u32(0);
    }
    u32(0x3F800000u);  // object layer speed 1.0
    s16(1);
    s16(0);
    u32(0);
    u32(0);
    s16(1);  // records A
    s16(0);  // passed over
    s16(1);  // items
    s16(1);  // entities
    for (int i = 0; i < 28; ++i)
        u8(0);
    // The tile: 1 row of one run (skip 2, one pixel 0xABCD).
    u8(0);
    u8(1);
    s16(0);
    s16(4 + 1 + 2 + 2);
    s16(0);
    u32(0);
    u32(0);
    u8(1);
    u8(2);
    u8(1);
    s16(0xABCD);
    // Entity spawn: type 497 at (61, 31), the world's far corner (its
    // object grid is one tile wide, its collision grid one row high), ambush 1.
    u32(kTypeA);
    u32(61);
    u32(31);
    u8(9);
    u8(9);
    u8(9);
    u8(1);
    for (int i = 0; i < 12; ++i)
        u8(7);
    for (int i = 0; i < 16; ++i)
        u8(0x55);  // record A
    u32(kTypeB);   // item spawn
    u32(7);
    u32(8);
    u32(0);
    s16(1);  // object grid 1 x 1: tile 0
    s16(1);
    u32(0);
    u32(0);
    u32(0);
    s16(2);  // collision grid 2 x 1
    s16(1);
    u32(0);
    u32(0);
    u32(MAP_FLOOR);
    u32(MAP_WALL | MAP_SLOPE);
    u32(0);  // foreground: no tiles, grid 0 x 0
    s16(0);
    s16(0);
    u32(0);
    u32(0);
    s16(0);
    s16(0);
    u32(0);
    u32(0);
    pack->Put("map\\main.syl", b);
    MakeWorld();
    EXPECT_TRUE(world->LoadError().empty()) << world->LoadError();
    EXPECT_EQ(world->m_Object.fSpeed, 1.0f);
    ASSERT_EQ(world->m_Object.nTiles, 1);
    EXPECT_EQ(world->m_Object.pTiles[0].nRows, 1);
    EXPECT_EQ(world->m_Object.pTiles[0].dataSize, 9);
    ASSERT_EQ(world->m_Object.nEntities, 1);
    EXPECT_EQ(world->m_Object.pEntities[0].type, kTypeA);
    EXPECT_EQ(world->m_Object.pEntities[0].x, 61);
    EXPECT_EQ(world->m_Object.pEntities[0].y, 31);
    EXPECT_EQ(world->m_Object.pEntities[0].ambush, 1);
    EXPECT_EQ(world->m_Object.pRecordsA[0], 0x55);
    ASSERT_EQ(world->m_Object.nItems, 1);
    EXPECT_EQ(world->m_Object.pItems[0].y, 8);
    ASSERT_NE(world->m_pGrid, nullptr);
    EXPECT_EQ(world->m_pGrid->At(1, 0), MAP_WALL | MAP_SLOPE);
    EXPECT_EQ(world->m_Layers[0].nTiles, 0);
    ASSERT_EQ(links.spawned.size(), 2u);
    EXPECT_EQ(links.spawned[0].y, 31.0f);
}

TEST_F(World, ObjectLayerWithoutTilesHasNoSpawnLists)
{
    CSylBuilder m = MainMap();
    m.object.tiles.clear();  // the counts stay, the lists are not written
    PutMaps(m);
    MakeWorld();
    EXPECT_TRUE(world->LoadError().empty()) << world->LoadError();
    EXPECT_EQ(world->m_Object.nEntities, 0);
    EXPECT_EQ(world->m_Object.pGrid->width, 63);
    EXPECT_TRUE(links.spawned.empty());
}

TEST_F(World, AreaGridOnlyWhenTheMainMapHasNone)
{
    CSylBuilder m = MainMap();
    m.grid = CSylBuilder::Grid{};
    PutMaps(m);
    pack->Put("map\\main.syl", m.Build());
    MakeWorld();
    // A main grid of 0 x 0 is still a grid: the areas' grids are dropped.
    EXPECT_EQ(world->m_pGrid->width, 0);
    delete world;
    world = nullptr;
    g_BlockMemory.Reset();
    links.names[0] = "missing.syl";
    MakeWorld();
    ASSERT_NE(world->m_pGrid, nullptr);
    EXPECT_EQ(world->m_pGrid->width, 4);  // area 1's
}

TEST_F(World, DamagedMapsAreNotLoaded)
{
    const std::vector<uint8_t> good = MainMap().Build();
    auto with = [&](std::size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> v = good;
        std::copy(bytes.begin(), bytes.end(), v.begin() + static_cast<long>(at));
        return v;
    };
    // Layer 1's header sits at 88, its first tile entry at 104.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"version 3", with(0, {3})},
        {"negative tile count", with(92, {0xFF, 0xFF})},
        {"huge tile count", with(92, {0xFF, 0x7F})},
        {"tile data past the end", with(108, {0xFF, 0xFF})},
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        pack->Put("map\\main.syl", c.bytes);
        for (int a = 1; a <= 3; ++a)
            pack->Put("map\\a" + std::to_string(a) + ".syl", c.bytes);
        links.spawned.clear();
        // Each case a run of its own: one box for each of the four files,
        // named after it, with the reason.
        CGWorld::ForgetReports();
        plat::MessageBoxService::ClearRecord();
        MakeWorld();
        EXPECT_FALSE(world->LoadError().empty()) << c.what;
        const auto boxes = plat::MessageBoxService::Record();
        ASSERT_EQ(boxes.size(), 4u) << c.what;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_EQ(boxes[i].caption, i == 0 ? std::string("map\\main.syl") : "map\\a" + std::to_string(i) + ".syl");
            EXPECT_NE(boxes[i].text.find("파일읽기 실패! 파일이 손상 된듯하다. ("), std::string::npos) << boxes[i].text;
        }
        EXPECT_NE(boxes[0].text.find(world->LoadError()), std::string::npos) << boxes[0].text;
        EXPECT_EQ(world->m_Layers[0].nTiles, 0) << c.what;
        EXPECT_EQ(world->m_Object.nTiles, 0) << c.what;
        EXPECT_EQ(world->m_pGrid, nullptr) << c.what;
        EXPECT_EQ(world->m_Areas[0].nEntities, 0) << c.what;
        EXPECT_TRUE(links.spawned.empty()) << c.what;
        EXPECT_EQ(pack->GetOpenFileCount(), 0) << c.what;
        EXPECT_EQ(g_BlockMemory.Position(), markBefore) << c.what;  // nothing kept
        EXPECT_EQ(g_rcWorld.right, 0) << c.what;
        // Drawing and queries of a world without a map are empty: what the
        // last frame left is cleared, so nothing trails.
        canvas.Fill(0x7BEF);
        world->Act();
        world->Draw(0);
        EXPECT_EQ(canvas.CountNot(0), 0) << c.what;
        EXPECT_TRUE(canvas.OutsideUntouched()) << c.what;
        EXPECT_FALSE(world->IsOnFloor(10, 10));
        EXPECT_EQ(world->DistToWall(10, 10, true), 0);
        delete world;
        world = nullptr;
    }
    // A stage started again reads its maps again, and says nothing new.
    plat::MessageBoxService::ClearRecord();
    MakeWorld();
    EXPECT_FALSE(world->LoadError().empty());
    EXPECT_TRUE(plat::MessageBoxService::Record().empty());
    delete world;
    world = nullptr;
    // Grid sizes: negative and larger than the file.
    CSylBuilder m = MainMap();
    std::vector<uint8_t> v = m.Build();
    std::size_t gridAt = 88 + 16 + 2 * (12 + m.layers[0].tiles[0].data.size());
    for (std::vector<uint8_t> size : {std::vector<uint8_t>{0xFF, 0xFF}, std::vector<uint8_t>{0xFF, 0x7F}}) {
        std::vector<uint8_t> bad = v;
        std::copy(size.begin(), size.end(), bad.begin() + static_cast<long>(gridAt));
        pack->Put("map\\main.syl", bad);
        MakeWorld();
        EXPECT_FALSE(world->LoadError().empty());
        EXPECT_EQ(world->m_Layers[0].pGrid, nullptr);
        delete world;
        world = nullptr;
    }
    // The tool reads a map without boxes: it says the fault itself.
    CGWorld::ForgetReports();
    plat::MessageBoxService::ClearRecord();
    world = new CGWorld;
    world->ReadMap();
    EXPECT_FALSE(world->LoadError().empty());
    EXPECT_TRUE(plat::MessageBoxService::Record().empty());
}

// A spawn must stand in the world: across the object layer (63 tiles, x 0
// to 4031; an area's x counts from its start, 1000 per area) and from the
// top down to the ground's lowest line (the screen's 480, or the collision
// grid's last line when it ends above it).  One outside is damage of its
// file: one box naming it, and the stage goes on without that spawn.
TEST_F(World, SpawnsOutsideTheWorldAreDamage)
{
    struct Case {
        int file;   // 0 the main map, 1 to 3 an area map
        bool item;  // the file's first item spawn, else its first entity
        int32_t x, y;
        int rows;  // of the collision grid
        bool outside;
    } cases[] = {
        {0, false, 0x40000000, 400, 15, true},
        {0, false, 300, 0x40000000, 15, true},
        {0, false, -0x7FFFFFFF, 400, 15, true},
        {0, true, 700, -1, 15, true},
        {0, false, 4032, 400, 15, true},
        {0, false, 4031, 400, 15, false},
        {0, true, 0, 0, 15, false},
        {0, false, 300, 480, 15, false},
        {0, false, 300, 481, 15, true},
        {0, false, 300, 416, 13, true},
        {0, true, 300, 415, 13, false},
        {1, false, 3100, 300, 15, true},
        {1, true, 0x40000000, 300, 15, true},
        {2, false, 2031, 300, 15, false},
        {2, true, -2001, 300, 15, true},
        {3, false, -3000, 0, 15, false},
        {3, false, 100, 0x40000000, 15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.file) + (c.item ? " item " : " entity ") + std::to_string(c.x) + ", " +
                     std::to_string(c.y));
        CSylBuilder main = MainMap();
        main.grid.Resize(125, c.rows, 0);
        main.object.entities[2].y = 410;  // on the lower ground too
        CSylBuilder area = AreaMap(c.file, true);
        CSylBuilder& m = c.file == 0 ? main : area;
        if (c.item) {
            m.object.items[0].x = c.x;
            m.object.items[0].y = c.y;
        } else {
            m.object.entities[0].x = c.x;
            m.object.entities[0].y = c.y;
        }
        PutMaps(main);
        const std::string file = c.file == 0 ? "map\\main.syl" : "map\\a" + std::to_string(c.file) + ".syl";
        if (c.file != 0)
            pack->Put(file, area.Build());
        CGWorld::ForgetReports();
        plat::MessageBoxService::ClearRecord();
        links.spawned.clear();
        MakeWorld();
        const auto boxes = plat::MessageBoxService::Record();
        // The main map makes three (its unbound type is none), each area two.
        const std::size_t made = c.file == 0 ? 3 : 2;
        if (c.file != 0) {
            links.spawned.clear();
            world->SpawnArea(static_cast<int16_t>(c.file));
        }
        if (!c.outside) {
            EXPECT_TRUE(world->LoadError().empty()) << world->LoadError();
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(links.spawned.size(), made);
        } else {
            const std::string at =
                "at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ") lies outside the world";
            EXPECT_NE(world->LoadError().find(at), std::string::npos) << world->LoadError();
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].caption, file);
            EXPECT_EQ(boxes[0].text, "파일읽기 실패! 파일이 손상 된듯하다. (" + world->LoadError() + ")");
            // Without it, the rest of the list.
            ASSERT_EQ(links.spawned.size(), made - 1);
            for (const Spawned& sp : links.spawned)
                EXPECT_TRUE(sp.entity != c.item || sp.x != static_cast<float>(int64_t{c.x} + 1000 * c.file));
        }
        for (const Spawned& sp : links.spawned) {
            EXPECT_GE(sp.x, 0.0f);
            EXPECT_LT(sp.x, 4032.0f);
            EXPECT_GE(sp.y, 0.0f);
            EXPECT_LE(sp.y, c.rows == 13 ? 415.0f : 480.0f);
        }
        delete world;
        world = nullptr;
        g_BlockMemory.Reset();
    }

    // The reason names the spawn and the world in the file's own terms, the
    // first of several outside and how many more; a stage started again in
    // the same run shows no second box.
    CSylBuilder area = AreaMap(1, false);
    area.object.entities = {{kTypeA, 3100, 300, 0}, {kTypeB, -1001, 300, 0}};
    area.object.items = {{kTypeB, 10, -0x7FFFFFFF}};
    PutMaps(MainMap());
    pack->Put("map\\a1.syl", area.Build());
    CGWorld::ForgetReports();
    plat::MessageBoxService::ClearRecord();
    MakeWorld();
    EXPECT_EQ(
        world->LoadError(),
        "entity spawn 0 (type 497) at (3100, 300) lies outside the world (x -1000 to 3031, y 0 to 480) with 2 more");
    EXPECT_EQ(world->m_Areas[0].nEntities, 0);
    EXPECT_EQ(world->m_Areas[0].nItems, 0);
    EXPECT_EQ(plat::MessageBoxService::Record().size(), 1u);
    delete world;
    world = nullptr;
    g_BlockMemory.Reset();
    plat::MessageBoxService::ClearRecord();
    MakeWorld();
    EXPECT_FALSE(world->LoadError().empty());
    EXPECT_TRUE(plat::MessageBoxService::Record().empty());
    // The tool reads a lone file as a main map; one without an object layer
    // of its own (an area map) spans the four areas' stretch.
    links.names[0] = "a1.syl";
    delete world;
    world = new CGWorld;
    world->ReadMap();
    EXPECT_EQ(world->LoadError(),
              "entity spawn 1 (type 498) at (-1001, 300) lies outside the world (x 0 to 3999, y 0 to 480) with 1 more");
}

TEST_F(World, TilesWithBadRowsOrIndicesDrawNothing)
{
    CSylBuilder m = MainMap();
    // Tile 1 of the object layer: a run reaching past 64 pixels.
    CSylBuilder::Tile bad;
    bad.rows = 1;
    bad.data = {0, 0, 0, 0, 1, 60, 5, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0};
    m.object.tiles[1] = bad;
    m.object.grid.At(2, 0) = 1;
    m.layers[0].tiles.clear();
    m.layers[1].tiles.clear();
    m.layers[2].tiles.clear();
    m.foreground.tiles.clear();
    PutMaps(m);
    MakeWorld();
    EXPECT_NE(world->m_Object.pTiles[1].bad, 0);
    links.has1 = true;
    links.p1 = 320;
    world->Act();
    canvas.Fill(0);
    world->Draw(0);
    EXPECT_EQ(canvas.At(130, 10), 0);  // the bad tile's cell
    EXPECT_EQ(canvas.At(70, 460), 0);  // index 99
    EXPECT_EQ(canvas.At(10, 10), 1);
    EXPECT_TRUE(canvas.OutsideUntouched());
    EXPECT_EQ(links.order, "EI");
}

TEST_F(World, ShortTileAtTheBottomKeepsItsRows)
{
    PutMaps(MainMap());
    MakeWorld();
    links.has1 = true;
    links.p1 = 320;
    world->Act();
    canvas.Fill(0);
    world->DrawLayerWindow(world->m_Object.pGrid, world->m_Object.pTiles, world->m_Object.nTiles, world->m_rcCameraWin);
    // The 32-row tile of cell (0, 7) covers y 448..479.
    EXPECT_EQ(canvas.At(0, 448), 3);
    EXPECT_EQ(canvas.At(0, 479), 3);
    EXPECT_EQ(canvas.At(62, 479), 3);
    EXPECT_EQ(canvas.At(63, 479), 0);
    // A 64-row tile crossing the bottom loses only the rows below 479.
    world->m_Object.pGrid->pCells[7 * 63 + 5] = 0;
    canvas.Fill(0);
    g_rcClip = {0, 0, 639, 470};
    world->DrawLayerWindow(world->m_Object.pGrid, world->m_Object.pTiles, world->m_Object.nTiles, world->m_rcCameraWin);
    EXPECT_EQ(canvas.At(320, 470), 1);
    EXPECT_EQ(canvas.At(320, 471), 0);
    EXPECT_EQ(canvas.At(0, 470), 3);
    g_rcClip = {0, 0, 639, 479};
    EXPECT_TRUE(canvas.OutsideUntouched());
}

TEST_F(World, CameraFollowsPlayersInsideTheArea)
{
    PutMaps(MainMap());
    MakeWorld();
    links.has1 = links.has2 = true;
    links.p1 = 1000;
    links.p2 = 1500;
    world->Act();
    EXPECT_EQ(g_rcCamera.left, 360);
    EXPECT_EQ(g_rcCamera.right, 1000);
    EXPECT_EQ(g_rcCamera.top, 0);
    EXPECT_EQ(g_rcCamera.bottom, 480);
    world->SpawnArea(1);
    world->Act();
    EXPECT_EQ(g_rcCamera.left, 930);  // centre 1250
    EXPECT_EQ(g_rcArea.left, 0);
    links.has2 = false;
    links.p1 = 1320;
    world->Act();
    EXPECT_EQ(g_rcArea.left, 0);
    links.p1 = 1321;
    world->Act();
    EXPECT_EQ(g_rcArea.left, 1000);
    links.p1 = 100;  // the ratchet holds
    world->Act();
    EXPECT_EQ(g_rcCamera.left, 1000);
    // With no player the camera keeps its rectangle.
    links.has1 = false;
    plat::Rect before = g_rcCamera;
    world->Act();
    EXPECT_EQ(g_rcCamera.left, before.left);
    EXPECT_EQ(g_rcCamera.right, before.right);
}

TEST_F(World, BackdropsDriftAndWrapOnAnyGrid)
{
    PutMaps(MainMap());
    MakeWorld();
    world->m_fSpeed[2] = -70.0f;  // layer 3 on its 2 x 3 grid, moving left
    std::vector<int> l1, l2;
    for (int i = 0; i < 4; ++i) {
        world->Act();
        l1.push_back(world->m_rcLayer1.left);
        l2.push_back(world->m_rcLayer2.left);
    }
    EXPECT_EQ(l1, (std::vector<int>{0, 1, 1, 2}));
    EXPECT_EQ(l2, (std::vector<int>{0, 0, 0, 0}));
    // Layer 1 at left 770 of its 768-pixel grid moves back by the grid.
    world->m_fLayer1Pos = 770.0f;
    world->m_rcLayer1 = {770, 0, 1410, 480};
    canvas.Fill(0);
    world->DrawBackdrop(0);
    EXPECT_EQ(world->m_rcLayer1.left, 2);
    EXPECT_EQ(canvas.At(60, 0), 0x1000);     // column 0 (tile 0), its left edge at -2
    EXPECT_EQ(canvas.At(61, 0), 0);          // the tile's transparent last column
    EXPECT_EQ(canvas.At(62, 0), 0x2000);     // column 1 (tile 1)
    EXPECT_EQ(canvas.At(639, 100), 0x1000);  // column 10 at x 638
    // Layer 3: negative window, grid of 3 rows and 2 columns, every row
    // beyond the grid left alone.
    for (int i = 0; i < 50; ++i)
        world->Act();
    canvas.Fill(0);
    world->DrawBackdrop(2);
    EXPECT_EQ(canvas.At(320, 100), 0x2002);
    EXPECT_EQ(canvas.At(320, 191), 0x2002);
    EXPECT_EQ(canvas.At(320, 192), 0);
    EXPECT_TRUE(canvas.OutsideUntouched());
}

TEST_F(World, TilesConvertOnceFor555)
{
    PutMaps(MainMap());
    MakeWorld(true);
    EXPECT_FALSE(world->TilesAre565());
    EXPECT_FALSE(world->IsKindOf(&CGWorld::classCGWorld));  // its record's base is CGObj
    world->ConvertTiles(true);                              // already 555: nothing happens
    links.has1 = true;
    links.p1 = 320;
    world->Act();
    canvas.Fill(0);
    world->Draw(0);
    EXPECT_EQ(canvas.At(600, 10), Convert565To555(0xFFFF));  // the foreground's tile
    world->ConvertTiles(false);
    canvas.Fill(0);
    world->Draw(0);
    EXPECT_EQ(canvas.At(600, 10), 0xFFFF);
    EXPECT_EQ(canvas.At(30, 460), 3);
}

// Collision queries on a hand-made 8 x 6 grid (32-pixel cells).
class Collision : public World {
protected:
    void SetUp() override
    {
        World::SetUp();
        CSylBuilder m;
        m.grid.Resize(8, 6, 0);
        for (int c = 0; c < 8; ++c)
            m.grid.At(c, 5) = MAP_FLOOR;
        m.grid.At(2, 2) = MAP_FLOOR;  // a platform
        m.grid.At(1, 3) = MAP_WALL;
        m.grid.At(5, 3) = MAP_WALL | MAP_SLOPE;
        m.grid.At(7, 1) = MAP_WALL;
        pack->Put("map\\main.syl", m.Build());
        MakeWorld();
    }
};

TEST_F(Collision, FloorsWallsAndCeilings)
{
    EXPECT_TRUE(world->IsOnFloor(10, 159));  // the last pixel row above row 5
    EXPECT_FALSE(world->IsOnFloor(10, 158));
    EXPECT_FALSE(world->IsOnFloor(10, 160));  // inside the floor cell
    EXPECT_TRUE(world->IsOnFloor(70, 63));    // on the platform
    EXPECT_TRUE(world->TestCell(70, 64, MAP_FLOOR));
    EXPECT_FALSE(world->TestCell(70, 64, MAP_WALL));
    EXPECT_TRUE(world->GetCellAttr(40, 100));

    EXPECT_EQ(world->DistToWall(100, 100, true), 60);   // wall in column 5
    EXPECT_EQ(world->DistToWall(100, 100, false), 36);  // wall in column 1
    EXPECT_EQ(world->DistToWall(100, 10, true), 0);     // no wall in row 0
    EXPECT_EQ(world->DistToWall(100, 40, true), 124);
    EXPECT_EQ(world->DistToWall(100, 10, false), 0);

    EXPECT_FALSE(world->GetSideCell(40, 100, true));  // inside a wall
    EXPECT_TRUE(world->GetSideCell(70, 100, false));
    EXPECT_FALSE(world->GetSideCell(70, 100, true));

    EXPECT_EQ(world->DistToCeiling(70, 150), 150 - (2 * 32 + 31));
    EXPECT_EQ(world->DistToCeiling(10, 150), 0);  // nothing above
    EXPECT_EQ(world->DistToCeiling(10, 159), 0);  // standing
    EXPECT_EQ(world->DistToFloor(10, 20), 5 * 32 - 20 - 1);
    EXPECT_EQ(world->DistToFloor(70, 20), 2 * 32 - 20 - 1);
}

TEST_F(Collision, OutsideTheGridIsEmpty)
{
    // Outside the grid there is nothing: a search up or down a column off
    // the grid, or along a row off it, finds nothing (0); a search that
    // starts outside finds the cells inside.  Some points are chosen so that
    // a cell address worked out from an unchecked column or row falls on a
    // real cell of another row (a floor or a wall), which would be found.
    // The answers are 16-bit.
    struct {
        int x, y;
        int16_t ceiling, floor, wallRight, wallLeft;
    } outside[] = {
        {256, 100, 0, 0, 0, 256 - 6 * 32},  // right of the grid: the wall in column 5 to its left
        {256, 170, 0, 0, 0, 0},
        {1000000, 100, 0, 0, 0, static_cast<int16_t>(1000000 - 6 * 32)},
        {10, -1, 0, 5 * 32 + 1 - 1, 0, 0},  // y -1 truncates to row 0
        {10, -64, 0, 5 * 32 + 64 - 1, 0, 0},
        {10, -100000, 0, static_cast<int16_t>(5 * 32 + 100000 - 1), 0, 0},
        {-32, 100, 0, 0, 32 + 32, 0},  // left of the grid: the wall in column 1 to its right
        {-64, 80, 0, 0, 0, 0},
        {-192, 10, 0, 0, 0, 0},
        {-192, 150, 0, 0, 0, 0},
        {330, 80, 0, 0, 0, 0},
        {10, 192, 192 - (5 * 32 + 31), 0, 0, 0},  // below the grid: the floor row above
        {10, 250, 250 - (5 * 32 + 31), 0, 0, 0},
        {-2000000000, 5, 0, 0, 0, 0},
    };
    // The same grid once more, inside a frame of cells that are wall and
    // floor at once: a query that reads a cell above or below the grid meets
    // one of them.
    SMapGrid* loaded = world->m_pGrid;
    ASSERT_NE(loaded, nullptr);
    constexpr int kFrameRows = 4;
    const int width = loaded->width;
    std::vector<uint32_t> framed(static_cast<size_t>(width) * (loaded->height + 2 * kFrameRows), 0xFFFFFFFFu);
    for (int r = 0; r < loaded->height; ++r)
        for (int c = 0; c < width; ++c)
            framed[static_cast<size_t>((r + kFrameRows) * width + c)] = loaded->At(c, r);
    SMapGrid guarded = *loaded;
    guarded.pCells = framed.data() + kFrameRows * width;
    for (SMapGrid* grid : {loaded, &guarded}) {
        world->m_pGrid = grid;
        for (auto p : outside) {
            SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y) + (grid == loaded ? "" : ", framed"));
            EXPECT_EQ(world->CellAt(p.x, p.y), 0u);
            EXPECT_FALSE(world->IsOnFloor(p.x, p.y));
            EXPECT_FALSE(world->GetCellAttr(p.x, p.y));
            EXPECT_FALSE(world->GetSideCell(p.x, p.y, true));
            EXPECT_FALSE(world->GetSideCell(p.x, p.y, false));
            EXPECT_EQ(world->DistToCeiling(p.x, p.y), p.ceiling);
            EXPECT_EQ(world->DistToFloor(p.x, p.y), p.floor);
            EXPECT_EQ(world->DistToWall(p.x, p.y, true), p.wallRight);
            EXPECT_EQ(world->DistToWall(p.x, p.y, false), p.wallLeft);
        }
    }
    world->m_pGrid = loaded;
    // x in -31..-1 truncates to column 0; y on the last row looks one below.
    EXPECT_TRUE(world->TestCell(-5, 170, MAP_FLOOR));
    EXPECT_FALSE(world->IsOnFloor(10, 191));
    // Searches from outside still find cells inside.
    EXPECT_EQ(world->DistToWall(300, 100, false), 300 - 6 * 32);
    EXPECT_EQ(world->DistToFloor(10, -40), 5 * 32 + 40 - 1);
    EXPECT_EQ(world->DistToCeiling(70, 1000), 1000 - (5 * 32 + 31));
}

// The queries the game does not call, on a 12 x 8 grid: a wall run in row 2
// (columns 1-3), one reaching column 0 in row 4 (columns 0-2), a rising
// slope (4,6) (5,5) (6,4), and a floor in row 7.
class CollisionExtra : public World {
protected:
    void SetUp() override
    {
        World::SetUp();
        CSylBuilder m;
        m.grid.Resize(12, 8, 0);
        for (int c = 0; c < 12; ++c)
            m.grid.At(c, 7) = MAP_FLOOR;
        for (int c = 1; c <= 3; ++c)
            m.grid.At(c, 2) = MAP_WALL;
        for (int c = 0; c <= 2; ++c)
            m.grid.At(c, 4) = MAP_WALL;
        m.grid.At(4, 6) = MAP_SLOPE;
        m.grid.At(5, 5) = MAP_SLOPE;
        m.grid.At(6, 4) = MAP_SLOPE;
        pack->Put("map\\main.syl", m.Build());
        MakeWorld();
    }
};

TEST_F(CollisionExtra, OffFloorAndTheLeftwardWallRun)
{
    EXPECT_FALSE(world->IsOffFloor(10, 223));  // standing on row 7
    EXPECT_TRUE(world->IsOffFloor(10, 222));
    EXPECT_TRUE(world->IsOffFloor(10, 230));  // inside the floor
    EXPECT_TRUE(world->IsOffFloor(10, -5));   // outside
    const struct {
        int x, y;
        int16_t dist;
    } cases[] = {
        {140, 70, 140 - 32},  // over columns 3, 2, 1 to column 0
        {100, 70, 100 - 32},
        {40, 70, 40 - 32},         // column 0 has no wall
        {140, 140, 140 - 4 * 32},  // column 3 of row 4 is open
        {100, 140, 0},             // the walls reach column 0
        {20, 70, 0},               // nothing left of column 0
        {100, -40, 0},             // rows outside the grid
        {100, 300, 0},
        {1000, 70, 1000 - 31 * 32},  // cells right of the grid are open
        {-50, 70, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(world->DistPastWallLeft(c.x, c.y), c.dist) << c.x << "," << c.y;
}

TEST_F(CollisionExtra, SlopeSearches)
{
    // Left of (250, 170) the first slope cell, row 6 before rows 5 and 4, is
    // (4, 6): its top right pixel (159, 192), 93.6 pixels away.
    int dx = 1, dy = 1;
    EXPECT_TRUE(world->SlopeDirLeft(250, 170, 10, &dx, &dy));
    EXPECT_EQ(dx, -9);
    EXPECT_EQ(dy, 2);
    EXPECT_TRUE(world->SlopeDirLeft(250, 170, 1000, &dx, &dy));
    EXPECT_EQ(dx, -971);  // -971.99 and 234.99, truncated
    EXPECT_EQ(dy, 234);
    EXPECT_TRUE(world->SlopeDirLeft(199, 192, 10, &dx, &dy));  // level with the corner
    EXPECT_EQ(dx, -10);
    EXPECT_EQ(dy, 0);
    // A slope in x's own column does not count; none at all, or outside.
    for (auto [x, y] : {std::pair{150, 200}, std::pair{40, 40}, std::pair{-500, 100}, std::pair{100000, 100}}) {
        EXPECT_FALSE(world->SlopeDirLeft(x, y, 10, &dx, &dy)) << x << "," << y;
        EXPECT_EQ(dx, 0);
        EXPECT_EQ(dy, 0);
    }

    // Centres (144, 208), (176, 176), (208, 144).
    const struct {
        int x, y;
        bool found;
        int lineY;
    } lines[] = {
        {160, 190, true, 192},  // between columns 4 and 5
        {144, 200, true, 208},  // on a centre
        {180, 170, true, 172},  // between columns 5 and 6
        {100, 208, false, 0},   // only cells to the right
        {240, 140, false, 0},   // only cells to the left
        {40, 40, false, 0},    {-100000, 200, false, 0},
    };
    for (const auto& c : lines) {
        int lineY = -1;
        EXPECT_EQ(world->SlopeLineAt(c.x, c.y, &lineY), c.found) << c.x << "," << c.y;
        EXPECT_EQ(lineY, c.lineY) << c.x << "," << c.y;
        EXPECT_EQ(world->IsUnderSlope(c.x, c.lineY), c.found);
        EXPECT_EQ(world->IsUnderSlope(c.x, c.lineY + 3), c.found);
        EXPECT_FALSE(world->IsUnderSlope(c.x, c.lineY - 1));
    }
}

}  // namespace
