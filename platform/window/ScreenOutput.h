#pragma once
// Puts finished frames into a window: the last step of every present.
//
// SDL backend: a renderer per window (vsync where available) with a
// streaming texture in the frame's own format (RGB565, RGB555, 24 or 32 bits;
// 8-bit frames go through their palette), its logical size the frame's size,
// scaled to the window.  Headless: the frame is kept in memory.  Both count
// presents and hand every frame to the frame capture.
#include <cstdint>
#include <vector>

#include "platform/geometry/Rect.h"
#include "platform/image/PixelFormat.h"
#include "platform/window/WindowMessages.h"

namespace plat {

class ScreenOutput {
public:
    static void Present(WindowHandle hwnd, const FrameView& frame);
    // Presents since the start of the process.
    static uint64_t PresentCount();
    // The last presented frame as red, green, blue rows (false before any).
    static bool LastFrame(int& width, int& height, std::vector<uint8_t>& rgb);
    // The colour of one pixel of the last frame (0 outside it).
    static ColorRef LastPixel(int x, int y);
    // Window coordinates and the frame's logical coordinates.
    static Point WindowToLogical(WindowHandle hwnd, Point p);
    static Point LogicalToWindow(WindowHandle hwnd, Point p);
    // Makes the window's renderer now rather than at its first present.
    // Making one may put a new native window in the old one's place, which
    // would undo a full-screen placement made before it.
    static void PrepareWindow(WindowHandle hwnd);
    // The window is going away: its renderer goes with it.
    static void ForgetWindow(WindowHandle hwnd);
};

}  // namespace plat
