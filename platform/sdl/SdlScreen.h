#pragma once
// The SDL backend's frames: a renderer per window (vsync where available)
// with a streaming texture in the frame's own format (RGB565, RGB555, 24 or
// 32 bits; 8-bit frames go through their palette), its logical size the
// frame's size, scaled to the window.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <vector>

#include "platform/geometry/Rect.h"
#include "platform/image/PixelFormat.h"
#include "platform/window/WindowMessages.h"

namespace plat {

class SdlScreen {
public:
    void Present(WindowHandle hwnd, SDL_Window* win, const FrameView& frame);
    Point WindowToLogical(WindowHandle hwnd, Point p);
    Point LogicalToWindow(WindowHandle hwnd, Point p);
    // Makes the window's renderer now rather than at its first present.
    void Prepare(WindowHandle hwnd, SDL_Window* win) { RendererOf(hwnd, win); }
    void Forget(WindowHandle hwnd);

private:
    struct Renderer {
        SDL_Renderer* renderer = nullptr;
        SDL_Texture* texture = nullptr;
        Uint32 format = 0;
        int width = 0, height = 0;
        std::vector<uint32_t> scratch;  // 8-bit frames expanded through the palette
    };
    // The window's renderer, made on first use; null when none can be made.
    Renderer* RendererOf(WindowHandle hwnd, SDL_Window* win);

    std::map<WindowHandle, Renderer> m_renderers;
};

}  // namespace plat
