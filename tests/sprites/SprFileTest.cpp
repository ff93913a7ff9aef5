// Sprite sets: the .spr reader against a file written by hand from the byte
// layout, the builder's files, the image cache with its 565/555 conversion,
// and damaged files.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "SpriteFixture.h"
#include "core/EntityTypeTable.h"
#include "core/RunFailure.h"
#include "sprites/ActionName.h"

namespace {

struct Writer {
    std::vector<uint8_t> b;
    Writer& u8(int v)
    {
        b.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Writer& s16(int v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    Writer& u32(uint32_t v) { return s16(static_cast<int>(v & 0xFFFF)).s16(static_cast<int>(v >> 16)); }
    Writer& f32(float f)
    {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return u32(u);
    }
    Writer& skip4() { return u32(0x11111111u); }
    Writer& name(const char* n)
    {
        char field[32] = {};
        std::strncpy(field, n, 31);
        b.insert(b.end(), field, field + 32);
        return *this;
    }
};

// One image (3 wide, 2 rows, hot spot (1, 2)) and one animation
// "Attack-N1" with one sequence of one frame: 2 attack boxes, 1 body box,
// 1 anchor point, 1 piece.
std::vector<uint8_t> HandMadeFile()
{
    Writer w;
    w.u32(1).u32(0xCAFE);
    w.s16(2).s16(3).s16(1).s16(2).u32(16).u32(0xFFFFFFFF);
    w.u32(0);                                     // data's unused word
    w.u8(1).u8(1).u8(2).s16(0xF800).s16(0x07E0);  // row 0: skip 1, two pixels
    w.u8(1).u8(0).u8(1).s16(0x0020);              // row 1: one pixel
    w.skip4().s16(0).s16(1).u32(0).u32(0);        // block header, A = 1
    w.skip4().s16(1).s16(0).u32(0).u32(0x77).name("Attack-N1");
    w.skip4().s16(1).s16(2).u32(0).u32(0).f32(0.5f);
    w.skip4().s16(5).s16(-3).s16(1).s16(2).s16(1).s16(1).u32(0xDEADBEEF).u32(0).u32(0).u32(0).u32(0).u32(0x99);
    w.skip4().s16(7).s16(-2);                     // the motion word
    w.skip4().s16(-10).s16(20).s16(0).s16(-30);   // attack box 1
    w.skip4().s16(1).s16(2).s16(3).s16(4);        // attack box 2
    w.skip4().s16(-5).s16(5).s16(0).s16(-60);     // body box
    w.skip4().s16(12).s16(-40);                   // anchor point
    w.skip4().s16(0).u8(16).u8(0).s16(0).s16(0);  // piece: image 0, level 16
    return w.b;
}

class SprFile : public SpriteTest {
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        MakeManager();
    }
    bool NoBoxes() const { return plat::MessageBoxService::Record().empty(); }
};

TEST_F(SprFile, HandMadeFileGivesItsTablesInOrder)
{
    SSprSet* set = LoadScene(HandMadeFile());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->nImages, 1u);
    EXPECT_EQ(set->nHeader2, 0xCAFEu);
    EXPECT_EQ(set->pImages[0].offset, 8u);
    EXPECT_EQ(set->pImages[0].size, 32u);
    EXPECT_EQ(set->pImages[0].handle, 0u);
    ASSERT_EQ(set->nAnims, 1u);
    EXPECT_EQ(set->actionMap[ACT_AttackN1], 0);
    EXPECT_EQ(set->actionMap[ACT_Stand], -1);
    EXPECT_NE(set->nFileId, -1);  // stays open for the images
    CSprAni ani;
    ani.m_nSet = SCENE_SPR_SET;
    ASSERT_TRUE(ani.SetActionById(ACT_AttackN1, 0, 0));
    EXPECT_EQ(ani.m_nDelay, 2);
    EXPECT_EQ(ani.m_fStep, 0.5f);
    EXPECT_EQ(ani.m_nFrameCount, 1);
    const SSprFrame* f = ani.m_pFrame;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->x, 5);
    EXPECT_EQ(f->y, -3);
    EXPECT_EQ(GetFrameMotion(&ani), 7u | (static_cast<uint32_t>(static_cast<uint16_t>(-2)) << 16));
    SSprBox* boxes = nullptr;
    ASSERT_EQ(GetAttackBoxes(&ani, &boxes), 2);
    EXPECT_EQ(boxes[0].left, -10);
    EXPECT_EQ(boxes[0].right, 20);
    EXPECT_EQ(boxes[0].upper, -30);
    EXPECT_EQ(boxes[1].upper, 4);
    ASSERT_EQ(GetBodyBoxes(&ani, &boxes), 1);
    EXPECT_EQ(boxes[0].upper, -60);
    SSprPoint* pts = nullptr;
    ASSERT_EQ(GetAnchorPoints(&ani, &pts), 1);
    EXPECT_EQ(pts[0].x, 12);
    EXPECT_EQ(pts[0].y, -40);
    ASSERT_EQ(f->nPieces, 1);
    EXPECT_EQ(f->pPieces[0].image, 0);
    EXPECT_EQ(f->pPieces[0].level, 16);

