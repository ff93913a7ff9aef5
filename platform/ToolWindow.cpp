#include "platform/ToolWindow.h"

#include <algorithm>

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
        m_impl->font.reset(MakeFont());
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

Font* ToolWindow::MakeFont()
{
    return Font::Create(-13, 400, "굴림");
}

ToolWindow::Mnemonic ToolWindow::SplitMnemonic(const std::string& label)
{
    Mnemonic m;
    const std::u32string chars = TextCodec::Decode(label);
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == U'&' && i + 1 < chars.size()) {
            ++i;
            if (chars[i] != U'&' && m.underline < 0)
                m.underline = static_cast<int>(m.text.size());
        }
        m.text.push_back(chars[i]);
    }
    return m;
}

void ToolWindow::Text(const std::string& bytes, const Rect& box, int align, TextEncoding encoding)
{
    if (bytes.empty())
        return;
    Line(TextCodec::Decode(bytes, encoding), box, align, -1);
}

void ToolWindow::Label(const std::string& text, const Rect& box, int align)
{
    const Mnemonic m = SplitMnemonic(text);
    Line(m.text, box, align, m.underline);
}

void ToolWindow::Line(const std::u32string& text, const Rect& box, int align, int underline)
{
#if TAVU_HAVE_SDL
    Font* font = m_impl->font.get();
    SDL_Renderer* r = m_impl->renderer;
    if (r == nullptr || font == nullptr || text.empty())
        return;
    Size size = font->Measure(text);
    int x = box.left + kTextInset;
    if (align == 1)
        x = (box.left + box.right - size.cx) / 2;
    else if (align == 2)
        x = box.right - kTextInset - size.cx;
    const int y = (box.top + box.bottom - font->CellHeight()) / 2;
    for (size_t i = 0; i < text.size(); ++i) {
        const Font::Glyph& g = font->GetGlyph(text[i]);
        for (int row = 0; row < g.rows; ++row)
            for (int col = 0; col < g.width; ++col) {
                uint8_t a = g.alpha[static_cast<size_t>(row * g.width + col)];
                int px = x + g.left + col;
                if (a == 0 || px < box.left || px >= box.right)
                    continue;
                SDL_SetRenderDrawColor(r, 0, 0, 0, a);
                SDL_RenderDrawPoint(r, px, y + font->Ascent() - g.top + row);
            }
        if (static_cast<int>(i) == underline) {
            // One pixel below the baseline, under the whole advance.
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            const int right = std::min(x + g.advance - 1, static_cast<int>(box.right) - 1);
            if (right >= x)
                SDL_RenderDrawLine(r, std::max(x, static_cast<int>(box.left)), y + font->Ascent() + 1, right,
                                   y + font->Ascent() + 1);
        }
        x += g.advance;
    }
#else
    (void)text;
    (void)box;
    (void)align;
    (void)underline;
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
