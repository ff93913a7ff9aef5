/*
 * Renders UTF-8 text into a CRlePicture in one of two ways. With a platform font, each decoded
 * code point's coverage bitmap is drawn along a pen that moves by the glyph's advance. When m_font
 * is null, it uses the picture's own 5x7 text scaled by height / 8, at least 1.
 */
#include "tools/lib/art/CGlyphPainter.h"

#include "platform/host/TextCodec.h"
#include "platform/image/Font.h"

// Weight 700 for bold and 400 otherwise; m_font is owned here and deleted in the destructor.
CGlyphPainter::CGlyphPainter(int height, bool bold)
    : m_font(plat::Font::Create(height, bold ? 700 : 400, "굴림")), m_height(height)
{
}

CGlyphPainter::~CGlyphPainter() { delete m_font; }

uint16_t CGlyphPainter::Mix(uint16_t c0, uint16_t c1, int a)
{
    // Rounded blend per channel: a 128 between v0 0 and v1 31 gives (3968 + 127) / 255 = 16.
    auto ch = [a](int v0, int v1) { return (v0 * (255 - a) + v1 * a + 127) / 255; };
    const int r = ch(c0 >> 11, c1 >> 11);
    const int g = ch((c0 >> 5) & 63, (c1 >> 5) & 63);
    const int b = ch(c0 & 31, c1 & 31);
    return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

int CGlyphPainter::Width(const std::string& utf8)
{
    if (m_font == nullptr)
        return CRlePicture::TextWidth(utf8, FallbackScale());
    return m_font->Measure(plat::TextCodec::Decode(utf8)).cx;
}

void CGlyphPainter::Draw(CRlePicture& pic, int x, int y, const std::string& utf8, uint16_t colour)
{
    if (m_font == nullptr) {
        pic.Text(x, y, utf8, colour, FallbackScale());
        return;
    }
    // Draw's y is the cell top, so the baseline sits one ascent below it.
    const int baseline = y + m_font->Ascent();
    int pen = x;
    for (char32_t c : plat::TextCodec::Decode(utf8)) {
        const plat::Font::Glyph& g = m_font->GetGlyph(c);
        for (int gy = 0; gy < g.rows; ++gy)
            for (int gx = 0; gx < g.width; ++gx) {
                const int a = g.alpha[static_cast<size_t>(gy) * g.width + gx];
                // Glyph rows run down from the glyph's top, which lies g.top above the baseline.
                const int px = pen + g.left + gx, py = baseline - g.top + gy;
                if (a == 0)
                    continue;
                if (pic.Opaque(px, py))
                    pic.Set(px, py, Mix(pic.At(px, py), colour, a));
                else if (a >= 128)
                    pic.Set(px, py, colour);
            }
        pen += g.advance;
    }
}

void CGlyphPainter::DrawCentred(CRlePicture& pic, int cx, int cy, const std::string& utf8, uint16_t colour)
{
    Draw(pic, cx - Width(utf8) / 2, cy - m_height / 2, utf8, colour);
}
