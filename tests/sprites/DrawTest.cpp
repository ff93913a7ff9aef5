// Sprite drawing: placement, every draw mode's pixels in 565 and 555, and
// clipping at each canvas edge.
#include "SpriteFixture.h"
#include "display/SurfaceOps.h"
#include "sprites/SprBlit.h"

namespace {

struct Masks {
    int r, g, b;
};
constexpr Masks k565{0xF800, 0x07E0, 0x001F};
constexpr Masks k555{0x7C00, 0x03E0, 0x001F};

// The pixel rules written out once more, from the arithmetic itself.
int RefBlend(const Masks& m, int s, int d, int L)
{
    int out = 0;
    for (int mask : {m.r, m.g, m.b})
        out |= (s + ((((d & mask) - (s & mask)) * L) >> 5)) & mask;
    return out;
}

class Draw : public SpriteTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        MakeManager(Is565());
        canvas.Install();  // the list reset forgets the canvas
    }
    bool Is565() const { return GetParam(); }
    const Masks& M() const { return Is565() ? k565 : k555; }
    // One frame with one piece per picture, hot spot (xoff, 0), frame point 0.
    void LoadPictures(const std::vector<CRlePicture>& pics, int16_t xoff = 0, uint8_t level = 0)
    {
        CSprBuilder b;
        CSprBuilder::Seq s;
        for (const CRlePicture& p : pics) {
            CSprBuilder::Frame f;
            f.pieces.push_back({static_cast<int16_t>(b.AddImage(p, xoff, 0)), level});
            s.frames.push_back(f);
        }
        b.anims.push_back({"Stand", {s}});
        // Pixels are stored as 565 in the file; a 555 manager converts them.
        LoadScene(b.Build(), "Spr\\draw" + std::to_string(++m_n) + ".spr");
        ani = CSprAni();
        ani.m_nSet = SCENE_SPR_SET;
        ani.SetAction(0, 0, 0);
    }
    // The file's 565 pixel as the screen sees it.
    uint16_t Screen(uint16_t v565) const { return Is565() ? v565 : Convert565To555(v565); }
    bool DrawAt(int x, int y, int mode = 0, int level = 0, int param = 0)
    {
        return manager->DrawSprite(&ani, static_cast<float>(x), static_cast<float>(y), mode, level, param, 0, true);
    }
    static CRlePicture Solid(int w, int h)
    {
        CRlePicture p(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                p.Set(x, y, static_cast<uint16_t>(1 + x + 37 * y));
        return p;
    }
    GuardedCanvas canvas;
    CSprAni ani;
    int m_n = 0;
};

TEST_P(Draw, PixelRulesOfEveryMode)
{
    const uint16_t sprite[] = {0x001F, 0xF81F, 0x07E0, 0x8410, 0xFFFF, 0x0000, 0x1234};
    const uint16_t canvasPx[] = {0xFFFF, 0x0000, 0x7BEF, 0xA5A5};
    std::vector<CRlePicture> pics;
    for (uint16_t s : sprite) {
        CRlePicture p(1, 1);
        p.Set(0, 0, s);
        pics.push_back(p);
    }
    LoadPictures(pics);
    manager->SetTintColor(0x00FF8040);  // B=0xFF, G=0x80, R=0x40
    const int tint = Is565() ? ((0x40 & 0xF8) << 8) | ((0x80 & 0xFC) << 3) | (0xFF >> 3)
                             : ((0x40 & 0xF8) << 7) | ((0x80 & 0xF8) << 2) | (0xFF >> 3);
    EXPECT_EQ(manager->TintColor(), tint);
    for (std::size_t i = 0; i < std::size(sprite); ++i) {
        ani.SetFrame(static_cast<uint16_t>(i));
        const int s = Screen(sprite[i]);
        for (uint16_t d : canvasPx) {
            for (int level : {0, 1, 13, 16, 31, 32}) {
                canvas.At(5, 5) = d;
                DrawAt(5, 5, SPR_DRAW_NORMAL, level);
                EXPECT_EQ(canvas.At(5, 5), level == 0 ? s : RefBlend(M(), s, d, level))
                    << i << " " << d << " " << level;
                canvas.At(5, 5) = d;
                DrawAt(5, 5, SPR_DRAW_TINT, level, 20);
                int t = level == 0 ? s : RefBlend(M(), RefBlend(M(), s, tint, level), d, 20);
                EXPECT_EQ(canvas.At(5, 5), t) << "tint " << i << " " << d << " " << level;
            }
            int b = Is565() ? std::max({(s >> 11) & 31, (s >> 5) & 63, s & 31})
                            : std::max({(s >> 10) & 31, (s >> 5) & 31, s & 31});
            b = b > 32 ? 32 : b;
            canvas.At(5, 5) = d;
            DrawAt(5, 5, SPR_DRAW_GLOW, 7);
            EXPECT_EQ(canvas.At(5, 5), RefBlend(M(), s, d, 32 - b)) << "glow " << i << " " << d;
        }
    }
    // Pinned values: the unmasked sprite pixel carries into the channels.
    if (Is565()) {
        // Blue 0x1F plus half of green 0x7E0 (0x3F0) carries into green.
        EXPECT_EQ(RefBlend(k565, 0x001F, 0xFFFF, 16), 0x7C1F);
    }
    // Level 32 keeps the canvas's channels, glow of black too; in 565
    // white glows opaque.
    const int channels = M().r | M().g | M().b;
    ani.SetFrame(0);
    canvas.At(5, 5) = 0xA5A5;
    DrawAt(5, 5, SPR_DRAW_NORMAL, 32);
    EXPECT_EQ(canvas.At(5, 5), 0xA5A5 & channels);
    ani.SetFrame(5);
    canvas.At(5, 5) = 0xA5A5;
    DrawAt(5, 5, SPR_DRAW_GLOW);
    EXPECT_EQ(canvas.At(5, 5), 0xA5A5 & channels);
    if (Is565()) {
        ani.SetFrame(4);
        DrawAt(5, 5, SPR_DRAW_GLOW);
        EXPECT_EQ(canvas.At(5, 5), 0xFFFF);
    }
    // Mode 5 draws nothing but still answers true.
    canvas.At(5, 5) = 0x1111;
    EXPECT_TRUE(DrawAt(5, 5, 5));
    EXPECT_EQ(canvas.At(5, 5), 0x1111);
}

