// tavu-tool display-demo: opens the game's 640x480 16-bit display, draws a
// test pattern and text through the display engine's own routines, and
// presents it until the time is up, Esc is pressed or the window closes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "ToolArgs.h"
#include "ToolCommand.h"
#include "display/CDisplayEngine.h"
#include "display/CFrameTimer.h"
#include "display/CGMessage.h"
#include "display/SurfaceOps.h"
#include "platform/dialog/Platform.h"
#include "platform/host/Clock.h"
#include "platform/host/TerminationSignal.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/StepLimit.h"
#include "platform/window/Window.h"

namespace {

bool g_quit = false;

// Esc is recognised from bits 16 to 23 of lp equal to 0x01; the key still goes on to the game's
// message handler, and any message that handler takes (a nonzero return) gets no default
// processing.
plat::LResult DemoWndProc(plat::WindowHandle h, uint32_t m, plat::WParam wp, plat::LParam lp)
{
    if (m == plat::WM_KEYDOWN && ((static_cast<uintptr_t>(lp) >> 16) & 0xFF) == 0x01)
        g_quit = true;  // Esc
    if (g_pMessage->WndProc(h, m, wp, lp) != 0)
        return 0;
    return plat::Window::DefWindowProc(h, m, wp, lp);
}

// Turns an 8-bit-per-channel colour into one 16-bit pixel in whichever layout the probe found, so
// the same pattern looks alike on 565 and 555 surfaces.
uint16_t Pixel(bool is565, int r, int g, int b)
{
    return static_cast<uint16_t>(plat::PixelFormats::FromColor(
        is565 ? plat::PixelFormat::Rgb565 : plat::PixelFormat::Rgb555, plat::Rgb(r, g, b)));
}

// Eight colour bars, a grey ramp and a frame that moves one pixel a step.
void DrawPattern(const SSurfaceDesc* d, bool is565, int step)
{
    static const int bars[8][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                                   {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
    FillSurface(d, 0);
    // The bars start 80 pixels apart, so the eight of them span the full 640-pixel width of the
    // top part.
    for (int i = 0; i < 8; ++i)
        FillRect16(d, i * 80, 0, 79, 239, Pixel(is565, bars[i][0], bars[i][1], bars[i][2]));
    for (int x = 0; x < 640; ++x) {
        // Scales the column to a grey level from 0 to 255: x = 0 gives 0, x = 320 gives 127 (81600
        // / 639), and x = 639 gives 255.
        const int v = x * 255 / 639;
        FillRect16(d, x, 240, 0, 59, Pixel(is565, v, v, v));
    }
    // step % 560 keeps x between 20 and 579, so the square's right edge at x + 60 never passes
    // column 639.
    const int x = 20 + step % 560;
    // The square's top and bottom edges, 60 rows apart, followed by its left and right edges.
    FillRect16(d, x, 320, 60, 0, Pixel(is565, 255, 128, 0));
    FillRect16(d, x, 380, 60, 0, Pixel(is565, 255, 128, 0));
    FillRect16(d, x, 320, 0, 60, Pixel(is565, 255, 128, 0));
    FillRect16(d, x + 60, 320, 0, 60, Pixel(is565, 255, 128, 0));
}

void QueueText(bool is565, int frames)
{
    SDrawText t;
    t.nLeft = 20;
    t.nTop = 400;
    t.nColorIndex = 19;
    t.dwFlags = DT_RUNS | DT_SHADOW;
    // Text is only queued here; it reaches the surface at FlushText, after the pattern has been
    // drawn, so the pattern never covers it.
    g_DisplayEngine.PrintText(t, "Tavu display test /15%s /13red /11green /10blue", is565 ? "565" : "555");
    t.nTop = 430;
    t.nColorIndex = 15;
    g_DisplayEngine.PrintText(t, "굴림 한글 글꼴 /19frame %d", frames);
}

const char USAGE[] =
    "usage: tavu-tool display-demo [--windowed] [--hold MS] [--ready FILE]\n"
    "  Opens the 640x480 16-bit display (full screen unless --windowed or\n"
    "  TAVU_WINDOWED=1), draws colour bars, a grey ramp and text, and presents\n"
    "  them at 25 frames a second for MS milliseconds (default 3000) or until\n"
    "  Esc.  --ready FILE is written once the first frames are on screen.\n";

int RunDisplayDemo(int argc, char** argv)
{
    bool windowed = false;
    long long hold = 3000;
    std::string ready;
    CToolArgs args("tavu-tool display-demo", USAGE);
    args.Flag("--windowed", &windowed);
    // The range stops at 0xFFFFFFFF, so the cast to uint32_t in the loop condition never wraps.
    args.Number("--hold", 0, 0xFFFFFFFFll, &hold, "milliseconds");
    args.Text("--ready", &ready);
    if (const int rc = args.Parse(argc, argv); rc >= 0)
        return rc;
    if (!args.Words().empty())
        return args.UsageError("no file is taken: " + args.Words()[0]);
    // The frame loop looks for Ctrl-C and SIGTERM, so the display mode is
    // restored on the way out.
    plat::TerminationSignal::Install(nullptr, 2000, "tavu-tool display-demo");
    // Must be set before the window exists, since DemoWndProc hands every message to g_pMessage.
    g_pMessage = &g_Message;
    // Made where the game makes its window: centred on the desktop.
    const plat::Rect desk = plat::Window::DesktopRect();
    const int dw = desk.right - desk.left, dh = desk.bottom - desk.top;
    // Centred only when the desktop is larger than 640x480; for example, a 1920x1080 desktop puts
    // the window at (640, 300).
    plat::WindowHandle hwnd = plat::Window::Create("Tavu", plat::WS_CAPTION, dw > 640 ? dw / 2 - 320 : 0,
                                                   dh > 480 ? dh / 2 - 240 : 0, 640, 480, &DemoWndProc);
    if (hwnd == nullptr) {
        std::fprintf(stderr, "display-demo: cannot open a window\n");
        return 1;
    }
    plat::Window::Show(hwnd);
    if (!g_DisplayEngine.SetDisplayMode(hwnd, 640, 480, 16, 2, windowed ? 0 : 1)) {
        std::fprintf(stderr, "display-demo: cannot set 640x480x16\n");
        return 1;
    }
    // The game's pixel-format probe.
    bool is565 = true;
    // Writes white to pixel 0 through the device context, then reads it back raw: white sets bit
    // 15 in 565, but 555 leaves that bit unused.
    if (plat::DeviceContext* dc = g_DisplayEngine.GetSurfaceDC()) {
        dc->SetPixel(0, 0, 0xFFFFFF);
        g_DisplayEngine.ReleaseSurfaceDC(dc);
    }
    if (g_DisplayEngine.Lock()) {
        is565 = (*static_cast<uint16_t*>(g_DisplayEngine.GetMemoryPtr()->pBits) & 0x8000) != 0;
        g_DisplayEngine.Unlock();
    }
    CFrameTimer timer;
    timer.SetFps(25);
    const uint32_t start = plat::Clock::TimeGetTime();
    int frames = 0;
    plat::Msg msg;
    while (!g_quit && plat::TerminationSignal::Requested() == 0 &&
           plat::Clock::TimeGetTime() - start < static_cast<uint32_t>(hold)) {
        // Empties the whole queue on each pass, so input and close requests are never left waiting
        // behind a frame.
        while (plat::MessageQueue::Peek(&msg, true)) {
            if (msg.message == plat::WM_QUIT)
                g_quit = true;
            else
                plat::MessageQueue::Dispatch(msg);
        }
        // Between ticks the loop sleeps 2 ms instead of spinning, and once quitting it draws
        // nothing further.
        if (g_quit || !timer.Tick()) {
            plat::Clock::Sleep(2);
            continue;
        }
        if (g_DisplayEngine.Lock()) {
            DrawPattern(g_DisplayEngine.GetMemoryPtr(), is565, frames);
            g_DisplayEngine.Unlock();
        }
        QueueText(is565, frames);
        g_DisplayEngine.FlushText();
        g_DisplayEngine.Flip();
        ++frames;
        // Written only once, on the fifth frame, so whatever waits for the file knows frames are
        // already on screen.
        if (frames == 5 && !ready.empty())
            std::ofstream(ready) << "ready\n";
        if (plat::StepLimit::OnLogicStep())
            g_quit = true;
    }
    std::printf("display-demo: 640x480 %s %s, %d frames (%s)\n", is565 ? "565" : "555",
                g_DisplayEngine.IsFullScreen() ? "full screen" : "windowed", frames,
                plat::Platform::IsHeadless() ? "headless" : "sdl");
    // The display mode is restored before the window goes; IsWindow guards against a window that
    // is already gone.
    g_DisplayEngine.RestoreDisplayMode();
    if (plat::Window::IsWindow(hwnd))
        plat::Window::Destroy(hwnd);
    return 0;
}

ToolCommand s_displayDemo{"display-demo", "open the display and show a test pattern with text", &RunDisplayDemo};

}  // namespace
