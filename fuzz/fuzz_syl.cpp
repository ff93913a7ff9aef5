// Fuzz target: the .syl reader, the world's drawing and its collision
// queries on whatever the file holds.
#include <cstdint>
#include <string>
#include <vector>

#include "core/CMemory.h"
#include "core/GamePackFiles.h"
#include "display/SSurfaceDesc.h"
#include "sprites/CDefaultGameLinks.h"
#include "sprites/CGSprManager.h"
#include "sprites/CGWorld.h"
#include "sprites/CGWorld555.h"
#include "tools/lib/art/CSylBuilder.h"
#include "tools/lib/pack/CBytesFileManager.h"

namespace {

// Game links that report both players present: player 1 at x = 300 + 97 * n (300, 397, 494, 591
// for n 0 to 3), player 2 fixed at 900.
class Players : public CDefaultGameLinks {
public:
    void GetPlayers(bool* h1, float* x1, bool* h2, float* x2) override
    {
        *h1 = true;
        *h2 = true;
        *x1 = 300.0f + 97.0f * static_cast<float>(n);
        *x2 = 900.0f;
    }
    int n = 0;
};

struct State {
    State()
    {
        g_Memory.Init();
        g_pPackFile = &pack;
        manager = new CGSprManager;
        // Map names for four indices; only the first two files are given the input.
        links.m_szMapNames[0] = "fuzz.syl";
        links.m_szMapNames[1] = "fuzz1.syl";
        links.m_szMapNames[2] = "fuzz2.syl";
        links.m_szMapNames[3] = "fuzz3.syl";
        // The links are installed before any world is built.
        SetGameLinks(&links);
        canvas.assign(640 * 480, 0);
    }
    CBytesFileManager pack;
    CGSprManager* manager;
    Players links;
    std::vector<uint16_t> canvas;
};

State& S()
{
    static State s;
    return s;
}

// Builds a valid .syl: variant 2 gives 64 by 24 tiles, layer speeds of -1.5, -1.0 and -0.5, and
// layer grids of 5 by 8.
std::vector<uint8_t> Seed(int variant)
{
    CSylBuilder m;
    CRlePicture t(64, 64 - variant * 20);
    t.FillRect(0, 0, 64, t.Height(), 0x07E0);
    t.FrameRect(0, 0, 64, t.Height(), 0xFFFF);
    for (int i = 0; i < 3; ++i) {
        m.layers[i].speed = 0.5f * static_cast<float>(i + 1) - static_cast<float>(variant);
        m.layers[i].tiles = {CSylBuilder::MakeTile(t)};
        m.layers[i].grid.Resize(3 + variant, 2 + 3 * variant, 0);
    }
    m.object.tiles = {CSylBuilder::MakeTile(t), CSylBuilder::MakeTile(CRlePicture(64, 10))};
    m.object.grid.Resize(20, 8, 1);
    m.object.entities = {{3, 100, 400, 1}, {28, 10, 10, 0}};
    m.object.items = {{65, 300, 420}};
    m.object.recordsA = 1;
    m.object.passed = 2;
    m.grid.Resize(40, 15, 0);
    // Row 14 of the 40 by 15 grid gets 1 in every cell and 3 in columns 0, 7, 14, 21, 28 and 35.
    for (int c = 0; c < 40; ++c)
        m.grid.At(c, 14) = 1 | (c % 7 == 0 ? 2 : 0);
    m.foreground.tiles = {CSylBuilder::MakeTile(CRlePicture(64, 64))};
    m.foreground.grid.Resize(10, 8, 0);
    return m.Build();
}

}  // namespace

void TavuFuzzSeeds(std::vector<std::string>& seeds)
{
    for (int v = 0; v < 3; ++v) {
        std::vector<uint8_t> b = Seed(v);
        seeds.emplace_back(b.begin(), b.end());
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    State& s = S();
    std::vector<uint8_t> bytes(data, data + size);
    // The same bytes go into both files, so a load of either map reads the input.
    s.pack.Put("map\\fuzz.syl", bytes);
    s.pack.Put("map\\fuzz1.syl", bytes);
    g_pCanvas = s.canvas.data();
    g_nCanvasPitch = 640 * 2;
    for (int kind = 0; kind < 2; ++kind) {
        // Kind 0 builds the 565 world and kind 1 the 555 world, with the same steps run on each.
        CGWorld* w = kind == 0 ? new CGWorld : new CGWorld555;
        if (w == nullptr)
            break;
        w->Init();
        for (int16_t a = 0; a < 5; ++a)
            w->SpawnArea(a);
        // n is set before each Act so that player 1 stands at a new x every step.
        for (int step = 0; step < 4; ++step) {
            s.links.n = step;
            w->Act();
            w->Draw(0);
        }
        w->ConvertTiles(kind == 0);
        // The probes include negatives, points far past the map, and (639, 479), the last pixel of
        // the canvas.
        static const int pts[][2] = {{0, 0}, {100, 447}, {-31, 10}, {-32, -1}, {5000, 100}, {70, 100000}, {639, 479}};
        for (const auto& p : pts) {
            w->IsOnFloor(p[0], p[1]);
            w->DistToCeiling(p[0], p[1]);
            w->DistToFloor(p[0], p[1]);
            w->DistToWall(p[0], p[1], true);
            w->DistToWall(p[0], p[1], false);
            // The third argument follows the parity of x.
            w->GetSideCell(p[0], p[1], p[0] & 1);
        }
        delete w;
        // The block memory is reset after each world so the next starts empty.
        g_BlockMemory.Reset();
    }
    g_pCanvas = nullptr;
    return 0;
}