    const SSprImage* img = manager->GetImage(set, 0);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->width, 3);
    EXPECT_EQ(img->height, 2);
    EXPECT_EQ(img->xoff, 1);
    EXPECT_EQ(img->yoff, 2);
    EXPECT_EQ(manager->GetImage(set, 0), img);  // from the cache now
    EXPECT_EQ(manager->GetImage(set, 1), nullptr);
    EXPECT_EQ(manager->GetImage(set, -1), nullptr);
    EXPECT_TRUE(NoBoxes());
}

TEST_F(SprFile, FramesWithoutListsAndMissingFiles)
{
    CSprBuilder b;
    CSprBuilder::Seq s;
    s.frames.resize(2);
    b.anims.push_back({"Stand", {s}});
    LoadScene(b.Build());
    CSprAni ani;
    ani.m_nSet = SCENE_SPR_SET;
    ani.SetAction(0, 0, 0);
    SSprBox* boxes = reinterpret_cast<SSprBox*>(&ani);
    EXPECT_EQ(GetBodyBoxes(&ani, &boxes), 0);
    EXPECT_EQ(boxes, nullptr);
    ani.SetFrame(2);  // the frame count itself
    EXPECT_EQ(ani.m_pFrame, nullptr);
    EXPECT_FALSE(manager->DrawSprite(&ani, 100, 100, 0, 0, 0, 0, true));

    manager->LoadSceneSet("Spr\\missing.spr");
    SSprSet* set = manager->SetOf(SCENE_SPR_SET);
    EXPECT_EQ(set->nAnims, 0u);
    EXPECT_EQ(set->nFileId, -1);
    EXPECT_TRUE(NoBoxes());
}

TEST_F(SprFile, ReloadingASlotClosesItsFileFirst)
{
    pack->Put("Spr\\a.spr", HandMadeFile());
    for (int i = 0; i < 3; ++i)
        manager->LoadSceneSet("Spr\\a.spr");
    EXPECT_EQ(pack->GetOpenFileCount(), 1);
    manager->ReleaseSceneSets();
    EXPECT_EQ(pack->GetOpenFileCount(), 0);
    EXPECT_EQ(manager->SetOf(SCENE_SPR_SET), nullptr);
}

TEST_F(SprFile, ResidentListGivesSixtyEightSlots)
{
    EXPECT_EQ(manager->NextSlot(), 69u);
    EXPECT_EQ(manager->SlotOf(1), 1u);
    EXPECT_EQ(manager->SlotOf(21), 18u);  // the middle units' list starts with id 21
    EXPECT_EQ(manager->SlotOf(74), 68u);
    EXPECT_EQ(manager->SlotOf(28), 0u);
    EXPECT_EQ(manager->SlotOf(59), 0u);
}

TEST_F(SprFile, ImagesEnterTheCacheIn555WhenTheScreenIs)
{
    DefaultGameLinks().m_b565 = false;
    SSprSet* set = LoadScene(HandMadeFile());
    const SSprImage* img = manager->GetImage(set, 0);
    ASSERT_NE(img, nullptr);
    const uint8_t* row0 = img->Data() + 4;
    uint16_t a, g, low;
    std::memcpy(&a, row0 + 3, 2);
    std::memcpy(&g, row0 + 5, 2);
    std::memcpy(&low, row0 + 7 + 3, 2);
    EXPECT_EQ(a, 0x7C00);    // 565 red
    EXPECT_EQ(g, 0x83E0);    // 565 green: its low bit goes to bit 15
    EXPECT_EQ(low, 0x8000);  // only the low green bit
    // A switch back to 565 converts the cached copy once, exactly.
    DefaultGameLinks().m_b565 = true;
    img = manager->GetImage(set, 0);
    std::memcpy(&a, img->Data() + 4 + 3, 2);
    std::memcpy(&low, img->Data() + 4 + 7 + 3, 2);
    EXPECT_EQ(a, 0xF800);
    EXPECT_EQ(low, 0x0020);
    img = manager->GetImage(set, 0);
    std::memcpy(&a, img->Data() + 4 + 3, 2);
    EXPECT_EQ(a, 0xF800);
}

