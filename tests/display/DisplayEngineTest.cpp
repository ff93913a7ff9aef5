/*
 * Tests drive the global g_DisplayEngine against headless platform fakes that count presents,
 * record message boxes and let a test inject failures. Each test starts from a restored display
 * mode and then calls SetDisplayMode, with the last argument choosing full screen (1) or a window
 * (0). The tests cover the 16-bit pixel format reported in each mode and the lock, unlock and flip
 * cycle, including misuse and lost surfaces. They also cover cleanup after failed mode sets,
 * backend switching, palette resets, frame depths and the warning and fatal-error boxes.
 */
#include "DisplayFixture.h"
#include "display/SurfaceOps.h"

using namespace plat;

using DisplayEngine = DisplayFixture;

// With no mode set, every call fails quietly: Lock and Unlock return 0, there is no memory
// pointer, Flip presents nothing and no box is raised, unlike the misuse after a mode set in
// LockMisuseBoxes.
TEST_F(DisplayEngine, NothingBeforeAMode)
{
    uint64_t presents = ScreenOutput::PresentCount();
    EXPECT_EQ(g_DisplayEngine.Lock(), 0);
    EXPECT_EQ(g_DisplayEngine.Unlock(), 0);
    EXPECT_EQ(g_DisplayEngine.GetMemoryPtr(), nullptr);
    g_DisplayEngine.Flip();
    EXPECT_EQ(ScreenOutput::PresentCount(), presents);
    EXPECT_TRUE(MessageBoxService::Record().empty());
}

TEST_F(DisplayEngine, FullScreenProbeFindsTheReportedFormat)
{
    struct Case {
        const char* pixel;
        uint16_t white;
    } cases[] = {{nullptr, 0xFFFF}, {"565", 0xFFFF}, {"555", 0x7FFF}};
    for (const Case& c : cases) {
        if (c.pixel != nullptr)
            setenv("TAVU_PIXEL", c.pixel, 1);
        else
            unsetenv("TAVU_PIXEL");
        ASSERT_EQ(g_DisplayEngine.SetDisplayMode(hwnd, 640, 480, 16, 2, 1), 1);
        EXPECT_TRUE(g_DisplayEngine.IsFullScreen());
        // A full-screen mode set strips the caption and system menu from the window style.
        EXPECT_EQ(Window::GetStyle(hwnd) & (WS_CAPTION | WS_SYSMENU), 0u);
        EXPECT_TRUE(Window::IsFullScreen(hwnd));
        // Probe paints white through the surface's device context and reads back the first 16-bit
        // pixel, so the value tells which format the engine chose.
        EXPECT_EQ(Probe(), c.white) << (c.pixel ? c.pixel : "default");
    }
}

TEST_F(DisplayEngine, WindowedModeIsCentredWithCaptionAndAlways555)
{
    // The variable asks for 565, yet the windowed canvas still probes as 555 (0x7FFF).
    setenv("TAVU_PIXEL", "565", 1);
    // The style is cleared first, so the check below shows that the windowed mode set adds the
    // caption and system menu itself.
    Window::SetStyle(hwnd, 0);
    ASSERT_EQ(g_DisplayEngine.SetDisplayMode(hwnd, 640, 480, 16, 2, 0), 1);
    EXPECT_FALSE(g_DisplayEngine.IsFullScreen());
    EXPECT_EQ(Window::GetStyle(hwnd) & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU);
    Rect desk = Window::DesktopRect();
    Rect r = Window::GetRect(hwnd);
    EXPECT_EQ(r.right - r.left, 640);
    EXPECT_EQ(r.bottom - r.top, 480);
    // The 640×480 window is centred on the desktop: a 1024×768 desktop would give left 512 - 320 =
    // 192 and top 384 - 240 = 144.
    EXPECT_EQ(r.left, desk.right / 2 - 320);
    EXPECT_EQ(r.top, desk.bottom / 2 - 240);
    EXPECT_EQ(Probe(), 0x7FFF);
    // The windowed canvas carries its device context while locked.
    ASSERT_EQ(g_DisplayEngine.Lock(), 1);
    EXPECT_NE(g_DisplayEngine.GetMemoryPtr()->hDC, nullptr);
    // At 16 bits each row of 640 pixels takes 1280 bytes.
    EXPECT_EQ(g_DisplayEngine.GetMemoryPtr()->nPitch, 1280);
    g_DisplayEngine.Unlock();
}

