// The generated pictures of the stage events and the select scenes: the
// numbering the scenes rely on, the story against the frames the stage
// scripts show, and pages that can be told apart on screen.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "ShellFixture.h"
#include "StageEventFile.h"
#include "display/SSurfaceDesc.h"
#include "game/GamePacks.h"
#include "game/SStageScript.h"
#include "game/SceneSprites.h"
#include "sprites/CGSprManager.h"
#include "sprites/SprTypes.h"
#include "tools/lib/art/CEventStory.h"
#include "tools/lib/pack/CBytesFileManager.h"
#include "tools/lib/sprites/CEventSprites.h"
#include "tools/lib/sprites/CSelectSprites.h"

namespace {

class ScenePictures : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Save the global pack so TearDown can restore it. Until then, every pack read in the test
        // goes to `pack`.
        savedPack = g_pPackFile;
        g_pPackFile = &pack;
        // The assertion only checks that the allocation succeeded. The next line and the helpers
        // reach the manager through g_pSprManager.
        ASSERT_NE(new CGSprManager, nullptr);
        g_pSprManager->ResetSprList();
    }
    void TearDown() override
    {
        // Clear the canvas pointer before the shell tears down, so it never outlives the fixture's
        // vector.
        g_pCanvas = nullptr;
        ShellTest::TearDown();
        g_pPackFile = savedPack;
    }
    void Load(const char* path, const std::vector<uint8_t>& bytes)
    {
        pack.Put(path, bytes);
        // Releasing the scene sets first makes a second Load replace the loaded set rather than
        // add to it. The select test relies on this when it switches from Select.spr to
        // savemenu.spr.
        g_pSprManager->ReleaseSceneSets();
        scene::LoadSet(path);
        ASSERT_NE(g_pSprManager->SlotOf(SCENE_SPR_SET), 0u);
    }
    uint16_t Seqs(uint16_t anim)
    {
        CSprAni a;
        scene::SetUp(a, anim);
        // Returns 0 for an animation past the set's count instead of asking for its sequences. For
        // example, in a set of 20 animations, anim 19 is counted and anim 20 gives 0.
        return g_pSprManager->GetAnimCount(&a) > anim ? g_pSprManager->GetSeqCount(&a) : 0;
    }
    uint16_t Frames(uint16_t anim, uint16_t seq)
    {
        CSprAni a;
        scene::SetUp(a, anim, seq);
        return g_pSprManager->GetFrameCount(&a);
    }
    // The canvas after drawing one picture on black.
    const std::vector<uint16_t>& Shot(uint16_t anim, uint16_t seq, float x, float y)
    {
        // 640x480 16-bit pixels, all zero, so an untouched pixel is black. The pitch is in bytes:
        // 640 × 2 = 1280.
        canvas.assign(640 * 480, 0);
        g_pCanvas = canvas.data();
        g_nCanvasPitch = 1280;
        scene::DrawPicture(anim, seq, x, y);
        // Cleared right after drawing, so later draws cannot write into the vector.
        g_pCanvas = nullptr;
        return canvas;
    }
    std::vector<uint16_t> Crop(int x0, int y0, int x1, int y1) const
    {
        std::vector<uint16_t> v;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                v.push_back(canvas[y * 640 + x]);
        return v;
    }

    CBytesFileManager pack;
    IFileManager* savedPack = nullptr;
    std::vector<uint16_t> canvas;
};

TEST_F(ScenePictures, EventPicturesHaveTheSequencesTheScriptsShow)
{
    Load("SPR\\Event\\Iif-2.spr", EventFile());
    // The map sorts its keys, so listing anim 14 out of order changes nothing.
    const std::map<uint16_t, uint16_t> seqs = {{0, 1},  {1, 1},   {14, 10}, {2, 7},  {3, 8},  {4, 9},  {5, 9},
                                               {6, 9},  {7, 8},   {8, 8},   {9, 9},  {10, 8}, {11, 9}, {12, 9},
                                               {13, 9}, {15, 10}, {16, 3},  {17, 3}, {18, 3}, {19, 6}};
    for (const auto& [anim, n] : seqs)
        EXPECT_EQ(Seqs(anim), n) << "animation " << anim;
    // The first sequence of animations 0 and 1 must hold the banner frame counts.
    EXPECT_EQ(Frames(0, 0), CEventSprites::BANNER_A_FRAMES);
    EXPECT_EQ(Frames(1, 0), CEventSprites::BANNER_B_FRAMES);
}

