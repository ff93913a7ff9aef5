/*
 * Draws a small progress dialog with SDL's software renderer, or reports to stderr when there is
 * no window. The caller lays it out with rectangles kept in Impl. SetStatus and SetProgress store
 * values and call Redraw, which repaints everything and pumps events. Run either loops on SDL
 * events, turning keys and clicks into command ids for the callback until m_bClosing is set, or,
 * without a renderer, calls the callback directly.
 */
#include "platform/DialogWindow.h"

#include <cstdio>
#include <vector>

#include "platform/Font.h"
#include "platform/Platform.h"
#include "platform/TextCodec.h"

#if TAVU_HAVE_SDL
#include <SDL.h>
#endif

namespace plat {

// Holds the SDL objects and layout; window and renderer stay null when headless or when video
// fails, and every drawing path checks the renderer.
struct DialogWindow::Impl {
    struct Button {
        int id;
        std::string text;
        Rect rc;
    };
    int width = 0, height = 0;
    Rect group{}, status{}, progress{};
    std::vector<Button> buttons;
    int pressed = -1;  // button held by the mouse
    std::unique_ptr<Font> font;
#if TAVU_HAVE_SDL
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
#endif
};

DialogWindow::DialogWindow(const std::string& caption, int width, int height)
    : m_impl(std::make_unique<Impl>()), m_caption(caption)
{
    m_impl->width = width;
    m_impl->height = height;
#if TAVU_HAVE_SDL
    // No window is made when headless or when video cannot start; Handle() then returns null,
    // which switches status and progress to stderr lines.
    if (!Platform::IsHeadless() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        m_impl->window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, 0);
        if (m_impl->window != nullptr)
            m_impl->renderer = SDL_CreateRenderer(m_impl->window, -1, SDL_RENDERER_SOFTWARE);
        // The font is only created here; while it stays null, Text draws nothing.
        m_impl->font.reset(Font::Create(-13, 400, "굴림"));
    }
#endif
}

DialogWindow::~DialogWindow()
{
#if TAVU_HAVE_SDL
    if (m_impl->renderer != nullptr)
        SDL_DestroyRenderer(m_impl->renderer);
    if (m_impl->window != nullptr)
        SDL_DestroyWindow(m_impl->window);
#endif
}

WindowHandle DialogWindow::Handle() const
{
#if TAVU_HAVE_SDL
    return m_impl->window;
#else
    return nullptr;
#endif
}

void DialogWindow::SetGroup(Rect rc) { m_impl->group = rc; }
void DialogWindow::SetStatusArea(Rect rc) { m_impl->status = rc; }
void DialogWindow::SetProgressArea(Rect rc) { m_impl->progress = rc; }

void DialogWindow::AddButton(int id, const std::string& text, Rect rc)
{
    m_impl->buttons.push_back({id, text, rc});
}

void DialogWindow::SetStatus(const std::string& text)
{
    // Unchanged text returns early, so repeated calls neither print a duplicate line nor repaint.
    if (text == m_status)
        return;
    m_status = text;
    if (Handle() == nullptr)
        std::fprintf(stderr, "%s: %s\n", m_caption.c_str(), text.c_str());
    Redraw();
}

void DialogWindow::SetProgressRange(int low, int high)
{
    m_low = low;
    // A high below low is raised to low, giving an empty span; resetting m_printedTenth makes the
    // next SetProgress print a line.
    m_high = high > low ? high : low;
    m_printedTenth = -1;
    Redraw();
}

void DialogWindow::SetProgress(int position)
{
    // Clamped to the range: with 0..200, 250 becomes 200 and -5 becomes 0.
    m_pos = position < m_low ? m_low : position > m_high ? m_high : position;
    PrintProgress();
    Redraw();
}

void DialogWindow::PrintProgress()
{
    if (Handle() != nullptr)
        return;
    // Headless: one line per tenth of the range, and at both ends.
    const int span = m_high - m_low;
    // The tenth of the range reached, e.g. range 0..200 at position 45 gives 10*45/200 = 2; 10LL
    // keeps the product from overflowing int, and an empty span counts as 10 so it prints once.
    const int tenth = span > 0 ? static_cast<int>(10LL * (m_pos - m_low) / span) : 10;
    if (tenth == m_printedTenth)
        return;
    m_printedTenth = tenth;
    std::fprintf(stderr, "%s: progress %d of %d..%d\n", m_caption.c_str(), m_pos, m_low, m_high);
}

