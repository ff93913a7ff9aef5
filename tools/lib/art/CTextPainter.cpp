/*
 * Renders UTF-8 text into a CRlePicture with a scalable font. Width sums glyph advances. Draw
 * builds an 8-bit coverage map of the whole string, then paints a gradient fill and a square-grown
 * outline from it. Picture sizes a new picture to the text plus padding.
 */
#include "tools/lib/art/CTextPainter.h"

#include <algorithm>
#include <vector>

#include "platform/host/TextCodec.h"
#include "platform/image/Font.h"

CTextPainter::CTextPainter(int height, bool bold, bool serif)
    : m_font(plat::Font::Create(height, bold ? 700 : 400, serif ? "Times New Roman" : "Gulim")), m_height(height)
{
}

CTextPainter::~CTextPainter() { delete m_font; }

int CTextPainter::Width(const std::string& utf8)
{
    // With no font object, both Width and Draw fall back to the picture's built-in text. Its scale
    // is an eighth of the cell height, at least 1: height 24 gives scale 3.
    if (m_font == nullptr)
        return CRlePicture::TextWidth(utf8, std::max(1, m_height / 8));
    int w = 0;
    for (char32_t c : plat::TextCodec::Decode(utf8))
        w += m_font->GetGlyph(c).advance;
    return w;
}

void CTextPainter::Draw(CRlePicture& p, int x, int y, const std::string& utf8, uint16_t top, uint16_t bottom,
                        uint16_t outline, int ow)
{
    if (m_font == nullptr) {
        p.Text(x, y, utf8, top, std::max(1, m_height / 8));
        return;
    }
    // Coverage of the whole text first, then outline and fill from it.
    const int w = Width(utf8) + 2 * ow + 4, h = m_height + 2 * ow + 4;
    std::vector<uint8_t> cov(static_cast<std::size_t>(w) * h, 0);
    int pen = ow + 2;
    const int base = ow + 2 + m_font->Ascent();
    for (char32_t c : plat::TextCodec::Decode(utf8)) {
        const plat::Font::Glyph& g = m_font->GetGlyph(c);
        for (int r = 0; r < g.rows; ++r)
            for (int i = 0; i < g.width; ++i) {
                const int gx = pen + g.left + i, gy = base - g.top + r;
                if (gx >= 0 && gy >= 0 && gx < w && gy < h) {
                    uint8_t& v = cov[static_cast<std::size_t>(gy) * w + gx];
                    // Taking the max rather than the sum keeps overlapping glyphs within 255.
                    v = std::max(v, g.alpha[static_cast<std::size_t>(r) * g.width + i]);
                }
            }
        pen += g.advance;
    }
    auto at = [&](int i, int j) {
        return i < 0 || j < 0 || i >= w || j >= h ? 0 : cov[static_cast<std::size_t>(j) * w + i];
    };
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int near = 0;
            // Near is the strongest coverage within ow pixels in a square. With ow 0 it is only
            // the pixel itself.
            for (int dy = -ow; dy <= ow; ++dy)
                for (int dx = -ow; dx <= ow; ++dx)
                    near = std::max(near, static_cast<int>(at(i + dx, j + dy)));
            const int a = at(i, j);
            // The gradient weight is 0 at the cell top and 256 at m_height rows below it.
            const uint16_t fill = CRlePicture::Mix(top, bottom, (j - ow - 2) * 256 / std::max(1, m_height));
            // Coverage of 96 or more counts as inside, and its fill weight a*256/200 hits the cap
            // at coverage 200. Pixels neither inside nor near are left as they are.
            if (a >= 96)
                p.Set(x + i - ow - 2, y + j - ow - 2, CRlePicture::Mix(outline, fill, std::min(256, a * 256 / 200)));
            else if (near >= 96 && ow > 0)
                p.Set(x + i - ow - 2, y + j - ow - 2, outline);
        }
}

CRlePicture CTextPainter::Picture(const std::string& utf8, uint16_t top, uint16_t bottom, uint16_t outline, int pad,
                                  int ow)
{
    CRlePicture p(Width(utf8) + 2 * pad, m_height + 2 * pad);
    Draw(p, pad, pad, utf8, top, bottom, outline, ow);
    return p;
}
