/*
 * Exercises CScreen, the full-screen surface and the back buffer against the test window from
 * DisplayFixture. A screen that never gets a mode ignores every call. One that does reports its
 * pixel format, copies, darkens and presents. Text lands in blue inside its line, and a failed
 * back buffer shows one Yes/No box and keeps no bits. A mode needs SetWindow and SetModeParams
 * before SetMode, and Release makes the screen not ready again.
 */
#include "DisplayFixture.h"
#include "core/CMemory.h"
#include "display/CScreen.h"
#include "platform/image/FontResources.h"

using namespace plat;

class ScreenLayer : public DisplayFixture {
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        // The function-local static runs g_Memory.Init once per process, so later tests of this
        // fixture assert the first result instead of initialising the arenas again.
        static bool arenas = g_Memory.Init();
        ASSERT_TRUE(arenas);
    }
};

TEST_F(ScreenLayer, NeverReadyLayerDoesNothing)
{
    CScreen s;
    s.SetWindow(hwnd);
    EXPECT_FALSE(s.IsReady());
    // None of these calls may draw, copy or raise a message box before SetMode has succeeded; the
    // empty box record checked at the end covers all of them.
    s.PrintText(CTextAttr(400, 80), "enemy %d", 3);
    s.DarkenScreen(8, 1);
    s.SaveCopy();
    s.RestoreCopy();
    s.Clear(0xFF);
    EXPECT_FALSE(s.IsFormat565());
    s.Present();
    s.Release();
    // A full-screen surface that was never created can still be released, and Flip then reports
    // failure.
    CFullScreenSurface never;
    never.Release();
    EXPECT_FALSE(never.Flip());
    EXPECT_TRUE(MessageBoxService::Record().empty());
    EXPECT_EQ(g_Screen.IsReady(), false);
}

TEST_F(ScreenLayer, ProbeCopiesAndDarkening)
{
    struct Case {
        bool full;
        const char* pixel;
        bool is565;
    } cases[] = {{true, "565", true}, {true, "555", false}, {false, "565", false}};
    for (const Case& c : cases) {
        setenv("TAVU_PIXEL", c.pixel, 1);
        CScreen s;
        s.SetWindow(hwnd);
        s.SetModeParams(64, 32, 16, c.full);
        s.SetMode();
        ASSERT_TRUE(s.IsReady());
        ASSERT_NE(s.GetImage(), nullptr);
        EXPECT_EQ(s.IsFormat565(), c.is565) << c.full << c.pixel;
        // Full screen removes the window's caption, and windowed keeps it.
        EXPECT_EQ(Window::GetStyle(hwnd) & WS_CAPTION, c.full ? 0u : WS_CAPTION);
        // Clear fills bytes, so 0xFF gives pixels of 0xFFFF; the copy taken here must come back
        // over the later clear to 0.
        s.Clear(0xFF);
        s.SaveCopy();
        s.Clear(0x00);
        s.RestoreCopy();
        auto* px = reinterpret_cast<uint16_t*>(s.GetImage());
        EXPECT_EQ(px[63], 0xFFFF);
        // Level 8 keeps one term: (0xFFFF >> 1) & 0x7BEF = 0x7BEF, and the test expects this value
        // in all three cases.
        s.DarkenScreen(8, 1);
        EXPECT_EQ(px[63], 0x7BEF);
        // The last 16-bit slot of row 31, found through the pitch in bytes, shows that darkening
        // reaches the bottom row.
        EXPECT_EQ(px[32 * s.GetPitch() / 2 - 1], 0x7BEF);
        uint64_t before = ScreenOutput::PresentCount();
        s.Present();
        EXPECT_EQ(ScreenOutput::PresentCount(), before + 1);
        s.Release();
        EXPECT_FALSE(s.IsReady());
    }
}

TEST_F(ScreenLayer, DebugLineIsBlue)
{
    if (FontResources::FileFor("Times New Roman", true).empty())
        GTEST_SKIP() << "fonts-nanum is not installed";
    CScreen s;
    s.SetWindow(hwnd);
    s.SetModeParams(640, 480, 16, true);
    s.SetMode();
    s.Clear(0);
    s.PrintText(CTextAttr(400, 80), "enemy %d", 12);
    auto* px = reinterpret_cast<uint16_t*>(s.GetImage());
    int blue = 0, outside = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            uint16_t p = px[y * s.GetPitch() / 2 + x];
            // 0x001F is pure blue in 565; any other non-zero pixel counts as outside unless x is
            // 400 or more and the row is 80 to 100.
            if (p == 0x001F)
                ++blue;
            if (p != 0 && (x < 400 || y < 80 || y > 100))
                ++outside;
        }
    EXPECT_GT(blue, 10);
    EXPECT_EQ(outside, 0);
}

TEST_F(ScreenLayer, FailedBackBufferShowsItsBoxAndStaysEmpty)
{
    CBackBuffer b;
    // Only the next creation fails: the second Create below succeeds.
    DibSection::InjectFailure();
    EXPECT_FALSE(b.Create(hwnd, nullptr, 64, 64, 16));
    EXPECT_FALSE(b.IsCreated());
    EXPECT_EQ(b.Bits(), nullptr);
    auto rec = MessageBoxService::Record();
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0].caption, "백버퍼");
    EXPECT_EQ(rec[0].text, "우띠 백버퍼 생성 실패했당.");
    EXPECT_EQ(rec[0].style & MB_TYPEMASK, MB_YESNO);
    // A negative height gives the same 6 rows, and the pitch is 10 pixels x 2 bytes = 20.
    EXPECT_TRUE(b.Create(hwnd, nullptr, 10, -6, 16));  // top-down whatever the sign
    EXPECT_EQ(b.Height(), 6);
    EXPECT_EQ(b.Pitch(), 20);
}