TEST_P(Draw, PieceLevelRaisesTheLevel)
{
    CRlePicture p(1, 1);
    p.Set(0, 0, 0xF800);
    LoadPictures({p}, 0, 16);
    canvas.At(9, 9) = 0x001F;
    DrawAt(9, 9, SPR_DRAW_NORMAL, 0);
    EXPECT_EQ(canvas.At(9, 9), RefBlend(M(), Screen(0xF800), 0x001F, 16));
}

// A 10x7 picture with one transparent pixel per row drawn across every edge
// and corner, plain and mirrored, in every mode that clips: the canvas must
// show exactly the pixels that fall on it.
TEST_P(Draw, ClippingAtEveryEdge)
{
    CRlePicture pic = Solid(10, 7);
    for (int y = 0; y < 7; ++y)
        pic.Clear((y * 3) % 10, y);
    LoadPictures({pic});
    manager->SetTintColor(0x00336699);
    const int xs[] = {-9, -3, 0, 315, 630, 635, 639};
    const int ys[] = {-6, -2, 0, 200, 473, 476, 479};
    for (bool flip : {false, true})
        for (int x : xs)
            for (int y : ys) {
                canvas.Fill(0);
                ani.m_bFlip = flip;
                DrawAt(x, y, SPR_DRAW_NORMAL, 0);
                // Mirrored, the picture's rectangle is the same (hot spot 0):
                // L = trunc(X + 0 - 10), R = X - 1.
                int left = flip ? x - 10 : x;
                for (int j = 0; j < 7; ++j)
                    for (int i = 0; i < 10; ++i) {
                        int cx = flip ? left + 9 - i : left + i, cy = y + j;
                        if (cx < 0 || cx >= 640 || cy < 0 || cy >= 480)
                            continue;
                        uint16_t want = pic.Opaque(i, j) ? Screen(pic.At(i, j)) : 0;
                        ASSERT_EQ(canvas.At(cx, cy), want) << flip << " " << x << "," << y << " px " << i << "," << j;
                    }
                int inside = 0;
                for (int j = 0; j < 7; ++j)
                    for (int i = 0; i < 10; ++i) {
                        int cx = left + i, cy = y + j;
                        inside += pic.Opaque(flip ? 9 - i : i, j) && cx >= 0 && cx < 640 && cy >= 0 && cy < 480;
                    }
                EXPECT_EQ(canvas.CountNot(0), inside) << flip << " " << x << "," << y;
                ASSERT_TRUE(canvas.OutsideUntouched());
                // The clipped blend, tint and glow: exact pixels, nothing outside.
                for (int mode : {SPR_DRAW_TINT, SPR_DRAW_GLOW, SPR_DRAW_NORMAL}) {
                    const uint16_t bg = 0x4A69;
                    canvas.Fill(bg);
                    DrawAt(x, y, mode, 9, 20);
                    ASSERT_TRUE(canvas.OutsideUntouched()) << mode;
                    for (int j = 0; j < 7; ++j)
                        for (int i = 0; i < 10; ++i) {
                            int cx = flip ? left + 9 - i : left + i, cy = y + j;
                            if (cx < 0 || cx >= 640 || cy < 0 || cy >= 480)
                                continue;
                            int want = bg;
                            if (pic.Opaque(i, j)) {
                                int sp = Screen(pic.At(i, j));
                                int tint = manager->TintColor();
                                if (mode == SPR_DRAW_NORMAL)
                                    want = RefBlend(M(), sp, bg, 9);
                                else if (mode == SPR_DRAW_TINT)
                                    want = RefBlend(M(), RefBlend(M(), sp, tint, 9), bg, 20);
                                else {
                                    int b = Is565() ? std::max({(sp >> 11) & 31, (sp >> 5) & 63, sp & 31})
                                                    : std::max({(sp >> 10) & 31, (sp >> 5) & 31, sp & 31});
                                    want = RefBlend(M(), sp, bg, 32 - std::min(b, 32));
                                }
                            }
                            ASSERT_EQ(canvas.At(cx, cy), want) << mode << " " << flip << " " << x << "," << y;
                        }
                }
            }
}