TEST_F(DisplayEngine, LockMisuseBoxes)
{
    ASSERT_EQ(g_DisplayEngine.SetDisplayMode(hwnd, 640, 480, 16, 2, 1), 1);
    ASSERT_EQ(g_DisplayEngine.Lock(), 1);
    SSurfaceDesc* d = g_DisplayEngine.GetMemoryPtr();
    ASSERT_NE(d, nullptr);
    // The second Lock returns 0 and raises exactly one box with the text "lock2", while the engine
    // still reports being locked.
    EXPECT_EQ(g_DisplayEngine.Lock(), 0);  // the first lock stays usable
    EXPECT_EQ(Boxes("lock2"), 1u);
    EXPECT_EQ(g_DisplayEngine.IsLocked(), 1);
    // This marks the last pixel (row 479, column 639), so the test can show the surface survives
    // the bad second Unlock.
    d->Row(479)[639] = 0x1234;
    EXPECT_EQ(g_DisplayEngine.Unlock(), 1);
    EXPECT_EQ(g_DisplayEngine.Unlock(), 0);
    EXPECT_EQ(Boxes("Unlock2"), 1u);
    // The second unlock cleared pitch, size, pixels and device context.
    EXPECT_EQ(d->nPitch, 0);
    EXPECT_EQ(d->nWidth, 0);
    EXPECT_EQ(d->nHeight, 0);
    EXPECT_EQ(d->pBits, nullptr);
    EXPECT_EQ(d->hDC, nullptr);
    // Asking for memory while unlocked returns null and raises its own box.
    EXPECT_EQ(g_DisplayEngine.GetMemoryPtr(), nullptr);
    EXPECT_EQ(Boxes("GetMemoryPtr"), 1u);
    ASSERT_EQ(g_DisplayEngine.Lock(), 1);
    // The marked pixel is still there after relocking, so clearing the descriptor left the surface
    // contents alone.
    EXPECT_EQ(g_DisplayEngine.GetMemoryPtr()->Row(479)[639], 0x1234);
    g_DisplayEngine.Unlock();
    // Every misuse box is a plain OK box captioned "Error".
    for (const auto& r : MessageBoxService::Record()) {
        EXPECT_EQ(r.style & MB_TYPEMASK, MB_OK);
        EXPECT_EQ(r.caption, "Error");
    }
}

TEST_F(DisplayEngine, LostSurfacesAreRestoredOrTheFrameSkipped)
{
    ASSERT_EQ(g_DisplayEngine.SetDisplayMode(hwnd, 640, 480, 16, 2, 1), 1);
    // This marks every surface as lost, so both the canvas and the primary must be restored before
    // use.
    ScreenDevice::LoseEverything();
    EXPECT_EQ(g_DisplayEngine.Lock(), 1);  // the canvas is restored first
    g_DisplayEngine.GetMemoryPtr()->Row(0)[0] = 0xF800;
    g_DisplayEngine.Unlock();
    uint64_t presents = ScreenOutput::PresentCount();
    g_DisplayEngine.Flip();  // the primary is restored, then shown
    EXPECT_EQ(ScreenOutput::PresentCount(), presents + 1);
    // 0xF800 is pure red in 565, so the presented top-left pixel is (255, 0, 0).
    EXPECT_EQ(ScreenOutput::LastPixel(0, 0), Rgb(255, 0, 0));

    ScreenDevice::LoseEverything();
    // With two restore failures queued, this Lock and Flip fail and nothing is presented.
    Surface::InjectRestoreFailures(2);
    EXPECT_EQ(g_DisplayEngine.Lock(), 0);
    g_DisplayEngine.Flip();  // skipped
    EXPECT_EQ(ScreenOutput::PresentCount(), presents + 1);
    EXPECT_EQ(g_DisplayEngine.Lock(), 1);  // the next frame tries again
    g_DisplayEngine.Unlock();
    g_DisplayEngine.Flip();
    EXPECT_EQ(ScreenOutput::PresentCount(), presents + 2);
}

TEST_F(DisplayEngine, FailedModeSetLeavesNothingCreated)
{
    // Each creation step in turn is made to fail; every time the mode set returns 0, reports
    // nothing created and leaves no screen device alive, so partial work is undone.
    for (int step = 0; step < static_cast<int>(ScreenStep::Count); ++step) {
        ScreenDevice::InjectFailure(static_cast<ScreenStep>(step));
        EXPECT_EQ(g_DisplayEngine.SetDisplayMode(hwnd, 640, 480, 16, 2, 1), 0) << step;
        EXPECT_FALSE(g_DisplayEngine.IsCreated());
        EXPECT_EQ(ScreenDevice::LiveCount(), 0) << step;
        EXPECT_EQ(g_DisplayEngine.Lock(), 0);
        g_DisplayEngine.Flip();
    }
    // The windowed path fails the same way when its DIB section can't be made.
    DibSection::InjectFailure();
    EXPECT_EQ(g_DisplayEngine.SetDisplayMode(hwnd, 640, 480, 16, 2, 0), 0);
    EXPECT_EQ(g_DisplayEngine.SetDisplayMode(hwnd, 640, 480, 12, 2, 0), 0);  // no such depth
    EXPECT_FALSE(g_DisplayEngine.IsCreated());
    // Failed mode sets return 0 without raising any box.
    EXPECT_TRUE(MessageBoxService::Record().empty());
}

