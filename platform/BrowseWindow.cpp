/*
 * A file browse window. With a renderer it draws a fixed layout through SDL and passes clicks and
 * keys to a BrowseWindowHost; without one it plays commands from the TAVU_BROWSE setting against
 * that host. The host hears each input and can answer through SetRows, SetSelection and End. Run
 * keeps going until End is called, and returns the ok flag that End stored. When there is no
 * window, SetRows writes the folder and each row to stderr instead of showing them.
 */
#include "platform/BrowseWindow.h"

#include <cstdio>
#include <sstream>

#include "platform/Font.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "platform/TextCodec.h"

#if TAVU_HAVE_SDL
#include <SDL.h>
#endif

namespace plat {

namespace {

// 245 x 169 dialog units of a 10-point system face: two pixels a unit.
constexpr int kUnit = 2;
// Converts dialog units to a pixel rect of left, top, right and bottom: Units(7, 23, 231, 107)
// gives {14, 46, 476, 260}.
Rect Units(int x, int y, int w, int h)
{
    return {x * kUnit, y * kUnit, (x + w) * kUnit, (y + h) * kUnit};
}
const Rect kList = Units(7, 23, 231, 107);
const Rect kFolder = Units(33, 7, 159, 12);
const Rect kUp = Units(199, 8, 16, 12);
const Rect kName = Units(53, 133, 128, 12);
const Rect kType = Units(53, 148, 128, 12);
const Rect kOk = Units(188, 134, 50, 11);
const Rect kCancel = Units(188, 148, 50, 11);
// Rows and the list header are each 20 pixels high.
constexpr int kRowHeight = 20;
constexpr int kHeaderHeight = 20;
// Column widths in pixels add up to 440, inside the list's 462-pixel width.
constexpr int kColumns[3] = {170, 100, 170};  // "Name", "Size" (right-aligned), "Date/Time"

bool Inside(const Rect& r, int x, int y)
{
    // The rect is half-open: a point on the right or bottom edge is outside, so two touching rects
    // never both claim it.
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

struct BrowseWindow::Impl {
    // SetRows sets it back to 0 and the mouse wheel changes it.
    int scroll = 0;  // first row shown
    std::unique_ptr<Font> font;
#if TAVU_HAVE_SDL
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
#endif
};

BrowseWindow::BrowseWindow(WindowHandle owner, const std::string& title, BrowseWindowHost* host)
    : m_impl(std::make_unique<Impl>()), m_host(host), m_title(title)
{
    (void)owner;
#if TAVU_HAVE_SDL
    // When headless, or when the video subsystem fails, no window or renderer is made; Run then
    // plays the script, and SetRows echoes to stderr.
    if (!Platform::IsHeadless() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        m_impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          245 * kUnit, 169 * kUnit, 0);
        if (m_impl->window != nullptr)
            m_impl->renderer = SDL_CreateRenderer(m_impl->window, -1, SDL_RENDERER_SOFTWARE);
        m_impl->font.reset(Font::Create(-13, 400, "굴림"));
    }
#endif
}

BrowseWindow::~BrowseWindow()
{
#if TAVU_HAVE_SDL
    // Each is destroyed only if it was made, the renderer before the window it draws into.
    if (m_impl->renderer != nullptr)
        SDL_DestroyRenderer(m_impl->renderer);
    if (m_impl->window != nullptr)
        SDL_DestroyWindow(m_impl->window);
#endif
}

WindowHandle BrowseWindow::Handle() const
{
#if TAVU_HAVE_SDL
    return m_impl->window;
#else
    return nullptr;
#endif
}

void BrowseWindow::SetRows(std::vector<BrowseRow> rows)
{
    m_rows = std::move(rows);
    // A new list clears the selection and scrolls back to the top, because old row indices no
    // longer apply.
    m_selRow = m_selCol = -1;
    m_impl->scroll = 0;
    if (Handle() == nullptr) {
        std::fprintf(stderr, "%s: folder %s, type %s, %zu rows\n", m_title.c_str(), Shown(m_folder).c_str(),
                     m_filter.c_str(), m_rows.size());
        for (const BrowseRow& r : m_rows)
            std::fprintf(stderr, "%s: %s | %s | %s\n", m_title.c_str(), Shown(r.name).c_str(), r.size.c_str(),
                         r.time.c_str());
    }
}

std::string BrowseWindow::Shown(const std::string& name) const
{
    // Names are stored in m_nameEncoding; when that is code page 949 they are converted to UTF-8
    // for output and script matching.
    return m_nameEncoding == TextEncoding::Cp949 ? TextCodec::Cp949ToUtf8(name) : name;
}

void BrowseWindow::SetSelection(int row, int column)
{
    m_selRow = row;
    m_selCol = column;
}

void BrowseWindow::End(bool ok)
{
    m_bEnded = true;
    m_bOk = ok;
}

void BrowseWindow::RunScript()
{
    // Commands are split by ";" or new lines, each a verb with an optional argument after the
    // first space, as in "name a.txt; ok".
    const char* script = Settings::Get("TAVU_BROWSE");
    std::string text = script != nullptr ? script : "";
    for (char& c : text)
        if (c == '\n')
            c = ';';
    std::stringstream in(text);
    std::string cmd;
    // Matches a row by its shown (UTF-8) name against the script's text; -1 when no row matches.
    auto find = [&](const std::string& name) {
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (Shown(m_rows[i].name) == name)
                return static_cast<int>(i);
        return -1;
    };
    // The loop stops as soon as a command ends the window, so later commands do not run.
    while (!m_bEnded && std::getline(in, cmd, ';')) {
        // Leading spaces and trailing spaces or CR are trimmed, so " click a.txt \r" gives the
        // verb "click" and the argument "a.txt".
        while (!cmd.empty() && cmd.front() == ' ')
            cmd.erase(cmd.begin());
        while (!cmd.empty() && (cmd.back() == ' ' || cmd.back() == '\r'))
            cmd.pop_back();
        const size_t sp = cmd.find(' ');
        const std::string verb = cmd.substr(0, sp);
        const std::string arg = sp == std::string::npos ? "" : cmd.substr(sp + 1);
        // A click passes -1 when no row matches, just as a click below the rows does in Run; a
        // double click is sent only for a row that was found.
        if (verb == "click")
            m_host->OnRowClick(find(arg), 0);
        else if (verb == "dblclick" && find(arg) >= 0)
            m_host->OnRowDoubleClick(find(arg));
        else if (verb == "up")
            m_host->OnUp();
        else if (verb == "name")
            m_name = arg;
        else if (verb == "ok")
            m_host->OnOk();
        else if (verb == "cancel")
            m_host->OnCancel();
        else if (!verb.empty())
            std::fprintf(stderr, "%s: unknown browse command \"%s\"\n", m_title.c_str(), cmd.c_str());
    }
    // A script that runs out without ending the window cancels it, as closing the window would; if
    // the host still has not ended it, End(false) does, so Run returns.
    if (!m_bEnded)
        m_host->OnCancel();
    if (!m_bEnded)
        End(false);
}

#if TAVU_HAVE_SDL
namespace {

void Fill(SDL_Renderer* r, const Rect& rc, uint32_t rgb)
{
    // rgb holds 0xRRGGBB, so 0xD4D0C8 gives 212, 208 and 200.
    SDL_SetRenderDrawColor(r, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255);
    SDL_Rect s{rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
    SDL_RenderFillRect(r, &s);
}

void Outline(SDL_Renderer* r, const Rect& rc, uint32_t rgb)
{
    SDL_SetRenderDrawColor(r, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255);
    SDL_Rect s{rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
    SDL_RenderDrawRect(r, &s);
}

// One line of text in the box, vertically centred; align 0 left, 1 centre,
// 2 right.
void Text(SDL_Renderer* r, Font* font, const std::string& bytes, const Rect& box, int align,
          TextEncoding encoding = TextEncoding::Utf8)
{
    if (font == nullptr || bytes.empty())
        return;
    // Text starts 3 pixels in from the left; centred text is placed in the middle of the box, and
    // right-aligned text ends 3 pixels before the right edge.
    std::u32string text = TextCodec::Decode(bytes, encoding);
    Size size = font->Measure(text);
    int x = box.left + 3;
    if (align == 1)
        x = (box.left + box.right - size.cx) / 2;
    else if (align == 2)
        x = box.right - 3 - size.cx;
    // The text's cell height is centred in the box; each glyph row is then placed from the ascent,
    // which is the baseline.
    const int y = (box.top + box.bottom - font->CellHeight()) / 2;
    for (char32_t c : text) {
        const Font::Glyph& g = font->GetGlyph(c);
        for (int row = 0; row < g.rows; ++row)
            for (int col = 0; col < g.width; ++col) {
                uint8_t a = g.alpha[static_cast<size_t>(row * g.width + col)];
                int px = x + g.left + col;
                // Pixels with zero alpha are skipped, and clipping here is horizontal only;
                // vertical clipping comes from the renderer's clip rect.
                if (a == 0 || px < box.left || px >= box.right)
                    continue;
                // Black, with the glyph's alpha as opacity, which depends on the blend mode Redraw
                // sets.
                SDL_SetRenderDrawColor(r, 0, 0, 0, a);
                SDL_RenderDrawPoint(r, px, y + font->Ascent() - g.top + row);
            }
        x += g.advance;
    }
}

}  // namespace
#endif

void BrowseWindow::Redraw()
{
#if TAVU_HAVE_SDL
    SDL_Renderer* r = m_impl->renderer;
    if (r == nullptr)
        return;
    Font* f = m_impl->font.get();
    // Blending is required for the glyph alpha in Text to show as partial cover.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    Fill(r, {0, 0, 245 * kUnit, 169 * kUnit}, 0xD4D0C8);
    Text(r, f, "Folder", Units(7, 8, 22, 10), 0);
    Fill(r, kFolder, 0xFFFFFF);
    Outline(r, kFolder, 0x808080);
    // The folder and the file name are drawn in m_nameEncoding; labels and the type filter are
    // UTF-8.
    Text(r, f, m_folder, kFolder, 0, m_nameEncoding);
    for (const auto& [rc, label] : {std::pair{kUp, "Up"}, std::pair{kOk, "Ok"}, std::pair{kCancel, "Cancel"}}) {
        Fill(r, rc, 0xECE9D8);
        Outline(r, rc, 0x404040);
        Text(r, f, label, rc, 1);
    }
    Text(r, f, "FileName (&N):", Units(7, 134, 45, 10), 0);
    Text(r, f, "FileType (&T):", Units(7, 147, 45, 10), 0);
    Fill(r, kName, 0xFFFFFF);
    Outline(r, kName, 0x808080);
    Text(r, f, m_name, kName, 0, m_nameEncoding);
    Fill(r, kType, 0xFFFFFF);
    Outline(r, kType, 0x808080);
    Text(r, f, m_filter, kType, 0);

    // The list: a header, then owner-drawn cells.
    Fill(r, kList, 0xFFFFFF);
    static const char* heads[3] = {"Name", "Size", "Date/Time"};
    int x = kList.left;
    for (int c = 0; c < 3; ++c) {
        Rect h{x, kList.top, x + kColumns[c], kList.top + kHeaderHeight};
        Fill(r, h, 0xECE9D8);
        Outline(r, h, 0x808080);
        Text(r, f, heads[c], h, 0);
        x += kColumns[c];
    }
    // Rows are clipped to the area under the header, so a partly shown last row stops at the
    // list's bottom.
    SDL_Rect clip{kList.left, kList.top + kHeaderHeight, kList.right - kList.left,
                  kList.bottom - kList.top - kHeaderHeight};
    SDL_RenderSetClipRect(r, &clip);
    for (size_t i = static_cast<size_t>(m_impl->scroll); i < m_rows.size(); ++i) {
        // Tops are counted from the first row shown: with a scroll of 2, row 2 sits just under the
        // header, and drawing stops at the first row whose top reaches the list's bottom.
        const int top = kList.top + kHeaderHeight + static_cast<int>(i - m_impl->scroll) * kRowHeight;
        if (top >= kList.bottom)
            break;
        const std::string* cells[3] = {&m_rows[i].name, &m_rows[i].size, &m_rows[i].time};
        x = kList.left;
        for (int c = 0; c < 3; ++c) {
            // One pixel larger than the cell, grey, outlined by the row's state.
            Rect cell{x - 1, top - 1, x + kColumns[c] + 1, top + kRowHeight + 1};
            uint32_t outline = 0xFFFFFF;
            // In the selected row the selected column gets a light outline and the others a dark
            // one; every other row is outlined in white.
            if (static_cast<int>(i) == m_selRow)
                outline = c == m_selCol ? 0xCCCCCC : 0x777777;
            Fill(r, cell, 0x888888);
            Outline(r, cell, outline);
            // The Size column is right-aligned, and only the name column uses the name encoding.
            Text(r, f, *cells[c], {x, top, x + kColumns[c], top + kRowHeight}, c == 1 ? 2 : 0,
                 c == 0 ? m_nameEncoding : TextEncoding::Utf8);
            x += kColumns[c];
        }
    }
    SDL_RenderSetClipRect(r, nullptr);
    Outline(r, kList, 0x808080);
    SDL_RenderPresent(r);
#endif
}

bool BrowseWindow::Run()
{
    // Reset so that a second Run starts without the previous result.
    m_bEnded = false;
    m_bOk = false;
#if TAVU_HAVE_SDL
    if (m_impl->renderer != nullptr) {
        SDL_StartTextInput();
        Redraw();
        while (!m_bEnded) {
            SDL_Event e;
            // Waits at most 100 ms; on a timeout it loops back to test m_bEnded without redrawing.
            if (!SDL_WaitEventTimeout(&e, 100))
                continue;
            // Closing the window counts as Cancel.
            if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
                m_host->OnCancel();
            } else if (e.type == SDL_KEYDOWN) {
                SDL_Keycode k = e.key.keysym.sym;
                if (k == SDLK_RETURN || k == SDLK_KP_ENTER)
                    m_host->OnOk();
                else if (k == SDLK_ESCAPE)
                    m_host->OnCancel();
                else if (k == SDLK_BACKSPACE && !m_name.empty()) {
                    // Drop one UTF-8 character.
                    size_t n = m_name.size() - 1;
                    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the last character's
                    // lead byte and cuts there: for "aé" (61 C3 A9), n goes from 2 to 1 and the
                    // name becomes "a".
                    while (n > 0 && (static_cast<unsigned char>(m_name[n]) & 0xC0) == 0x80)
                        --n;
                    m_name.resize(n);
                }
            } else if (e.type == SDL_TEXTINPUT) {
                m_name += e.text.text;
            } else if (e.type == SDL_MOUSEWHEEL) {
                // The scroll is kept between 0 and the last row, so at least one row stays in
                // view; an empty list gives -1 here, which the lower bound turns back into 0.
                int maxScroll = static_cast<int>(m_rows.size()) - 1;
                m_impl->scroll -= e.wheel.y;
                if (m_impl->scroll > maxScroll)
                    m_impl->scroll = maxScroll;
                if (m_impl->scroll < 0)
                    m_impl->scroll = 0;
            } else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
                const int mx = e.button.x, my = e.button.y;
                if (Inside(kOk, mx, my)) {
                    m_host->OnOk();
                } else if (Inside(kCancel, mx, my)) {
                    m_host->OnCancel();
                } else if (Inside(kUp, mx, my)) {
                    m_host->OnUp();
                } else if (Inside(kList, mx, my) && my >= kList.top + kHeaderHeight) {
                    // The row comes from the click's height below the header plus the scroll, so a
                    // click at y 111 with scroll 0 gives row 2. The column comes from the summed
                    // widths, so any click right of 270 pixels from the list's left counts as
                    // column 2.
                    int row = m_impl->scroll + (my - kList.top - kHeaderHeight) / kRowHeight;
                    int column = mx < kList.left + kColumns[0]                  ? 0
                                 : mx < kList.left + kColumns[0] + kColumns[1] ? 1
                                                                                : 2;
                    if (row >= static_cast<int>(m_rows.size()))
                        row = -1;
                    // A double click below the rows is passed on as a single click on row -1.
                    if (e.button.clicks >= 2 && row >= 0)
                        m_host->OnRowDoubleClick(row);
                    else
                        m_host->OnRowClick(row, column);
                }
            }
            // The window is redrawn after each handled event unless that event ended it.
            if (!m_bEnded)
                Redraw();
        }
        SDL_StopTextInput();
        return m_bOk;
    }
#endif
    // Without a renderer the window runs the script instead.
    RunScript();
    return m_bOk;
}

}  // namespace plat
