// Sprite blitters and a stage frame.
//   BM_SpriteBlit/<mode>: a 128x128 run-length sprite with ~40% transparent
//   pixels drawn into the 640x480 canvas; items are opaque pixels, and the
//   counter vs_sdl is SDL's own RLE colour-key blit of the same sprite to a
//   16-bit surface, timed in the same run over as many blits, divided by
//   ours (above 1: ours is faster).
//   BM_StageFrame: backdrops, object layer, 100 sprites and the foreground.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "core/CMemory.h"
#include "core/EntityTypeTable.h"
#include "core/GamePackFiles.h"
#include "display/SSurfaceDesc.h"
#include "platform/dialog/Platform.h"
#include "platform/window/ColorKeyBlitter.h"
#include "sprites/CDefaultGameLinks.h"
#include "sprites/CGSprManager.h"
#include "sprites/CGWorld.h"
#include "tools/lib/art/CRlePicture.h"
#include "tools/lib/art/CSprBuilder.h"
#include "tools/lib/art/CSylBuilder.h"
#include "tools/lib/pack/CBytesFileManager.h"
#include "tools/lib/sprites/CSpriteSetMaker.h"
#include "tools/lib/sprites/CStageMapMaker.h"

namespace {

// Built once by E() and shared by both benchmarks: a headless platform, the memory pools, an
// in-memory pack with the test sprite set, a generated unit set and stage map, and a 640x480
// canvas of 16-bit pixels installed as the global draw target.
struct Env {
    Env()
    {
        plat::Platform::Force(plat::Backend::Headless);
        g_Memory.Init();
        g_pPackFile = &pack;
        canvas.assign(640 * 480, 0x4208);
        manager = new CGSprManager;
        manager->ResetSprList();
        // The 128x128 test sprite: an outlined ring of distinct colours, about
        // 60% of it opaque.
        sprite = CRlePicture(128, 128);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                double dx = x - 63.5, dy = y - 63.5;
                double r = std::sqrt(dx * dx + dy * dy);
                // Keeps a disc of radius 63.5 minus the part of an inner disc of radius 28 below
                // row 40; e.g. the centre pixel (64, 64) has r about 0.7 and y 64, so it stays
                // transparent.
                if (r < 63.5 && !(r < 28.0 && y > 40))
                    sprite.Set(x, y, static_cast<uint16_t>(0x0841 + ((x * 97 + y * 31) & 0xF7DE)));
            }
        // The opaque count is read back from the finished picture, so the items figure matches the
        // pixels it actually holds.
        opaque = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                opaque += sprite.Opaque(x, y);
        // Wraps the picture in a sprite file with one animation, "Stand", whose single sequence
        // has one frame drawing image 0 at offset 0.
        CSprBuilder b;
        b.AddImage(sprite, 0, 0);
        CSprBuilder::Seq s;
        s.frames.resize(1);
        s.frames[0].pieces.push_back({0, 0});
        b.anims.push_back({"Stand", {s}});
        pack.Put("Spr\\bench.spr", b.Build());
        pack.Put("Spr\\unit.spr", CSpriteSetMaker::Make(ETT_KNIFE_A, "unit"));
        pack.Put("map\\bench.syl", CStageMapMaker::Make(0, 0, 1));
        // Slot 0 names the generated map and slots 1 to 3 name "none"; BM_StageFrame sets the same
        // names on its own links.
        DefaultGameLinks().m_szMapNames[0] = "bench.syl";
        DefaultGameLinks().m_szMapNames[1] = DefaultGameLinks().m_szMapNames[2] = DefaultGameLinks().m_szMapNames[3] =
            "none";
        // The test sprite is bound to SCENE_SPR_SET and the unit set to ETT_KNIFE_A, through the
        // slot NextSlot() returns and the one after it.
        manager->LoadSpr(manager->Slot(manager->NextSlot()), "Spr\\bench.spr");
        manager->MapSet(SCENE_SPR_SET, manager->NextSlot());
        manager->LoadSpr(manager->Slot(manager->NextSlot() + 1), "Spr\\unit.spr");
        manager->MapSet(ETT_KNIFE_A, manager->NextSlot() + 1);
        g_pCanvas = canvas.data();
        // The pitch is in bytes: 640 pixels of 2 bytes each.
        g_nCanvasPitch = 640 * 2;
    }
    CBytesFileManager pack;
    std::vector<uint16_t> canvas;
    CGSprManager* manager;
    CRlePicture sprite{1, 1};
    long opaque = 0;
};

Env& E()
{
    // A function-local static, so the setup runs on first use and only once per process.
    static Env env;
    return env;
}

