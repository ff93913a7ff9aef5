// Fuzz target: the game's own load of every resident sprite set, with one
// file of the list replaced by the input, then every set drawn in every draw
// mode (tint colour from the input) on both pixel formats.
//   input: [row selector] [tint b, g, r] [file bytes...]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/CMemory.h"
#include "core/GamePackFiles.h"
#include "display/SSurfaceDesc.h"
#include "platform/dialog/MessageBox.h"
#include "sprites/CDefaultGameLinks.h"
#include "sprites/CGSprManager.h"
#include "sprites/CGSprManager555.h"
#include "sprites/SprFileList.h"
#include "tools/lib/art/CSprBuilder.h"
#include "tools/lib/pack/CBytesFileManager.h"

namespace {

// Builds a small valid set: variant 2 gives a 26 by 30 picture of two ellipses, two frames whose
// pieces are moved by 0 and 12, "Stand" with one sequence and "Attack-N1" with two.
std::vector<uint8_t> SmallSet(int variant)
{
    CSprBuilder b;
    CRlePicture p(16 + variant * 5, 24 + variant * 3);
    p.FillEllipse(p.Width() / 2, p.Height() / 3, p.Width() / 3, p.Height() / 4, 0xFBE0);
    p.FillEllipse(p.Width() / 2, p.Height() * 2 / 3, p.Width() / 2 - 1, p.Height() / 3 - 1, 0x001F);
    p.Outline(0x0000);
    b.AddImage(p, static_cast<int16_t>(p.Width() / 2), static_cast<int16_t>(p.Height()));
    CSprBuilder::Seq seq;
    seq.delay = 1;
    seq.step = 1.0f;
    for (int f = 0; f < 2; ++f) {
        CSprBuilder::Frame fr;
        fr.body.push_back({-6, 6, 0, -24});
        fr.attack.push_back({0, 10, -4, -12});
        fr.points.push_back({2, -20});
        fr.pieces.push_back({0, static_cast<uint8_t>(f * 12)});
        seq.frames.push_back(fr);
    }
    b.anims.push_back({"Stand", {seq}});
    b.anims.push_back({"Attack-N1", {seq, seq}});
    return b.Build();
}

// Lists the pack path of each row of SPR_FILE_LIST up to the row with id 0, skipping the
// MAX_SPR_SET row and rows not marked for loading; a row without a folder gives "Spr\" followed by
// its name.
std::vector<std::string> ResidentPaths()
{
    CGSprManager probe;  // fills the rows' folders
    probe.ResetSprList();
    std::vector<std::string> paths;
    for (const SSprFileRow* row = SPR_FILE_LIST; row->id != 0; ++row)
        if (row->id != MAX_SPR_SET && row->load)
            paths.push_back(std::string("Spr\\") + (row->folder != nullptr ? row->folder : "") + row->name);
    return paths;
}

// Paths are taken before any manager exists, and every one gets a good set (variant i % 3), so a
// full Init finds each resident file.
struct State {
    State()
    {
        g_Memory.Init();
        g_pPackFile = &pack;
        paths = ResidentPaths();
        for (size_t i = 0; i < paths.size(); ++i)
            pack.Put(paths[i], SmallSet(static_cast<int>(i % 3)));
        m565 = new CGSprManager;
        m555 = new CGSprManager555;
        canvas.assign(640 * 480, 0x4208);
    }
    CBytesFileManager pack;
    std::vector<std::string> paths;
    CGSprManager* m565;
    CGSprManager* m555;
    std::vector<uint16_t> canvas;
};

State& S()
{
    static State s;
    return s;
}

// Releases slots 1 to MAX_SPR_SET - 1; slot 0 is left alone.
void ReleaseAll(CGSprManager* m)
{
    for (uint32_t slot = 1; slot < MAX_SPR_SET; ++slot)
        m->ReleaseSlot(m->Slot(slot));
}

}  // namespace

// Each seed is a row selector of 0, 17 or 34, the tint bytes 40 80 C0, then a small set.
void TavuFuzzSeeds(std::vector<std::string>& seeds)
{
    for (int v = 0; v < 3; ++v) {
        std::vector<uint8_t> b = SmallSet(v);
        std::string s;
        s.push_back(static_cast<char>(v * 17));
        s += "\x40\x80\xC0";
        s.append(b.begin(), b.end());
        seeds.push_back(s);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Shorter inputs hold no complete header.
    if (size < 4)
        return 0;
    State& s = S();
    // The selector is taken modulo the path count: with 40 paths, 45 picks row 5.
    const std::string& victim = s.paths[data[0] % s.paths.size()];
    s.pack.Put(victim, std::vector<uint8_t>(data + 4, data + size));
    // The tint is packed with b in the low byte: the seed bytes 40 80 C0 give 0xC08040.
    const uint32_t bgr = data[1] | (data[2] << 8) | (data[3] << 16);
    g_pCanvas = s.canvas.data();
    g_nCanvasPitch = 640 * 2;
    if (std::getenv("FUZZ_DEBUG"))
        std::fprintf(stderr, "%zu resident paths\n", s.paths.size());
    for (CGSprManager* m : {s.m565, s.m555}) {
        DefaultGameLinks().m_b565 = m == s.m565;
        // The cache is cleared and the sprite memory reset before each Init, so the second
        // manager's load starts as empty as the first's.
        g_CacheMemory.Clear();
        g_SprMemory.Reset();
        m->Init();
        m->SetTintColor(bgr);
        // Slots run from 1 up to NextSlot, capped at MAX_SPR_SET; a slot left null by a refused
        // file is skipped.
        for (uint32_t slot = 1; slot < m->NextSlot() && slot < MAX_SPR_SET; ++slot) {
            SSprSet* set = m->Slot(slot);
            if (set == nullptr)
                continue;
            // The slot is mapped as the scene set so that an animation bound to SCENE_SPR_SET
            // draws from it.
            m->MapSet(SCENE_SPR_SET, slot);
            CSprAni ani;
            ani.m_nSet = SCENE_SPR_SET;
            // At most four animations; each is drawn in the five modes, with the flip following
            // the mode's low bit.
            for (uint32_t a = 0; a < set->nAnims && a < 4; ++a) {
                ani.SetAction(static_cast<uint16_t>(a), 0, 0);
                for (int mode = 0; mode < 5; ++mode) {
                    ani.m_bFlip = static_cast<uint8_t>(mode & 1);
                    // Modes spread along x at 40, 160, 280, 400 and 520, with (mode * 9) % 33
                    // giving 0, 9, 18, 27 and 3.
                    m->DrawSprite(&ani, 40.0f + 120.0f * mode, 200.0f + a, mode, (mode * 9) % 33, 7, 0, true);
                    // A second draw on the bottom edge alternates x between -3 and 637 to clip on
                    // both sides.
                    m->DrawSprite(&ani, -3.0f + 640.0f * (mode & 1), 478.0f, mode, 16, 3, 0, true);
                    ani.Advance();
                }
            }
        }
        ReleaseAll(m);
    }
    // The chosen file is given a good set again, so the next input meets only its own damaged
    // file.
    s.pack.Put(victim, SmallSet(0));
    g_pCanvas = nullptr;
    // A damaged set gives its box at every Init: keep no record of them.
    plat::MessageBoxService::ClearRecord();
    return 0;
}
