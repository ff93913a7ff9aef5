/*
 * Presents game frames. With SDL built in and a native window behind the handle, each frame goes
 * into a per-window streaming texture that is drawn scaled to the window; otherwise the frame is
 * copied into a process-wide store that LastFrame and LastPixel read back. Every present
 * increments a counter and is handed to FrameCapture. Renderers are keyed by window handle, made
 * on demand by PrepareWindow or the first present, and destroyed by ForgetWindow. The coordinate
 * helpers use the renderer's logical size and return points unchanged when no renderer exists.
 */
#include "platform/ScreenOutput.h"

#include <cstring>
#include <map>

#include "platform/FrameCapture.h"
#include "platform/Window.h"

#ifdef TAVU_HAVE_SDL
#include <SDL.h>
#endif

namespace plat {

namespace {

// Holds a tightly packed copy of the last in-memory frame, so readers stay valid after the
// caller's buffer changes.
struct LastFrameCopy {
    std::vector<uint8_t> bytes;
    uint8_t palette[1024] = {};
    FrameView view;
    bool valid = false;
};

uint64_t g_presents = 0;

LastFrameCopy& Last()
{
    // Allocated and never destroyed, so it stays usable during static destruction.
    static LastFrameCopy& f = *new LastFrameCopy;
    return f;
}

void Keep(const FrameView& frame)
{
    LastFrameCopy& l = Last();
    const int rowBytes = frame.width * PixelFormats::BytesPerPixel(frame.format);
    // Missing pixels or an empty size mark the copy invalid, so LastFrame reports false instead of
    // returning an older frame.
    if (frame.pixels == nullptr || rowBytes <= 0 || frame.height <= 0) {
        l.valid = false;
        return;
    }
    // Rows are repacked without the source pitch; for example, a 320-wide Rgb565 frame gives
    // 640-byte rows even when the source pitch is 768.
    l.bytes.resize(static_cast<size_t>(rowBytes) * frame.height);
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

#ifdef TAVU_HAVE_SDL
struct Renderer {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    Uint32 format = 0;
    int width = 0, height = 0;
    std::vector<uint32_t> scratch;  // 8-bit frames expanded through the palette
};

std::map<WindowHandle, Renderer>& Renderers()
{
    static auto& r = *new std::map<WindowHandle, Renderer>;
    return r;
}

Uint32 SdlFormat(PixelFormat f)
{
    switch (f) {
    case PixelFormat::Rgb565: return SDL_PIXELFORMAT_RGB565;
    case PixelFormat::Rgb555: return SDL_PIXELFORMAT_RGB555;
    case PixelFormat::Rgb24: return SDL_PIXELFORMAT_BGR24;
    case PixelFormat::Rgb32:
    // Index8 frames are expanded to 32-bit through the palette before upload, so they share the
    // RGB888 texture format.
    case PixelFormat::Index8: return SDL_PIXELFORMAT_RGB888;
    default: return 0;
    }
}

// The window's renderer, made on first use; null when none can be made.
Renderer* RendererOf(WindowHandle hwnd, SDL_Window* win)
{
    // operator[] adds an empty entry on first use; if both renderer attempts fail, the entry keeps
    // a null renderer and the next call tries again.
    Renderer& r = Renderers()[hwnd];
    if (r.renderer == nullptr) {
        // Nearest-neighbour scaling keeps pixels sharp when the logical frame is stretched to fit
        // the window.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        // Falls back to a software renderer when no accelerated vsync renderer can be made.
        r.renderer = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (r.renderer == nullptr)
            r.renderer = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    }
    return r.renderer != nullptr ? &r : nullptr;
}

void PresentSdl(WindowHandle hwnd, SDL_Window* win, const FrameView& f)
{
    Renderer* rp = RendererOf(hwnd, win);
    if (rp == nullptr)
        return;
    Renderer& r = *rp;
    const Uint32 fmt = SdlFormat(f.format);
    if (fmt == 0 || f.pixels == nullptr || f.width <= 0 || f.height <= 0)
        return;
    // The texture is rebuilt whenever the format or size changes, and the logical size follows, so
    // scaling and coordinate mapping match the new frame.
    if (r.texture == nullptr || r.format != fmt || r.width != f.width || r.height != f.height) {
        if (r.texture != nullptr)
            SDL_DestroyTexture(r.texture);
        r.texture = SDL_CreateTexture(r.renderer, fmt, SDL_TEXTUREACCESS_STREAMING, f.width, f.height);
        r.format = fmt;
        r.width = f.width;
        r.height = f.height;
        SDL_RenderSetLogicalSize(r.renderer, f.width, f.height);
        if (r.texture == nullptr)
            return;
    }
    if (f.format == PixelFormat::Index8) {
        r.scratch.resize(static_cast<size_t>(f.width) * f.height);
        for (int y = 0; y < f.height; ++y) {
            const uint8_t* row = static_cast<const uint8_t*>(f.pixels) + static_cast<intptr_t>(y) * f.pitch;
            for (int x = 0; x < f.width; ++x) {
                ColorRef c = PixelFormats::ToColor(PixelFormat::Index8, row[x], f.palette);
                // Packs each pixel as 0x00RRGGBB, the layout the 4-bytes-per-pixel upload below
                // expects.
                r.scratch[static_cast<size_t>(y) * f.width + x] =
                    (static_cast<uint32_t>(RedOf(c)) << 16) | (GreenOf(c) << 8) | BlueOf(c);
            }
        }
        SDL_UpdateTexture(r.texture, nullptr, r.scratch.data(), f.width * 4);
    } else {
        SDL_UpdateTexture(r.texture, nullptr, f.pixels, f.pitch);
    }
    // Clearing to black fills any bars left around the scaled logical image.
    SDL_SetRenderDrawColor(r.renderer, 0, 0, 0, 255);
    SDL_RenderClear(r.renderer);
    SDL_RenderCopy(r.renderer, r.texture, nullptr, nullptr);
    SDL_RenderPresent(r.renderer);
}
#endif

}  // namespace

void ScreenOutput::Present(WindowHandle hwnd, const FrameView& frame)
{
    ++g_presents;
#ifdef TAVU_HAVE_SDL
    // A handle with no native window takes the in-memory path instead.
    if (auto* win = static_cast<SDL_Window*>(Window::Native(hwnd)))
        PresentSdl(hwnd, win, frame);
    else
        Keep(frame);
#else
    (void)hwnd;
    Keep(frame);
#endif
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
    // Reads little-endian. One- and two-byte formats read that many bytes, and any wider format
    // reads three; for example, Rgb24 bytes {0x10,0x20,0x30} give 0x302010.
    uint32_t v = bpp == 1 ? p[0] : bpp == 2 ? static_cast<uint32_t>(p[0] | (p[1] << 8))
                                             : static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
    return PixelFormats::ToColor(l.view.format, v, l.view.palette);
}

Point ScreenOutput::WindowToLogical(WindowHandle hwnd, Point p)
{
#ifdef TAVU_HAVE_SDL
    auto it = Renderers().find(hwnd);
    if (it != Renderers().end() && it->second.renderer != nullptr) {
        float lx = 0, ly = 0;
        SDL_RenderWindowToLogical(it->second.renderer, p.x, p.y, &lx, &ly);
        // Float results are truncated toward zero, so a point in a bar beside the image can map
        // outside the frame.
        return {static_cast<int32_t>(lx), static_cast<int32_t>(ly)};
    }
#else
    (void)hwnd;
#endif
    return p;
}

Point ScreenOutput::LogicalToWindow(WindowHandle hwnd, Point p)
{
#ifdef TAVU_HAVE_SDL
    auto it = Renderers().find(hwnd);
    if (it != Renderers().end() && it->second.renderer != nullptr) {
        int wx = 0, wy = 0;
        SDL_RenderLogicalToWindow(it->second.renderer, static_cast<float>(p.x), static_cast<float>(p.y), &wx, &wy);
        return {wx, wy};
    }
#else
    (void)hwnd;
#endif
    return p;
}

void ScreenOutput::PrepareWindow(WindowHandle hwnd)
{
#ifdef TAVU_HAVE_SDL
    if (auto* win = static_cast<SDL_Window*>(Window::Native(hwnd)))
        RendererOf(hwnd, win);
#else
    (void)hwnd;
#endif
}

void ScreenOutput::ForgetWindow(WindowHandle hwnd)
{
#ifdef TAVU_HAVE_SDL
    auto it = Renderers().find(hwnd);
    if (it == Renderers().end())
        return;
    if (it->second.texture != nullptr)
        SDL_DestroyTexture(it->second.texture);
    if (it->second.renderer != nullptr)
        SDL_DestroyRenderer(it->second.renderer);
    // The texture is destroyed before the renderer that owns it; erasing the entry lets a later
    // present build both again.
    Renderers().erase(it);
#else
    (void)hwnd;
#endif
}

}  // namespace plat
