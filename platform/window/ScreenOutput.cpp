/*
 * Forwards each finished frame to the current window device and counts it. When that device's
 * Present returns false, a packed copy of the frame and its palette is kept, so the whole image or
 * single pixels can be read back later. Every frame, kept or not, then goes to the frame capture
 * with its 1-based present number. Coordinate mapping and window preparation pass straight through
 * to the current device.
 */
#include "platform/window/ScreenOutput.h"

#include <cstring>

#include "platform/window/FrameCapture.h"
#include "platform/window/Window.h"
#include "platform/window/WindowDevices.h"

namespace plat {

namespace {

// Rows are packed, so pitch equals row bytes, and the palette is copied, so the copy survives
// later changes to the caller's surface.
struct LastFrameCopy {
    std::vector<uint8_t> bytes;
    uint8_t palette[1024] = {};
    FrameView view;
    bool valid = false;
};

uint64_t g_presents = 0;

LastFrameCopy& Last()
{
    static LastFrameCopy& f = *new LastFrameCopy;
    return f;
}

void Keep(const FrameView& frame)
{
    LastFrameCopy& l = Last();
    const int rowBytes = frame.width * PixelFormats::BytesPerPixel(frame.format);
    // A frame without pixels or with an empty size clears the last frame rather than leaving a
    // stale one readable.
    if (frame.pixels == nullptr || rowBytes <= 0 || frame.height <= 0) {
        l.valid = false;
        return;
    }
    l.bytes.resize(static_cast<size_t>(rowBytes) * frame.height);
    // Copied row by row because the source pitch may exceed the row: for example, a 3-pixel 16-bit
    // row is 6 bytes on an 8-byte pitch.
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(l.bytes.data() + static_cast<size_t>(y) * rowBytes,
                    static_cast<const uint8_t*>(frame.pixels) + static_cast<intptr_t>(y) * frame.pitch, rowBytes);
    if (frame.palette != nullptr)
        std::memcpy(l.palette, frame.palette, sizeof l.palette);
    l.view = frame;
    l.view.pixels = l.bytes.data();
    l.view.pitch = rowBytes;
    l.view.palette = frame.palette != nullptr ? l.palette : nullptr;
    l.valid = true;
}

}  // namespace

void ScreenOutput::Present(WindowHandle hwnd, const FrameView& frame)
{
    ++g_presents;
    if (!WindowDevices::Current().Present(hwnd, Window::Native(hwnd), frame))
        Keep(frame);
    FrameCapture::OnPresent(frame, g_presents);
}

uint64_t ScreenOutput::PresentCount() { return g_presents; }

bool ScreenOutput::LastFrame(int& width, int& height, std::vector<uint8_t>& rgb)
{
    const LastFrameCopy& l = Last();
    if (!l.valid)
        return false;
    width = l.view.width;
    height = l.view.height;
    PixelFormats::ToRgb(l.view, rgb);
    return true;
}

ColorRef ScreenOutput::LastPixel(int x, int y)
{
    const LastFrameCopy& l = Last();
    if (!l.valid || x < 0 || y < 0 || x >= l.view.width || y >= l.view.height)
        return 0;
    const int bpp = PixelFormats::BytesPerPixel(l.view.format);
    const uint8_t* p = l.bytes.data() + static_cast<size_t>(y) * l.view.pitch + static_cast<size_t>(x) * bpp;
    // Pixels are read little-endian: the 16-bit bytes 0x1F,0xF8 give 0xF81F. Formats wider than 2
    // bytes contribute only their low three bytes.
    uint32_t v = bpp == 1   ? p[0]
                 : bpp == 2 ? static_cast<uint32_t>(p[0] | (p[1] << 8))
                            : static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
    return PixelFormats::ToColor(l.view.format, v, l.view.palette);
}

Point ScreenOutput::WindowToLogical(WindowHandle hwnd, Point p)
{
    return WindowDevices::Current().WindowToLogical(hwnd, p);
}

Point ScreenOutput::LogicalToWindow(WindowHandle hwnd, Point p)
{
    return WindowDevices::Current().LogicalToWindow(hwnd, p);
}

void ScreenOutput::PrepareWindow(WindowHandle hwnd)
{
    if (void* native = Window::Native(hwnd))
        WindowDevices::Current().PrepareWindow(hwnd, native);
}

void ScreenOutput::ForgetWindow(WindowHandle hwnd) { WindowDevices::Current().ForgetWindow(hwnd); }

}  // namespace plat
