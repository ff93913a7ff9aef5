/*
 * Shows frames in SDL windows through one renderer and one streaming texture kept per window
 * handle. Present makes the renderer on first use, remakes the texture whenever the frame's format
 * or size changes, and sets the renderer's logical size to the frame so SDL scales it into the
 * window. The coordinate methods convert through that same renderer, and Forget releases both.
 */
#include "platform/sdl/SdlScreen.h"

namespace plat {

namespace {

// Index8 maps to a 32-bit format because Present expands 8-bit frames into 0x00RRGGBB words first.
// An unknown format gives 0, which Present treats as nothing to show.
Uint32 SdlPixelFormatOf(PixelFormat f)
{
    switch (f) {
    case PixelFormat::Rgb565:
        return SDL_PIXELFORMAT_RGB565;
    case PixelFormat::Rgb555:
        return SDL_PIXELFORMAT_RGB555;
    case PixelFormat::Rgb24:
        return SDL_PIXELFORMAT_BGR24;
    case PixelFormat::Rgb32:
    case PixelFormat::Index8:
        return SDL_PIXELFORMAT_RGB888;
    default:
        return 0;
    }
}

}  // namespace

SdlScreen::Renderer* SdlScreen::RendererOf(WindowHandle hwnd, SDL_Window* win)
{
    // operator[] adds an empty entry on first use. If no renderer can be made, the entry stays
    // with a null renderer and the next call tries again.
    Renderer& r = m_renderers[hwnd];
    if (r.renderer == nullptr) {
        // Set before the renderer makes its textures, so the scaled frame keeps sharp pixels.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        r.renderer = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (r.renderer == nullptr)
            r.renderer = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    }
    return r.renderer != nullptr ? &r : nullptr;
}

void SdlScreen::Present(WindowHandle hwnd, SDL_Window* win, const FrameView& f)
{
    Renderer* rp = RendererOf(hwnd, win);
    if (rp == nullptr)
        return;
    Renderer& r = *rp;
    const Uint32 fmt = SdlPixelFormatOf(f.format);
    if (fmt == 0 || f.pixels == nullptr || f.width <= 0 || f.height <= 0)
        return;
    // The texture is reused while the frame keeps its format and size. A null texture left by a
    // failed attempt also forces a retry.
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
        // Frame rows may be padded (pitch), but scratch is packed, so its upload pitch is width *
        // 4: a 320-wide frame uploads 1280 bytes per row.
        r.scratch.resize(static_cast<size_t>(f.width) * f.height);
        for (int y = 0; y < f.height; ++y) {
            const uint8_t* row = static_cast<const uint8_t*>(f.pixels) + static_cast<intptr_t>(y) * f.pitch;
            for (int x = 0; x < f.width; ++x) {
                ColorRef c = PixelFormats::ToColor(PixelFormat::Index8, row[x], f.palette);
                r.scratch[static_cast<size_t>(y) * f.width + x] =
                    (static_cast<uint32_t>(RedOf(c)) << 16) | (GreenOf(c) << 8) | BlueOf(c);
            }
        }
        SDL_UpdateTexture(r.texture, nullptr, r.scratch.data(), f.width * 4);
    } else {
        SDL_UpdateTexture(r.texture, nullptr, f.pixels, f.pitch);
    }
    // Clearing to black first fills the area outside the scaled frame.
    SDL_SetRenderDrawColor(r.renderer, 0, 0, 0, 255);
    SDL_RenderClear(r.renderer);
    SDL_RenderCopy(r.renderer, r.texture, nullptr, nullptr);
    SDL_RenderPresent(r.renderer);
}

Point SdlScreen::WindowToLogical(WindowHandle hwnd, Point p)
{
    auto it = m_renderers.find(hwnd);
    if (it != m_renderers.end() && it->second.renderer != nullptr) {
        float lx = 0, ly = 0;
        SDL_RenderWindowToLogical(it->second.renderer, p.x, p.y, &lx, &ly);
        // The float result is truncated toward zero.
        return {static_cast<int32_t>(lx), static_cast<int32_t>(ly)};
    }
    // Without a renderer there is no scaling, so the point passes through unchanged.
    return p;
}

Point SdlScreen::LogicalToWindow(WindowHandle hwnd, Point p)
{
    auto it = m_renderers.find(hwnd);
    if (it != m_renderers.end() && it->second.renderer != nullptr) {
        int wx = 0, wy = 0;
        SDL_RenderLogicalToWindow(it->second.renderer, static_cast<float>(p.x), static_cast<float>(p.y), &wx, &wy);
        return {wx, wy};
    }
    return p;
}

void SdlScreen::Forget(WindowHandle hwnd)
{
    auto it = m_renderers.find(hwnd);
    if (it == m_renderers.end())
        return;
    // The texture belongs to the renderer, so it is destroyed first.
    if (it->second.texture != nullptr)
        SDL_DestroyTexture(it->second.texture);
    if (it->second.renderer != nullptr)
        SDL_DestroyRenderer(it->second.renderer);
    m_renderers.erase(it);
}

}  // namespace plat