TEST_F(DisplayEngine, SwitchingBackEndsReleasesAndRecreates)
{
    ASSERT_EQ(g_DisplayEngine.SetDisplayMode(hwnd, 640, 480, 16, 2, 1), 1);
    EXPECT_EQ(ScreenDevice::LiveCount(), 1);
    EXPECT_EQ(DibSection::LiveCount(), 0);
    // Full screen holds one ScreenDevice and windowed holds one DibSection; switching releases the
    // old one before creating the other.
    ASSERT_EQ(g_DisplayEngine.SetDisplayMode(hwnd, 640, 480, 16, 2, 0), 1);
    EXPECT_EQ(ScreenDevice::LiveCount(), 0);
    EXPECT_EQ(DibSection::LiveCount(), 1);
    EXPECT_FALSE(Window::IsFullScreen(hwnd));
    ASSERT_EQ(g_DisplayEngine.SetDisplayMode(hwnd, 640, 480, 16, 2, 1), 1);
    EXPECT_EQ(ScreenDevice::LiveCount(), 1);
    EXPECT_EQ(DibSection::LiveCount(), 0);
    // RestoreDisplayMode releases the device and takes the window out of full screen.
    g_DisplayEngine.RestoreDisplayMode();
    EXPECT_EQ(ScreenDevice::LiveCount(), 0);
    EXPECT_FALSE(Window::IsFullScreen(hwnd));
}

TEST_F(DisplayEngine, EveryModeSetInstallsABlackPalette)
{
    uint8_t grey[1024];
    // Byte i holds i / 4, so each four-byte entry k is all k; index 200 * 4 is the first byte of
    // entry 200, which is 200.
    for (int i = 0; i < 1024; ++i)
        grey[i] = static_cast<uint8_t>(i / 4);
    for (uint8_t full = 0; full < 2; ++full) {
        ASSERT_EQ(g_DisplayEngine.SetDisplayMode(hwnd, 320, 200, 8, 2, full), 1);
        g_DisplayEngine.SetPalette(grey);
        EXPECT_EQ(g_DisplayEngine.GetShownPalette()[200 * 4], 200);
        // Setting the same 8-bit mode again still resets all 256 entries to zero.
        ASSERT_EQ(g_DisplayEngine.SetDisplayMode(hwnd, 320, 200, 8, 2, full), 1);
        for (int i = 0; i < 1024; ++i)
            ASSERT_EQ(g_DisplayEngine.GetShownPalette()[i], 0) << int(full) << " " << i;
        // An 8-bit frame reaches the window through its palette.
        g_DisplayEngine.SetPalette(grey);
        ASSERT_EQ(g_DisplayEngine.Lock(), 1);
        // Pixel 3 of row 0 gets index 77, which the grey palette maps to (77, 77, 77) on screen.
        static_cast<uint8_t*>(g_DisplayEngine.GetMemoryPtr()->pBits)[3] = 77;
        g_DisplayEngine.Unlock();
        g_DisplayEngine.Flip();
        EXPECT_EQ(ScreenOutput::LastPixel(3, 0), Rgb(77, 77, 77)) << int(full);
    }
}

TEST_F(DisplayEngine, MovieDepthsAndPresentedPixels)
{
    struct Case {
        int bpp;
        uint8_t full;
    } cases[] = {{24, 1}, {32, 1}, {24, 0}, {32, 0}, {16, 0}};
    for (const Case& c : cases) {
        ASSERT_EQ(g_DisplayEngine.SetDisplayMode(hwnd, 640, 480, c.bpp, 2, c.full), 1) << c.bpp;
        ASSERT_EQ(g_DisplayEngine.Lock(), 1);
        SSurfaceDesc* d = g_DisplayEngine.GetMemoryPtr();
        FillBytes(d, 0x40, c.bpp);
        g_DisplayEngine.Unlock();
        g_DisplayEngine.Flip();
        // A windowed 16-bit frame is 555, so the bytes 0x40 0x40 read as 0x4040 in that format; at
        // 24 and 32 bits every channel is 0x40.
        ColorRef want = c.bpp == 16 ? PixelFormats::ToColor(PixelFormat::Rgb555, 0x4040) : Rgb(0x40, 0x40, 0x40);
        EXPECT_EQ(ScreenOutput::LastPixel(639, 479), want) << c.bpp;
    }
}

TEST_F(DisplayEngine, BoxesOfFatalErrorAndWarning)
{
    ASSERT_EQ(g_DisplayEngine.SetDisplayMode(hwnd, 640, 480, 16, 2, 1), 1);
    g_DisplayEngine.Warning("w");
    EXPECT_TRUE(g_DisplayEngine.IsCreated());
    g_DisplayEngine.FatalError("f");
    EXPECT_FALSE(g_DisplayEngine.IsCreated());  // restored before the box
    auto rec = MessageBoxService::Record();
    ASSERT_EQ(rec.size(), 2u);
    // The captions are compared exactly as the engine spells them.
    EXPECT_EQ(rec[0].caption, "Warnning !");
    EXPECT_EQ(rec[1].caption, "Fatal Error !");
    EXPECT_EQ(rec[1].text, "f");
}