// Damaged files: each leaves the set empty with its file closed and no box.
TEST_F(SprFile, DamagedFilesLeaveTheSetEmpty)
{
    const std::vector<uint8_t> good = HandMadeFile();
    auto with = [&](std::size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> v = good;
        std::copy(bytes.begin(), bytes.end(), v.begin() + static_cast<long>(at));
        return v;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    uint8_t nanBytes[4];
    std::memcpy(nanBytes, &nan, 4);
    // Offsets in the hand-made file: image at 8, block header at 44, animation at 60, sequence at 108, frame at 128.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"image count larger than the file", with(0, {0xFF, 0xFF, 0xFF, 0x0F})},
        {"image data past the end", with(16, {0xFF, 0xFF, 0, 0})},
        {"negative animation count", with(46, {0xFF, 0xFF})},
        {"a second animation the file lacks", with(46, {2, 0})},
        {"a second frame the file lacks", with(108, {2, 0})},
        {"negative sequence count", with(60, {0xFE, 0xFF})},
        {"huge frame count", with(108, {0xFF, 0x7F})},
        {"non-finite step", with(120, {nanBytes[0], nanBytes[1], nanBytes[2], nanBytes[3]})},
        {"negative body count", with(132, {0xFF, 0xFF})},
        {"box list past the end", with(134, {0x00, 0x10})},
        {"cut in the tables", std::vector<uint8_t>(good.begin(), good.end() - 3)},
        {"cut in an image", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
        {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 5)},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        SSprSet* set = LoadScene(c.bytes, std::string("Spr\\") + c.what);
        ASSERT_NE(set, nullptr) << c.what;
        EXPECT_EQ(set->nAnims, 0u) << c.what;
        EXPECT_EQ(set->nImages, 0u) << c.what;
        EXPECT_EQ(set->nFileId, -1) << c.what;
        EXPECT_FALSE(manager->LastLoadError().empty()) << c.what;
        for (int16_t a : set->actionMap)
            EXPECT_EQ(a, -1) << c.what;
        EXPECT_EQ(pack->GetOpenFileCount(), 0) << c.what;
    }
    EXPECT_TRUE(NoBoxes());
    // The arena got back what the failed loads took: a good load still fits.
    SSprSet* set = LoadScene(good);
    EXPECT_EQ(set->nAnims, 1u);
}

// Image data that would lead a blitter outside its rectangle is flagged when
// it enters the cache and never drawn.
TEST_F(SprFile, BadImagesAreNeverDrawn)
{
    const std::vector<uint8_t> good = HandMadeFile();
    struct Case {
        const char* what;
        std::size_t at;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"run past the width", 29, {3}},  // row 0's skip becomes 3: x reaches 5 > 3
        {"too many rows", 8, {9, 0}},     // height 9: rows run past the data
        {"run count past the data", 35, {200}},
        {"row count too low is fine", 8, {1, 0}},
    };
    GuardedCanvas canvas;
    for (const Case& c : cases) {
        std::vector<uint8_t> v = good;
        std::copy(c.bytes.begin(), c.bytes.end(), v.begin() + static_cast<long>(c.at));
        SSprSet* set = LoadScene(v, std::string("Spr\\") + c.what);
        ASSERT_EQ(set->nAnims, 1u) << c.what;
        CSprAni ani;
        ani.m_nSet = SCENE_SPR_SET;
        ani.SetAction(0, 0, 0);
        canvas.Fill(0);
        EXPECT_TRUE(manager->DrawSprite(&ani, 50, 50, 0, 0, 0, 0, true)) << c.what;
        bool drawn = canvas.CountNot(0) != 0;
        EXPECT_EQ(drawn, std::string(c.what) == "row count too low is fine") << c.what;
        EXPECT_TRUE(canvas.OutsideUntouched()) << c.what;
    }
}

