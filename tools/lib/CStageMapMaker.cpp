#include "tools/lib/CStageMapMaker.h"

#include <cstdio>

#include "sprites/MapTypes.h"
#include "tools/lib/CRlePicture.h"
#include "tools/lib/CSylBuilder.h"

namespace {

constexpr int kCols = 63;       // 4032 pixels: the main stretch and three areas
constexpr int kRows = 8;
constexpr int kGridCols = 126;  // 32-pixel collision cells
constexpr int kGridRows = 15;
constexpr int kBandTop = 9;     // first walkable collision row (y 288)

using P = CRlePicture;

CSylBuilder::Tile GridTile(uint16_t fill, uint16_t line, int rows = 64, const std::string& label = "")
{
    P p(64, rows);
    p.FillRect(0, 0, 64, rows, fill);
    for (int i = 0; i < 64; i += 16) {
        for (int y = 0; y < rows; ++y)
            p.Set(i, y, line);
    }
    for (int y = 0; y < rows; y += 16)
        for (int x = 0; x < 64; ++x)
            p.Set(x, y, line);
    if (!label.empty())
        p.Text(3, 4, label, 0xFFFF);
    return CSylBuilder::MakeTile(p);
}

CSylBuilder::Tile EmptyTile() { return CSylBuilder::MakeTile(P(64, 64)); }

uint16_t StageTint(int stage)
{
    static const uint16_t t[] = {P::Rgb(90, 120, 200), P::Rgb(200, 120, 70), P::Rgb(90, 170, 90), P::Rgb(150, 90, 170),
                                 P::Rgb(170, 160, 80), P::Rgb(80, 160, 170), P::Rgb(190, 90, 100)};
    return t[stage % 7];
}

// Enemy types of a stage's waves: common units, then a middle unit and a
// boss in the last area of some stages.
uint32_t CommonType(int stage, int k) { return 3 + static_cast<uint32_t>((stage * 2 + k) % 15); }

}  // namespace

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
    const uint16_t tint = StageTint(stage);
    const std::string tag = "S" + std::to_string(stage + 1);
    if (area == 0) {
        // Layer 1: sky, drifting slowly, two shades of gridded tiles.
        m.layers[0].speed = 0.5f;
        m.layers[0].tiles = {GridTile(P::Rgb(120, 170, 230), P::Rgb(150, 190, 240)),
                             GridTile(P::Rgb(100, 150, 220), P::Rgb(150, 190, 240), 64, "SKY")};
        m.layers[0].grid.Resize(12, 8, 0);
        for (int c = 0; c < 12; c += 3)
            m.layers[0].grid.At(c, 1) = 1;
        // Layer 2: a still skyline with transparent sky above it.
        m.layers[1].speed = 0.0f;
        m.layers[1].tiles = {EmptyTile(), GridTile(P::Shade(tint, 5, 10), P::Shade(tint, 3, 10)),
                             GridTile(P::Shade(tint, 4, 10), P::Shade(tint, 3, 10), 64, "FAR")};
        m.layers[1].grid.Resize(10, 8, 0);
        for (int c = 0; c < 10; ++c)
            for (int r = 2 + c % 3; r < 5; ++r)
                m.layers[1].grid.At(c, r) = (c + r) % 4 == 0 ? 2 : 1;
        // Layer 3 left empty: no tiles, a grid of 0 x 0.
        // Object layer: building fronts over rows 0..3, the street below.
        m.object.speed = 1.0f;
        m.object.tiles = {EmptyTile(), GridTile(tint, P::Shade(tint, 7, 10)),
                          GridTile(P::Rgb(110, 110, 110), P::Rgb(70, 70, 70)),
                          GridTile(P::Rgb(130, 130, 120), P::Rgb(80, 80, 80), 32)};
        for (int a = 0; a < 4; ++a)
            m.object.tiles.push_back(GridTile(P::Rgb(200, 40, 40), 0xFFFF, 64, tag + " A" + std::to_string(a)));
        m.object.grid.Resize(kCols, kRows, 2);
        for (int c = 0; c < kCols; ++c) {
            for (int r = 0; r < 4; ++r)
                m.object.grid.At(c, r) = 1;
            m.object.grid.At(c, 4) = 3;  // a half-height kerb
        }
        for (int a = 0; a < 4; ++a)
            m.object.grid.At(a * 1000 / 64 + 1, 2) = 4 + static_cast<uint32_t>(a);
        // Collision: the building fronts are floor cells (units standing in
        // them are moved down onto the street), walls close both ends and
        // stand as crates in the street, slopes mark the kerb's corners.
        m.grid.Resize(kGridCols, kGridRows, 0);
        for (int c = 0; c < kGridCols; ++c)
            for (int r = 0; r < kBandTop; ++r)
                m.grid.At(c, r) = MAP_FLOOR;
        for (int r = 0; r < kGridRows; ++r) {
            m.grid.At(0, r) |= MAP_WALL;
            m.grid.At(kGridCols - 1, r) |= MAP_WALL;
        }
        for (int a = 0; a < 4; ++a) {
            int c = a * 1000 / 32 + 20 + stage % 5;
            m.grid.At(c, 12) = MAP_WALL;
            m.grid.At(c, kBandTop - 1) |= MAP_SLOPE;
        }
        // Foreground: lamp posts at both sides of the screen.
        P post(64, 64);
        post.FillRect(28, 0, 8, 64, P::Rgb(60, 60, 70));
        post.Outline(0);
        m.foreground.tiles = {EmptyTile(), CSylBuilder::MakeTile(post)};
        m.foreground.grid.Resize(10, 8, 0);
        for (int r = 4; r < 8; ++r)
            m.foreground.grid.At(0, r) = m.foreground.grid.At(9, r) = 1;
        // The main stretch: props, townspeople and a first few enemies.
        m.object.entities = {{29 + static_cast<uint32_t>(stage % 5), 420, 360, 0},
                             {34 + static_cast<uint32_t>(stage % 25), 700, 330, 0},
                             {CommonType(stage, 0), 600, 400, 0},
                             {CommonType(stage, 1), 850, 440, 1}};
        m.object.items = {{65, 300, 420}};
    } else {
        // An area map keeps only its object layer (one tile, so its lists
        // are read) and its wave: x relative to the area's start.
        m.object.tiles = {EmptyTile()};
        int n = 2 + difficulty + area;
        for (int k = 0; k < n; ++k)
            m.object.entities.push_back({CommonType(stage, k + area), 150 + 700 * k / n, 320 + 30 * (k % 5),
                                         static_cast<uint8_t>(k % 3 == 2)});
        if (area == 3) {
            uint32_t big = stage % 3 == 2 ? 22 + static_cast<uint32_t>(stage / 3 % 6) : 18 + static_cast<uint32_t>(stage % 4);
            m.object.entities.push_back({big, 800, 400, 0});
        }
        m.object.items = {{65, 500, 430}};
    }
    return m.Build();
}
