/*
 * Draws a tool window with SDL. The constructor makes a centred window, a software renderer and a
 * font; the drawing methods paint into the renderer's back buffer, and Present shows it. Colours
 * come as 0xRRGGBB, while Point and Line always draw black. WaitEvent turns SDL's queued events
 * into ToolEvents for the dialog's loop, and TextInput controls whether typed text arrives.
 */
#include "platform/sdl/SdlToolCanvas.h"

#include "platform/image/Font.h"
#include "platform/image/ToolText.h"

namespace plat {

namespace {

// Rects are right- and bottom-exclusive: {10, 20, 30, 25} becomes x 10, y 20, w 20, h 5.
SDL_Rect SdlRectOf(const Rect& rc) { return {rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top}; }

}  // namespace

SdlToolCanvas::SdlToolCanvas(const char* title, int width, int height)
{
    m_window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    // Each step needs the one before: with no window there is no renderer, and without a renderer
    // the blend mode is not set.
    if (m_window != nullptr)
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (m_renderer != nullptr)
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    m_font.reset(ToolText::MakeFont());
}

SdlToolCanvas::~SdlToolCanvas()
{
    // The renderer is destroyed before the window it draws into.
    if (m_renderer != nullptr)
        SDL_DestroyRenderer(m_renderer);
    if (m_window != nullptr)
        SDL_DestroyWindow(m_window);
}

void SdlToolCanvas::Fill(const Rect& rc, uint32_t rgb)
{
    // 0x3366CC gives red 0x33, green 0x66 and blue 0xCC, fully opaque.
    SDL_SetRenderDrawColor(m_renderer, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255);
    const SDL_Rect s = SdlRectOf(rc);
    SDL_RenderFillRect(m_renderer, &s);
}

void SdlToolCanvas::Outline(const Rect& rc, uint32_t rgb)
{
    SDL_SetRenderDrawColor(m_renderer, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255);
    const SDL_Rect s = SdlRectOf(rc);
    SDL_RenderDrawRect(m_renderer, &s);
}

void SdlToolCanvas::Point(int x, int y, uint8_t alpha)
{
    // Black at the given alpha: with blending on, an alpha of 128 darkens the pixel by half.
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, alpha);
    SDL_RenderDrawPoint(m_renderer, x, y);
}

void SdlToolCanvas::Line(int x0, int y0, int x1, int y1)
{
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderDrawLine(m_renderer, x0, y0, x1, y1);
}

void SdlToolCanvas::Text(const std::u32string& text, const Rect& box, int align, int underline)
{
    // Without a font, text is skipped.
    if (m_font != nullptr)
        ToolText::Draw(*this, *m_font, text, box, align, underline);
}

void SdlToolCanvas::Clip(const Rect* rc)
{
    // A null rect removes the clip, so drawing covers the whole window again.
    if (rc == nullptr) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    const SDL_Rect s = SdlRectOf(*rc);
    SDL_RenderSetClipRect(m_renderer, &s);
}

void SdlToolCanvas::Present()
{
    SDL_RenderPresent(m_renderer);
    // Keep the window answering the system while a long command runs.
    SDL_PumpEvents();
}

void SdlToolCanvas::TextInput(bool on)
{
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

bool SdlToolCanvas::WaitEvent(ToolEvent& out, uint32_t ms)
{
    SDL_Event e;
    // On timeout or error it returns false and leaves out untouched.
    if (!SDL_WaitEventTimeout(&e, static_cast<int>(ms)))
        return false;
    // Cleared first so fields of one event kind never leak into another. Events not listed below
    // still return true with the cleared defaults.
    out = ToolEvent{};
    switch (e.type) {
    case SDL_QUIT:
        out.kind = ToolEvent::Close;
        break;
    case SDL_WINDOWEVENT:
        out.kind = e.window.event == SDL_WINDOWEVENT_CLOSE ? ToolEvent::Close : ToolEvent::Window;
        break;
    case SDL_KEYDOWN: {
        out.kind = ToolEvent::KeyDown;
        const SDL_Keycode k = e.key.keysym.sym;
        // Only these three keys are named; any other key gives KeyDown with the default key. Typed
        // characters arrive as Text events while TextInput is on.
        if (k == SDLK_RETURN || k == SDLK_KP_ENTER)
            out.key = ToolEvent::Enter;
        else if (k == SDLK_ESCAPE)
            out.key = ToolEvent::Escape;
        else if (k == SDLK_BACKSPACE)
            out.key = ToolEvent::Backspace;
        break;
    }
    case SDL_TEXTINPUT:
        out.kind = ToolEvent::Text;
        out.text = e.text.text;
        break;
    case SDL_MOUSEWHEEL:
        out.kind = ToolEvent::Wheel;
        out.wheel = e.wheel.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        out.kind = e.type == SDL_MOUSEBUTTONDOWN ? ToolEvent::ButtonDown : ToolEvent::ButtonUp;
        // Left, middle and right become 1, 2 and 3; any other button becomes 0.
        out.button = e.button.button == SDL_BUTTON_LEFT     ? 1
                     : e.button.button == SDL_BUTTON_MIDDLE ? 2
                     : e.button.button == SDL_BUTTON_RIGHT  ? 3
                                                            : 0;
        out.clicks = e.button.clicks;
        out.x = e.button.x;
        out.y = e.button.y;
        break;
    default:
        break;
    }
    return true;
}

}  // namespace plat