TEST_P(Draw, ColumnJustLeftOfTheClip)
{
    LoadPictures({Solid(4, 2)});
    canvas.Fill(0);
    DrawAt(-4, 10);  // ends one column left of the clip rectangle
    EXPECT_EQ(canvas.CountNot(0), 0);
    DrawAt(-1, 10);  // starts one column left: every column but that one
    EXPECT_EQ(canvas.CountNot(0), 6);
    EXPECT_EQ(canvas.At(0, 10), Screen(2));
}

TEST_P(Draw, MirroredPlacementAndCamera)
{
    LoadPictures({Solid(30, 1)}, 10);
    canvas.Fill(0);
    ani.m_bFlip = 1;
    DrawAt(100, 50);  // X = 100: from X - 20 to X + 9
    EXPECT_EQ(canvas.At(79, 50), 0);
    EXPECT_EQ(canvas.At(80, 50), Screen(30));  // the picture's last column
    EXPECT_EQ(canvas.At(109, 50), Screen(1));
    EXPECT_EQ(canvas.At(110, 50), 0);
    // A mirrored rectangle straddling x = 0 at a fractional position: the
    // walk from the right edge never writes left of the canvas.
    canvas.Fill(0);
    manager->DrawSprite(&ani, -9.5f + 20.0f - 10.0f + 0.0f, 60.0f, 0, 0, 0, 0, true);
    EXPECT_TRUE(canvas.OutsideUntouched());
    // World coordinates subtract the camera.
    ani.m_bFlip = 0;
    canvas.Fill(0);
    g_rcCamera = {1000, 20, 1639, 499};
    manager->DrawSprite(&ani, 1010.0f, 70.0f, 0, 0, 0, 0, false);
    EXPECT_EQ(canvas.At(0, 50), Screen(1));
    g_rcCamera = {0, 0, 639, 479};
}

TEST_P(Draw, DistortMovesCanvasPixels)
{
    LoadPictures({Solid(3, 1)});
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            canvas.At(x, y) = static_cast<uint16_t>(x + 1000 * (y % 50));
    auto at = [&](int x, int y) { return static_cast<uint16_t>(x + 1000 * (y % 50)); };
    DrawAt(10, 10, SPR_DRAW_DISTORT);
    EXPECT_EQ(canvas.At(10, 11), at(10, 10));
    EXPECT_EQ(canvas.At(11, 11), at(11, 10));
    EXPECT_EQ(canvas.At(12, 11), at(12, 11));  // k = 2 goes one to the right
    EXPECT_EQ(canvas.At(13, 11), at(12, 10));
    ani.m_bFlip = 1;  // mirrored: spans 7..9, copied three to the right
    DrawAt(10, 20, 4);
    EXPECT_EQ(canvas.At(12, 20), at(9, 20));
    EXPECT_EQ(canvas.At(11, 20), at(8, 20));
    EXPECT_EQ(canvas.At(10, 20), at(7, 20));
    ani.m_bFlip = 0;
    // Rows from 478 on end the blit; pixels from x 637 on are passed over;
    // a piece crossing the edge is not drawn.
    canvas.Fill(7);
    canvas.At(636, 477) = 9;
    DrawAt(636, 477, SPR_DRAW_DISTORT);
    EXPECT_EQ(canvas.At(636, 478), 9);
    EXPECT_EQ(canvas.CountNot(7), 2);
    DrawAt(636, 478, SPR_DRAW_DISTORT);
    DrawAt(-1, 5, SPR_DRAW_DISTORT);
    EXPECT_EQ(canvas.CountNot(7), 2);
    EXPECT_TRUE(canvas.OutsideUntouched());
}

TEST_P(Draw, PutPixelBlendKeepsToTheCanvas)
{
    canvas.Fill(0);
    for (auto [x, y] : {std::pair{-1, 0}, {640, 0}, {0, -1}, {0, 480}})
        manager->PutPixelBlend(x, y, 0xFFFF, 0);
    EXPECT_EQ(canvas.CountNot(0), 0);
    EXPECT_TRUE(canvas.OutsideUntouched());
    manager->PutPixelBlend(639, 479, 0x1234, 0);
    EXPECT_EQ(canvas.At(639, 479), 0x1234);
    manager->PutPixelBlend(0, 0, 0xFFFF, 16);
    EXPECT_EQ(canvas.At(0, 0), RefBlend(M(), 0xFFFF, 0, 16));
}

INSTANTIATE_TEST_SUITE_P(Formats, Draw, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? std::string("565") : std::string("555"); });

}  // namespace