#if TAVU_HAVE_SDL
namespace {

void Fill(SDL_Renderer* r, const Rect& rc, uint8_t cr, uint8_t cg, uint8_t cb)
{
    SDL_SetRenderDrawColor(r, cr, cg, cb, 255);
    SDL_Rect s{rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
    SDL_RenderFillRect(r, &s);
}

void Frame(SDL_Renderer* r, const Rect& rc, uint8_t shade)
{
    SDL_SetRenderDrawColor(r, shade, shade, shade, 255);
    SDL_Rect s{rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
    SDL_RenderDrawRect(r, &s);
}

// Measures first so centred text starts half its width left of x, then plots each glyph's alpha
// bitmap as black points with that alpha as opacity; points at or past maxRight are skipped and
// the loop stops once the pen passes it.
void Text(SDL_Renderer* r, Font* font, const std::string& utf8, int x, int y, int maxRight, bool centre)
{
    if (font == nullptr || utf8.empty())
        return;
    std::u32string text = TextCodec::Decode(utf8, TextEncoding::Utf8);
    Size size = font->Measure(text);
    if (centre)
        x -= size.cx / 2;
    int pen = x;
    for (char32_t c : text) {
        const Font::Glyph& g = font->GetGlyph(c);
        for (int row = 0; row < g.rows; ++row)
            for (int col = 0; col < g.width; ++col) {
                uint8_t a = g.alpha[static_cast<size_t>(row * g.width + col)];
                int px = pen + g.left + col;
                if (a == 0 || px >= maxRight)
                    continue;
                SDL_SetRenderDrawColor(r, 0, 0, 0, a);
                SDL_RenderDrawPoint(r, px, y + font->Ascent() - g.top + row);
            }
        pen += g.advance;
        if (pen >= maxRight)
            break;
    }
}

}  // namespace
#endif

void DialogWindow::Redraw()
{
#if TAVU_HAVE_SDL
    SDL_Renderer* r = m_impl->renderer;
    if (r == nullptr)
        return;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    Fill(r, {0, 0, m_impl->width, m_impl->height}, 236, 233, 216);
    Frame(r, m_impl->group, 160);
    Text(r, m_impl->font.get(), m_status, m_impl->status.left, m_impl->status.top, m_impl->status.right, false);
    const Rect& p = m_impl->progress;
    Fill(r, p, 255, 255, 255);
    Frame(r, p, 120);
    const int span = m_high - m_low;
    if (span > 0) {
        // Bar width inside a 2-pixel inset: a 104-wide box, range 0..200 and position 50 give w =
        // 100*50/200 = 25.
        int w = static_cast<int>(static_cast<long long>(p.right - p.left - 4) * (m_pos - m_low) / span);
        Fill(r, {p.left + 2, p.top + 2, p.left + 2 + w, p.bottom - 2}, 49, 106, 197);
    }
    for (const Impl::Button& b : m_impl->buttons) {
        const bool down = b.id == m_impl->pressed;
        Fill(r, b.rc, down ? 200 : 244, down ? 200 : 243, down ? 196 : 238);
        Frame(r, b.rc, 90);
        Text(r, m_impl->font.get(), b.text, (b.rc.left + b.rc.right) / 2,
             (b.rc.top + b.rc.bottom) / 2 - (m_impl->font ? m_impl->font->CellHeight() / 2 : 0), b.rc.right, true);
    }
    SDL_RenderPresent(r);
    // Keep the window answering the system while a long command runs.
    SDL_PumpEvents();
#endif
}

void DialogWindow::Run(const std::function<void(int)>& onCommand, int defaultId, int cancelId)
{
    m_bClosing = false;
#if TAVU_HAVE_SDL
    if (m_impl->renderer != nullptr) {
        Redraw();
        while (!m_bClosing) {
            SDL_Event e;
            // The 100 ms timeout lets the loop re-check m_bClosing even when no events arrive.
            if (!SDL_WaitEventTimeout(&e, 100))
                continue;
            int command = 0;
            if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
                command = cancelId;
            } else if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) {
                command = defaultId;
            } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) {
                command = cancelId;
            } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
                // Hit-testing uses half-open rectangles; if buttons overlap, the last one added
                // wins.
                int hit = -1;
                for (const Impl::Button& b : m_impl->buttons)
                    if (e.button.x >= b.rc.left && e.button.x < b.rc.right && e.button.y >= b.rc.top &&
                        e.button.y < b.rc.bottom)
                        hit = b.id;
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    m_impl->pressed = hit;
                } else {
                    // A command fires only when press and release fall on the same button, so
                    // dragging off a button cancels the click.
                    if (hit != -1 && hit == m_impl->pressed)
                        command = hit;
                    m_impl->pressed = -1;
                }
                Redraw();
            } else if (e.type == SDL_WINDOWEVENT) {
                Redraw();
            }
            if (command != 0)
                onCommand(command);
        }
        return;
    }
#endif
    // Without a renderer there is no input to wait for: the default command runs at once and,
    // unless it closed the dialog, the cancel command follows.
    onCommand(defaultId);
    if (!m_bClosing)
        onCommand(cancelId);
}

}  // namespace plat
