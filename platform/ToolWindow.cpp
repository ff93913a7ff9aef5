/*
 * Pairs a backend tool canvas with a font to draw simple tool windows. The constructor asks the
 * current platform backend for a canvas and makes the font only when a canvas is returned. Drawing
 * and event calls go through Canvas, which stays null until the canvas has a renderer, so calls on
 * a headless or failed window do nothing. Labels and texts are decoded to code points, and Line
 * draws them glyph by glyph.
 */
#include "platform/ToolWindow.h"

#include <algorithm>

#include "platform/Font.h"
#include "platform/PlatformBackend.h"

namespace plat {

struct ToolWindow::Impl {
    std::unique_ptr<Font> font;
    // Null headless, or when the backend could not start its video.
    std::unique_ptr<IToolCanvas> canvas;
};

ToolWindow::ToolWindow(const std::string& title, int width, int height) : m_impl(std::make_unique<Impl>())
{
    m_impl->canvas = PlatformBackend::Current().OpenToolCanvas(title.c_str(), width, height);
    if (m_impl->canvas != nullptr)
        m_impl->font.reset(MakeFont());
}

ToolWindow::~ToolWindow() = default;

bool ToolWindow::IsOpen() const { return m_impl->canvas != nullptr && m_impl->canvas->HasRenderer(); }

WindowHandle ToolWindow::Handle() const { return m_impl->canvas != nullptr ? m_impl->canvas->Handle() : nullptr; }

IToolCanvas* ToolWindow::Canvas() const { return IsOpen() ? m_impl->canvas.get() : nullptr; }

void ToolWindow::Fill(const Rect& rc, uint32_t rgb)
{
    if (IToolCanvas* c = Canvas())
        c->Fill(rc, rgb);
}

void ToolWindow::Outline(const Rect& rc, uint32_t rgb)
{
    if (IToolCanvas* c = Canvas())
        c->Outline(rc, rgb);
}

Font* ToolWindow::MakeFont() { return Font::Create(-13, 400, "굴림"); }

ToolWindow::Mnemonic ToolWindow::SplitMnemonic(const std::string& label)
{
    Mnemonic m;
    const std::u32string chars = TextCodec::Decode(label);
    for (size_t i = 0; i < chars.size(); ++i) {
        // A '&' marks the next character as the mnemonic, "&&" gives a literal '&', and only the
        // first mark counts; for example, "Save &As" gives the text "Save As" with underline 5.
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
    Font* font = m_impl->font.get();
    IToolCanvas* c = Canvas();
    if (c == nullptr || font == nullptr || text.empty())
        return;
    Size size = font->Measure(text);
    int x = box.left + kTextInset;
    // Alignment 1 centres the text, 2 right-aligns it with the inset, and any other value
    // left-aligns it with the inset; for example, a box from 0 to 100 with text 40 wide centres at
    // x=30.
    if (align == 1)
        x = (box.left + box.right - size.cx) / 2;
    else if (align == 2)
        x = box.right - kTextInset - size.cx;
    // Centres the font cell vertically; for example, a box from 10 to 30 with a cell height of 16
    // gives y=12.
    const int y = (box.top + box.bottom - font->CellHeight()) / 2;
    for (size_t i = 0; i < text.size(); ++i) {
        const Font::Glyph& g = font->GetGlyph(text[i]);
        for (int row = 0; row < g.rows; ++row)
            for (int col = 0; col < g.width; ++col) {
                uint8_t a = g.alpha[static_cast<size_t>(row * g.width + col)];
                int px = x + g.left + col;
                // Pixels are clipped only against the left and right of the box; rows are not
                // checked here.
                if (a == 0 || px < box.left || px >= box.right)
                    continue;
                // Glyph rows are placed from the baseline, which is the cell top plus the ascent,
                // less the glyph's top offset.
                c->Point(px, y + font->Ascent() - g.top + row, a);
            }
        if (static_cast<int>(i) == underline) {
            // One pixel below the baseline, under the whole advance.
            const int right = std::min(x + g.advance - 1, static_cast<int>(box.right) - 1);
            // A glyph lying wholly right of the box draws no underline.
            if (right >= x)
                c->Line(std::max(x, static_cast<int>(box.left)), y + font->Ascent() + 1, right, y + font->Ascent() + 1);
        }
        // The pen keeps advancing past the box, so later glyphs stay clipped.
        x += g.advance;
    }
}

void ToolWindow::Clip(const Rect& rc)
{
    if (IToolCanvas* c = Canvas())
        c->Clip(&rc);
}

void ToolWindow::ClearClip()
{
    if (IToolCanvas* c = Canvas())
        c->Clip(nullptr);
}

void ToolWindow::Present()
{
    if (IToolCanvas* c = Canvas())
        c->Present();
}

bool ToolWindow::WaitEvent(ToolEvent& e, uint32_t ms)
{
    IToolCanvas* c = Canvas();
    return c != nullptr && c->WaitEvent(e, ms);
}

void ToolWindow::TextInput(bool on)
{
    if (IToolCanvas* c = Canvas())
        c->TextInput(on);
}

}  // namespace plat
