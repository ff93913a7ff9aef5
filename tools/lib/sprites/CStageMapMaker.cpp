#include "tools/lib/sprites/CStageMapMaker.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include "entities/EntityTypes.h"
#include "sprites/MapTypes.h"
#include "tools/lib/art/CRlePicture.h"
#include "tools/lib/art/CStreetPainter.h"
#include "tools/lib/art/CSylBuilder.h"

namespace {

constexpr int kCols = 63;  // 4032 pixels: the main stretch and three areas
constexpr int kBackCols = 20;

using P = CRlePicture;

// Cuts a picture into 64x64 tiles; equal tiles are stored once.
void Cut(const P& pic, CSylBuilder::Layer& layer)
{
    const int cols = pic.Width() / 64, rows = pic.Height() / 64;
    layer.grid.Resize(cols, rows, 0);
    std::map<std::string, uint32_t> seen;
    layer.tiles.clear();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            P cell(64, 64);
            cell.Paste(pic, -c * 64, -r * 64);
            CSylBuilder::Tile t = CSylBuilder::MakeTile(cell);
            const std::string key(t.data.begin(), t.data.end());
            auto it = seen.find(key);
            if (it == seen.end()) {
                it = seen.emplace(key, static_cast<uint32_t>(layer.tiles.size())).first;
                layer.tiles.push_back(t);
            }
            layer.grid.At(c, r) = it->second;
        }
}

// The painted layers of a stage, made once and shared by its difficulties.
struct SLayers {
    CSylBuilder::Layer sky, clouds, skyline, street;
};

const SLayers& LayersOf(int stage)
{
    static std::map<int, std::unique_ptr<SLayers>> cache;
    auto it = cache.find(stage);
    if (it != cache.end())
        return *it->second;
    auto l = std::make_unique<SLayers>();
    const SStreetTheme t = CStreetPainter::ThemeOf(CStageMapMaker::ChapterOf(stage));
    const uint32_t seed = static_cast<uint32_t>(stage) * 7919u + 17u;
    Cut(CStreetPainter::Sky(t, kBackCols * 64, seed), l->sky);
    Cut(CStreetPainter::Clouds(t, kBackCols * 64, seed), l->clouds);
    Cut(CStreetPainter::Skyline(t, kBackCols * 64, seed), l->skyline);
    Cut(CStreetPainter::Street(t, kCols * 64, seed), l->street);
    l->sky.speed = 0.5f;
    l->clouds.speed = 1.0f;
    l->skyline.speed = 0.0f;
    l->street.speed = 1.0f;
    return *cache.emplace(stage, std::move(l)).first->second;
}

// Common thugs of each wave stage.
// clang-format off
const uint32_t kCommons[13][4] = {
    {ETT_KNIFE_A, ETT_SCAMP_A, ETT_KNIFE_A, ETT_SCAMP_A},
    {ETT_KNIFE_A, ETT_KNIFE_B, ETT_SCAMP_A, ETT_BALK_A},
    {ETT_BALK_A,  ETT_JUDO_A,  ETT_SCAMP_B, ETT_KNIFE_A},
    {ETT_KNIFE_B, ETT_BALK_B,  ETT_JUDO_B,  ETT_SCAMP_B},
    {ETT_JAPAN_A, ETT_SCAMP_B, ETT_KNIFE_C, ETT_JUDO_A},
    {ETT_BALK_C,  ETT_JUDO_C,  ETT_JAPAN_B, ETT_SCAMP_A},
    {ETT_JAPAN_C, ETT_SCAMP_C, ETT_KNIFE_C, ETT_JAPAN_A},
    {ETT_BALK_A,  ETT_JUDO_A,  ETT_JAPAN_A, ETT_SCAMP_B},
    {ETT_BALK_B,  ETT_JUDO_B,  ETT_JAPAN_B, ETT_SCAMP_B},
    {ETT_BALK_C,  ETT_JUDO_C,  ETT_JAPAN_C, ETT_SCAMP_C},
    {ETT_KNIFE_C, ETT_JUDO_A,  ETT_JAPAN_B, ETT_SCAMP_C},
    {ETT_KNIFE_B, ETT_BALK_C,  ETT_JAPAN_A, ETT_SCAMP_B},
    {ETT_KNIFE_C, ETT_JUDO_C,  ETT_JAPAN_C, ETT_SCAMP_C},
};
// clang-format on

uint32_t Common(int stage, int k) { return kCommons[stage % 13][k % 4]; }

constexpr uint32_t kProps = ETT_LAST_PROP - ETT_FIRST_PROP + 1;
constexpr uint32_t kTownspeople = ETT_LAST_TOWNSPERSON - ETT_FIRST_TOWNSPERSON + 1;
constexpr uint32_t kMiddles = ETT_GANGSTER - ETT_PIPE + 1;

// The middle enemy of a stage's last areas.
uint32_t Middle(int stage) { return ETT_PIPE + static_cast<uint32_t>(stage / 2) % kMiddles; }

// A prop stops a fighter whose floor line is up to 34 lines above its
// bottom: one standing here stops only those on the street's back lines,
// above the bosses' (from 330 down).
constexpr int BACK_PROP_Y = 328;

uint32_t Hash(uint32_t a) { return a * 2654435761u >> 7; }

// A thug's depth: 310 to 459, those off the ground on its nearest line.
int Lane(int k)
{
    return std::clamp(310 + static_cast<int>(Hash(static_cast<uint32_t>(k) + 3) % 150), CStageMapMaker::WALK_TOP,
                      CStageMapMaker::WALK_BOTTOM);
}