TEST_F(ScenePictures, EachPageIsSpokenByTheFaceItsScriptShowsAndCarriesItsOwnMark)
{
    // The dialogue frame the stage script shows on each page, opening pages
    // then closing ones.
    auto frames = [](const SStageScript& row) {
        // Opening frames come before closing ones, the same order in which speakers is filled.
        std::vector<int> f(row.openingFrames, row.openingFrames + row.openingPages);
        f.insert(f.end(), row.closingFrames, row.closingFrames + row.closingPages);
        return f;
    };
    Load("SPR\\Event\\Iif-2.spr", EventFile());
    ASSERT_EQ(CEventStory::Stages().size(), 17u);
    std::set<uint16_t> anims;
    for (const CEventStory::Stage& st : CEventStory::Stages()) {
        SCOPED_TRACE("stage " + std::to_string(st.stageIndex));
        anims.insert(st.anim);
        std::vector<int> speakers;
        for (const auto* pages : {&st.opening, &st.closing})
            for (const CEventStory::Page& p : *pages)
                speakers.push_back(p.speaker);
        const SStageScript* row = StageScriptFor(st.stageIndex);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(st.anim, row->anim);
        EXPECT_EQ(speakers, frames(*row));

        // Drawn where the script draws it, each page shows text, and the
        // corner mark tells it from every other page of the stage.
        std::set<std::vector<uint16_t>> marks;
        // Pages start at sequence 1 because sequence 0 is the title, which is drawn at y 240
        // below.
        for (uint16_t seq = 1; seq <= speakers.size(); ++seq) {
            Shot(st.anim, seq, 320, 430);
            const std::vector<uint16_t> text = Crop(40, 410, 300, 440);
            // On a black canvas, more than one distinct value in the strip means text was drawn
            // there.
            EXPECT_NE(std::set<uint16_t>(text.begin(), text.end()).size(), 1u) << "page " << seq;
            marks.insert(Crop(560, 462, 620, 474));
        }
        // The set keeps one copy of equal crops, so its size matches the page count only if no two
        // pages share a corner mark.
        EXPECT_EQ(marks.size(), speakers.size());
        Shot(st.anim, 0, 320, 240);
        const std::vector<uint16_t> title = Crop(120, 200, 520, 280);
        // More than 8 distinct colours separates a drawn title from a flat fill.
        EXPECT_GT(std::set<uint16_t>(title.begin(), title.end()).size(), 8u);
    }
    EXPECT_EQ(anims.size(), 17u);
    // No stage may use the dialogue-frame animation.
    EXPECT_EQ(anims.count(CEventSprites::ANIM_FRAME), 0u);
}

TEST_F(ScenePictures, SelectPicturesHaveTheSequencesAndFramesTheScenesUse)
{
    Load("SPR\\EIF\\Select.spr", CSelectSprites::Select());
    EXPECT_EQ(Seqs(0), 1);
    EXPECT_EQ(Seqs(1), 5);
    EXPECT_EQ(Seqs(2), 5);
    EXPECT_EQ(Seqs(3), 4);
    Load("SPR\\EIF\\savemenu.spr", CSelectSprites::SaveMenu());
    EXPECT_EQ(Seqs(0), 1);
    // Each of the nine save-menu buttons needs exactly two frames in sequence 0.
    for (uint16_t a = 1; a <= 9; ++a)
        EXPECT_EQ(Frames(a, 0), 2) << "button " << a;
    EXPECT_EQ(Seqs(10), 2);
    EXPECT_EQ(Frames(10, 0), CSelectSprites::CURSOR_FRAMES);
    EXPECT_EQ(Seqs(11), 1);
}

}  // namespace
