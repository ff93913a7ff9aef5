#include "platform/ToolWindow.h"

#include "platform/Font.h"
#include "platform/Platform.h"

#if TAVU_HAVE_SDL
#include <SDL.h>
#endif

namespace plat {

struct ToolWindow::Impl {
    std::unique_ptr<Font> font;
#if TAVU_HAVE_SDL
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
#endif
};

ToolWindow::ToolWindow(const std::string& title, int width, int height) : m_impl(std::make_unique<Impl>())
{
#if TAVU_HAVE_SDL
    if (!Platform::IsHeadless() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        m_impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, 0);
        if (m_impl->window != nullptr)
            m_impl->renderer = SDL_CreateRenderer(m_impl->window, -1, SDL_RENDERER_SOFTWARE);
        if (m_impl->renderer != nullptr)
            SDL_SetRenderDrawBlendMode(m_impl->renderer, SDL_BLENDMODE_BLEND);
        m_impl->font.reset(Font::Create(-13, 400, "굴림"));
    }
#else
    (void)title;
    (void)width;
    (void)height;
#endif
}

ToolWindow::~ToolWindow()
{
#if TAVU_HAVE_SDL
    if (m_impl->renderer != nullptr)
        SDL_DestroyRenderer(m_impl->renderer);
    if (m_impl->window != nullptr)
        SDL_DestroyWindow(m_impl->window);
#endif
}

bool ToolWindow::IsOpen() const
{
#if TAVU_HAVE_SDL
    return m_impl->renderer != nullptr;
#else
    return false;
#endif
}

WindowHandle ToolWindow::Handle() const
{
#if TAVU_HAVE_SDL
    return m_impl->window;
#else
    return nullptr;
#endif
}

void ToolWindow::Fill(const Rect& rc, uint32_t rgb)
{
#if TAVU_HAVE_SDL
    if (m_impl->renderer == nullptr)
        return;
    SDL_SetRenderDrawColor(m_impl->renderer, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255);
    SDL_Rect s{rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
    SDL_RenderFillRect(m_impl->renderer, &s);
#else
    (void)rc;
    (void)rgb;
#endif
}

void ToolWindow::Outline(const Rect& rc, uint32_t rgb)
{
#if TAVU_HAVE_SDL
    if (m_impl->renderer == nullptr)
        return;
    SDL_SetRenderDrawColor(m_impl->renderer, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255);
    SDL_Rect s{rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
    SDL_RenderDrawRect(m_impl->renderer, &s);
#else
    (void)rc;
    (void)rgb;
#endif
}

void ToolWindow::Text(const std::string& bytes, const Rect& box, int align, TextEncoding encoding)
{
#if TAVU_HAVE_SDL
    Font* font = m_impl->font.get();
    SDL_Renderer* r = m_impl->renderer;
    if (r == nullptr || font == nullptr || bytes.empty())
        return;
    std::u32string text = TextCodec::Decode(bytes, encoding);
    Size size = font->Measure(text);
    int x = box.left + 3;
    if (align == 1)
        x = (box.left + box.right - size.cx) / 2;
    else if (align == 2)
        x = box.right - 3 - size.cx;
    const int y = (box.top + box.bottom - font->CellHeight()) / 2;
    for (char32_t c : text) {
        const Font::Glyph& g = font->GetGlyph(c);
        for (int row = 0; row < g.rows; ++row)
            for (int col = 0; col < g.width; ++col) {
                uint8_t a = g.alpha[static_cast<size_t>(row * g.width + col)];
                int px = x + g.left + col;
                if (a == 0 || px < box.left || px >= box.right)
                    continue;
                SDL_SetRenderDrawColor(r, 0, 0, 0, a);
                SDL_RenderDrawPoint(r, px, y + font->Ascent() - g.top + row);
            }
        x += g.advance;
    }
#else
    (void)bytes;
    (void)box;
    (void)align;
    (void)encoding;
#endif
}

void ToolWindow::Clip(const Rect& rc)
{
#if TAVU_HAVE_SDL
    if (m_impl->renderer == nullptr)
        return;
    SDL_Rect s{rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
    SDL_RenderSetClipRect(m_impl->renderer, &s);
#else
    (void)rc;
#endif
}

void ToolWindow::ClearClip()
{
#if TAVU_HAVE_SDL
    if (m_impl->renderer != nullptr)
        SDL_RenderSetClipRect(m_impl->renderer, nullptr);
#endif
}

void ToolWindow::Present()
{
#if TAVU_HAVE_SDL
    if (m_impl->renderer == nullptr)
        return;
    SDL_RenderPresent(m_impl->renderer);
    // Keep the window answering the system while a long command runs.
    SDL_PumpEvents();
#endif
}

}  // namespace plat
