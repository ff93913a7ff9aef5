// Fuzz target: the .spr reader, the image cache's check and every blitter.
#include <cstdint>
#include <string>
#include <vector>

#include "core/CMemory.h"
#include "core/GamePackFiles.h"
#include "display/SSurfaceDesc.h"
#include "sprites/CDefaultGameLinks.h"
#include "sprites/CGSprManager.h"
#include "sprites/CGSprManager555.h"
#include "tools/lib/art/CSprBuilder.h"
#include "tools/lib/pack/CBytesFileManager.h"

namespace {

// Fixture shared by every input: memory is initialised and the pack installed as g_pPackFile
// before either manager is built, and the canvas is one 640 by 480 screen of 16-bit pixels filled
// with a single fixed value.
struct State {
    State()
    {
        g_Memory.Init();
        g_pPackFile = &pack;
        // One manager per pixel format, both used through the base pointer; they live for the
        // whole process.
        m565 = new CGSprManager;
        m555 = new CGSprManager555;
        canvas.assign(640 * 480, 0x4208);
    }
    CBytesFileManager pack;
    CGSprManager* m565;
    CGSprManager* m555;
    std::vector<uint16_t> canvas;
};

// The function-local static builds the fixture on the first input and reuses it for every later
// one.
State& S()
{
    static State s;
    return s;
}

// Builds a valid .spr whose sizes grow with the variant: variant 2 gives a 34 by 18 picture with
// its hot spot at (17, 18), delay 2, step 2.0 and four frames, each with one body box, one attack
// box, one point and one piece of image 0 moved by f * 8.
std::vector<uint8_t> Seed(int variant)
{
    CSprBuilder b;
    CRlePicture p(20 + variant * 7, 12 + variant * 3);
    p.FillEllipse(p.Width() / 2, p.Height() / 2, p.Width() / 2 - 1, p.Height() / 2 - 1, 0xF800);
    p.Outline(0xFFFF);
    b.AddImage(p, static_cast<int16_t>(p.Width() / 2), static_cast<int16_t>(p.Height()));
    CSprBuilder::Seq seq;
    seq.delay = static_cast<int16_t>(variant);
    seq.step = 1.0f + 0.5f * variant;
    for (int f = 0; f < 2 + variant; ++f) {
        CSprBuilder::Frame fr;
        fr.x = static_cast<int16_t>(f);
        fr.body.push_back({-5, 5, 0, -20});
        fr.attack.push_back({0, 9, -2, -10});
        fr.points.push_back({3, -7});
        fr.pieces.push_back({0, static_cast<uint8_t>(f * 8)});
        seq.frames.push_back(fr);
    }
    // "Stand" holds two copies of the sequence and "Attack-N1" one, so the reader sees animations
    // with different sequence counts.
    b.anims.push_back({"Stand", {seq, seq}});
    b.anims.push_back({"Attack-N1", {seq}});
    return b.Build();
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
    // The input becomes the file, and the cache is cleared so that no picture decoded from an
    // earlier input is reused.
    s.pack.Put("Spr\\fuzz.spr", std::vector<uint8_t>(data, data + size));
    g_CacheMemory.Clear();
    g_pCanvas = s.canvas.data();
    // The pitch is in bytes: 640 pixels of 2 bytes.
    g_nCanvasPitch = 640 * 2;
    int drawn = 0;
    for (CGSprManager* m : {s.m565, s.m555}) {
        // The links' pixel format is set to match the manager that draws next.
        DefaultGameLinks().m_b565 = m == s.m565;
        m->LoadSceneSet("Spr\\fuzz.spr");
        SSprSet* set = m->SetOf(SCENE_SPR_SET);
        // A refused file leaves set null and skips drawing. drawn is shared by both managers, so
        // with 60 animations the 565 pass spends all 300 draws on the first 50 and the 555 pass
        // draws nothing.
        for (uint32_t a = 0; set != nullptr && a < set->nAnims && drawn < 300; ++a) {
            CSprAni ani;
            ani.m_nSet = SCENE_SPR_SET;
            ani.SetAction(static_cast<uint16_t>(a), 0, 0);
            for (int step = 0; step < 6 && drawn < 300; ++step, ++drawn) {
                ani.m_bFlip = static_cast<uint8_t>(step & 1);
                // Positions reach past every edge and include fractions, so clipping is run on all
                // four sides.
                static const float xs[] = {320.0f, -5.5f, 637.0f, 100.25f, 5.0f, 630.0f};
                static const float ys[] = {240.0f, 478.0f, -3.0f, 10.0f, 476.5f, 2.0f};
                // Over steps 0 to 5 the next two arguments take step % 5 as 0, 1, 2, 3, 4, 0 and
                // (step * 7) % 33 as 0, 7, 14, 21, 28, 2.
                m->DrawSprite(&ani, xs[step], ys[step], step % 5, (step * 7) % 33, 11, 0, true);
                SSprBox* boxes = nullptr;
                SSprPoint* pts = nullptr;
                // The queries' results are not read; they only have to stay within the loaded
                // data.
                GetBodyBoxes(&ani, &boxes);
                GetAttackBoxes(&ani, &boxes);
                GetAnchorPoints(&ani, &pts);
                ani.Advance();
                ani.GetMotion();
                m->GetNextFrameMotion(&ani);
            }
            ani.SetActionById(static_cast<uint16_t>(a), 1, 1);
        }
        // Each manager releases its sets and the scene memory is reset, so the next manager loads
        // into empty memory.
        m->ReleaseSceneSets();
        g_SceneMemory.Reset();
    }
    g_pCanvas = nullptr;
    return 0;
}