void MainSpawns(CSylBuilder::ObjectLayer& o, int stage, int difficulty)
{
    if (stage == 22)
        return;  // the final duel brings its own fighters
    const uint32_t s = static_cast<uint32_t>(stage);
    // Props to smash and people about their business, every two of them
    // far enough apart (200 px and more) that a fighter fits between them:
    // in a narrower gap the blocks of both sides hold him for good.  They
    // stand at the back of the street, where no boss walks.
    o.entities.push_back({ETT_FIRST_PROP + s % kProps, 430, BACK_PROP_Y, 0});
    o.entities.push_back({ETT_FIRST_PROP + (s + 2) % kProps, 760, BACK_PROP_Y, 0});
    o.entities.push_back({ETT_FIRST_TOWNSPERSON + s * 2 % kTownspeople, 230, 324, 0});
    o.entities.push_back({ETT_FIRST_TOWNSPERSON + (s * 2 + 7) % kTownspeople, 990, 322, 0});
    o.items.push_back({ETT_ITEM, 300, 400});
    if (stage >= 19) {
        // Two bosses meet the heroes at once.
        const uint32_t first = ETT_FIRST_BOSS + 2 * (s - 19);
        o.entities.push_back({first, 700, 400, 0});
        o.entities.push_back({first + 1, 900, 340, 0});
        return;
    }
    const int n = 2 + (difficulty > 1);
    for (int k = 0; k < n; ++k)
        o.entities.push_back({Common(stage, k), 600 + 130 * k, Lane(stage * 5 + k), 0});
}

void AreaSpawns(CSylBuilder::ObjectLayer& o, int stage, int area, int difficulty)
{
    const int n = 2 + difficulty + area;
    for (int k = 0; k < n; ++k) {
        // Some wait hidden until the camera comes near.
        const uint8_t ambush = k % 3 == 2 ? 1 : 0;
        o.entities.push_back({Common(stage, k + area), 150 + 750 * k / n, Lane(stage * 31 + area * 7 + k), ambush});
    }
    const uint32_t boss = CStageMapMaker::BossOf(stage);
    // The boss's street keeps its prop by the back wall: a boss walks
    // straight at its goal, and a prop in the street's middle stopped it on
    // its way to the heroes again and again.
    const int propY = area == 3 && boss != 0 ? BACK_PROP_Y : 300 + 20 * area;
    o.entities.push_back({ETT_FIRST_PROP + static_cast<uint32_t>(stage + area) % kProps, 450, propY, 0});
    if (area == 3)
        o.entities.push_back({boss != 0 ? boss : Middle(stage), 820, 390, 0});
    else if (area == 2 && boss != 0)
        o.entities.push_back({Middle(stage), 700, 360, 0});
    o.items.push_back({ETT_ITEM, 520, 405});
}

}  // namespace

uint32_t CStageMapMaker::BossOf(int stage)
{
    switch (stage) {
    case 1:
        return ETT_PELVADRUN;
    case 3:
        return ETT_ORDAVENK;
    case 5:
        return ETT_DRAVIK;
    case 7:
        return ETT_TESSALO;
    case 9:
        return ETT_TOSKAREL;
    case 11:
        return ETT_KORRIN;
    case 12:
        return ETT_QUEN;
    default:
        return 0;
    }
}

int CStageMapMaker::ChapterOf(int stage)
{
    if (stage >= 22)
        return 8;
    if (stage >= 19)
        return 7;
    return stage / 2;
}

std::vector<CStageMapMaker::SName> CStageMapMaker::AllNames()
{
    std::vector<SName> out;
    static const char* const kDiff[] = {"Easy-One%d-%d.syl", "Norrmal-One%d-%d.syl", "Hard-One%d-%d.syl"};
    char name[64];
    for (int s = 0; s < 12; ++s)
        for (int d = 0; d < 3; ++d)
            for (int a = 0; a < 4; ++a) {
                std::snprintf(name, sizeof name, kDiff[d], s + 1, a + 1);
                out.push_back({name, s, a, d});
            }
    for (int a = 0; a < 4; ++a) {
        std::snprintf(name, sizeof name, "%d-%d.syl", 13, a + 1);
        out.push_back({name, 12, a, 1});
    }
    for (int s = 19; s <= 22; ++s) {
        std::snprintf(name, sizeof name, "%d.syl", s + 1);
        out.push_back({name, s, 0, 1});
    }
    return out;
}

std::vector<uint8_t> CStageMapMaker::Make(int stage, int area, int difficulty)
{
    CSylBuilder m;
    if (area == 0) {
        const SLayers& l = LayersOf(stage);
        m.layers[0] = l.sky;
        m.layers[1] = l.clouds;
        m.layers[2] = l.skyline;
        static_cast<CSylBuilder::Layer&>(m.object) = l.street;
        // Collision: one row of floor cells just above the walkable band.  A
        // fighter whose floor line enters it (with nothing above it) is put
        // back down a pixel a step, which holds anyone who walks up no faster
        // than that at the band's top edge.  Walls close both ends.
        m.grid.Resize(GRID_COLS, GRID_ROWS, 0);
        for (int c = 0; c < GRID_COLS; ++c)
            m.grid.At(c, WALK_TOP / 32 - 1) = MAP_FLOOR;
        for (int r = 0; r < GRID_ROWS; ++r) {
            m.grid.At(0, r) |= MAP_WALL;
            m.grid.At(GRID_COLS - 1, r) |= MAP_WALL;
        }
        // No foreground tiles: nothing hides the fighters.
        m.foreground.grid.Resize(10, 8, 0);
        MainSpawns(m.object, stage, difficulty);
    } else {
        // An area map keeps only its object layer (one tile, so its lists
        // are read) and its wave: x relative to the area's start.
        m.object.tiles = {CSylBuilder::MakeTile(P(64, 64))};
        AreaSpawns(m.object, stage, area, difficulty);
    }
    return m.Build();
}