double SdlSeconds(long blits)
{
    // A zero result makes BM_SpriteBlit leave out the vs_sdl counter; the same happens when the
    // source or target cannot be set.
    if (!plat::ColorKeyBlitter::Available())
        return 0;
    Env& e = E();
    const uint16_t key = 0xF81F;
    // Flattens the run-length sprite into a plain 128x128 image whose transparent pixels hold the
    // key colour, so both blitters draw the same pixels.
    std::vector<uint16_t> px(128 * 128, key);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            if (e.sprite.Opaque(x, y))
                px[y * 128 + x] = e.sprite.At(x, y);
    std::vector<uint16_t> target(640 * 480, 0x4208);
    plat::ColorKeyBlitter sdl;
    if (!sdl.SetSource(px.data(), 128, 128, 128, key) || !sdl.SetTarget(target.data(), 640, 480, 1280))
        return 0;
    // Keeping this first blit out of the timed loop leaves the one-off encoding out of the
    // measured seconds.
    sdl.Blit(100, 100);  // encodes the runs once
    auto t0 = std::chrono::steady_clock::now();
    // Positions step through the same 64x64 grid of offsets as BM_SpriteBlit, e.g. i = 65 draws at
    // (101, 101); the farthest edge, 100 + 63 + 128 = 291, stays inside the canvas.
    for (long i = 0; i < blits; ++i)
        sdl.Blit(100 + static_cast<int>(i & 63), 100 + static_cast<int>((i >> 6) & 63));
    benchmark::DoNotOptimize(target.data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_SpriteBlit(benchmark::State& state)
{
    Env& e = E();
    const int mode = static_cast<int>(state.range(0));
    const int level = static_cast<int>(state.range(1));
    // The canvas globals are set again on each run, so this benchmark does not depend on what the
    // other one left behind.
    g_pCanvas = e.canvas.data();
    g_nCanvasPitch = 1280;
    CSprAni ani;
    ani.m_nSet = SCENE_SPR_SET;
    ani.SetAction(0, 0, 0);
    e.manager->SetTintColor(0x0000FFFF);
    long n = 0;
    // The loop is also timed with its own clock, so its seconds can be set against SdlSeconds over
    // exactly the same n blits.
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        e.manager->DrawSprite(&ani, static_cast<float>(100 + (n & 63)), static_cast<float>(100 + ((n >> 6) & 63)), mode,
                              level, 12, 0, true);
        ++n;
    }
    double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(e.canvas.data());
    // Items are opaque pixels written: n blits times the sprite's opaque count.
    state.SetItemsProcessed(static_cast<int64_t>(n) * e.opaque);
    double sdl = SdlSeconds(n);
    // Above 1 means the SDL loop took longer than ours.
    if (sdl > 0 && ours > 0)
        state.counters["vs_sdl"] = sdl / ours;
}
BENCHMARK(BM_SpriteBlit)
    ->ArgNames({"mode", "level"})
    ->Args({SPR_DRAW_NORMAL, 0})
    ->Args({SPR_DRAW_NORMAL, 16})
    ->Args({SPR_DRAW_TINT, 12})
    ->Args({SPR_DRAW_GLOW, 0})
    ->Args({SPR_DRAW_DISTORT, 0});

class BenchLinks : public CDefaultGameLinks {
public:
    // Reports player 1 present at x 1320 and player 2 absent; the fourth output is left untouched.
    void GetPlayers(bool* h1, float* x1, bool* h2, float*) override
    {
        *h1 = true;
        *h2 = false;
        *x1 = 1320.0f;
    }
    void DrawEntities() override
    {
        for (CSprAni& a : anis) {
            // Each record's position comes from the two fields BM_StageFrame fills: m_fMotionPos
            // as x and m_fStep as y.
            g_pSprManager->DrawSprite(&a, a.m_fMotionPos, a.m_fStep + 0.0f, 0, 0, 0, 0, false);
        }
    }
    std::vector<CSprAni> anis;
};

void BM_StageFrame(benchmark::State& state)
{
    Env& e = E();
    static BenchLinks links;
    links.m_szMapNames[0] = "bench.syl";
    links.m_szMapNames[1] = links.m_szMapNames[2] = links.m_szMapNames[3] = "none";
    SetGameLinks(&links);
    // Resetting the block arena here and again at the end gives each run an empty block arena.
    g_BlockMemory.Reset();
    CGWorld* world = new CGWorld;
    world->Init();
    world->SpawnArea(1);
    world->Act();
    // The 100 records use set 3, cycle through action ids 1 to 22 and alternate their flip.
    links.anis.assign(100, CSprAni());
    for (int i = 0; i < 100; ++i) {
        CSprAni& a = links.anis[i];
        a.m_nSet = 3;
        a.SetActionById(static_cast<uint16_t>(1 + i % 22), 0, 0);
        a.m_bFlip = static_cast<uint8_t>(i & 1);
        // The draw position is kept in two unused float fields of the record.
        a.m_fMotionPos = static_cast<float>(g_rcCamera.left - 40 + (i * 53) % 720);
        a.m_fStep = static_cast<float>(300 + (i * 37) % 180);
    }
    g_pCanvas = e.canvas.data();
    g_nCanvasPitch = 1280;
    world->Draw(0);  // fills the image cache
    for (auto _ : state) {
        world->Draw(0);
        benchmark::DoNotOptimize(e.canvas.data());
    }
    delete world;
    // The links object is static and outlives the run, so it is detached before the next
    // benchmark.
    SetGameLinks(nullptr);
    g_BlockMemory.Reset();
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