// The resident sets (heroes, enemies, props) load once, at the start: a
// damaged file gives one box named after it, as a scene's set does, and
// stays empty; a missing one is left to the pack's own report.  Damage that
// shows only when a picture is first read is handed out once per file,
// with the file, for the game to report.
TEST_F(SprFile, DamagedResidentSetsAreReportedOnceByName)
{
    const std::vector<uint8_t> good = HandMadeFile();
    pack->Put("Spr\\Player\\Brask.spr", std::vector<uint8_t>(good.begin(), good.end() - 3));  // cut in the tables
    // Its first 64 bytes zeroed: no images, and an empty table read where
    // the images were.  It loads, but a resident set with nothing to draw
    // is as damaged as one that does not load.
    std::vector<uint8_t> zeroed = good;
    ASSERT_GT(zeroed.size(), 64u);
    std::fill(zeroed.begin(), zeroed.begin() + 64, uint8_t{0});
    pack->Put("Spr\\Common Unit\\KnifeAE.spr", zeroed);
    std::vector<uint8_t> badRows = good;
    badRows[29] = 3;  // row 0 runs past the image's width
    pack->Put("Spr\\Common Unit\\KnifeBE.spr", badRows);
    pack->Put("Spr\\Player\\Velmaron.spr", good);
    runfailure::Clear();
    manager->Init();

    const auto boxes = plat::MessageBoxService::Record();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "Spr\\Player\\Brask.spr");
    EXPECT_EQ(boxes[1].caption, "Spr\\Common Unit\\KnifeAE.spr");
    EXPECT_NE(boxes[1].text.find("(the set holds no animation)"), std::string::npos) << boxes[1].text;
    for (const auto& b : boxes) {
        EXPECT_EQ(b.text.rfind("파일읽기 실패! 파일이 손상 된듯하다. (", 0), 0u) << b.text;
        EXPECT_EQ(b.style & plat::MB_TYPEMASK, plat::MB_OK);
    }
    EXPECT_TRUE(runfailure::Noted());
    EXPECT_EQ(manager->SetOf(ETT_BRASK)->nAnims, 0u);
    EXPECT_EQ(manager->SetOf(ETT_KNIFE_A)->nAnims, 0u);
    EXPECT_EQ(manager->SetOf(ETT_VELMARON)->nAnims, 1u);
    ASSERT_EQ(manager->SetOf(ETT_KNIFE_B)->nAnims, 1u);

    std::string path, why;
    EXPECT_FALSE(manager->TakeAnyFillError(&path, &why));
    EXPECT_EQ(manager->GetImage(manager->SetOf(ETT_KNIFE_B), 0), nullptr);
    EXPECT_EQ(manager->GetImage(manager->SetOf(ETT_KNIFE_B), 0), nullptr);
    ASSERT_TRUE(manager->TakeAnyFillError(&path, &why));
    EXPECT_EQ(path, "Spr\\Common Unit\\KnifeBE.spr");
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(manager->TakeAnyFillError(&path, &why));
    EXPECT_NE(manager->GetImage(manager->SetOf(ETT_VELMARON), 0), nullptr);
    EXPECT_FALSE(manager->TakeAnyFillError(&path, &why));
    runfailure::Clear();
}

TEST_F(SprFile, ShortImageReadsAndBadPieceIndicesDrawNothing)
{
    GuardedCanvas canvas;
    canvas.Fill(0);
    std::vector<uint8_t> v = HandMadeFile();
    SSprSet* set = LoadScene(v);
    pack->FailReadsAfter(20);
    CSprAni ani;
    ani.m_nSet = SCENE_SPR_SET;
    ani.SetAction(0, 0, 0);
    EXPECT_TRUE(manager->DrawSprite(&ani, 10, 10, 0, 0, 0, 0, true));
    EXPECT_EQ(canvas.CountNot(0), 0);
    EXPECT_NE(set->pImages[0].bad, 0u);
    pack->FailReadsAfter(-1);

    v[v.size() - 8] = 5;  // the piece names image 5 of 1
    LoadScene(v, "Spr\\b.spr");
    ani.SetAction(0, 0, 0);
    EXPECT_TRUE(manager->DrawSprite(&ani, 10, 10, 0, 0, 0, 0, true));
    EXPECT_EQ(canvas.CountNot(0), 0);
}

}  // namespace
