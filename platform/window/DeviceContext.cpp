/*
 * Draws into pixel memory owned by the caller, set by SetTarget or SelectBitmap. Pixels are read
 * and written as 1 to 3 little-endian bytes, and 8-bit targets map colours to the nearest palette
 * entry. Text is decoded with the selected encoding, and each glyph's alpha is blended in with
 * Blend. BitBlt clips to both contexts and converts between formats. The drawing attributes and
 * the selected font persist between calls, and each setter answers the previous value.
 */
#include "platform/window/DeviceContext.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string_view>

#include "platform/host/TextCodec.h"
#include "platform/image/Bitmap.h"
#include "platform/image/Font.h"

namespace plat {

namespace {

uint32_t ReadPixel(const uint8_t* p, int bpp)
{
    switch (bpp) {
    case 1:
        return p[0];
    case 2:
        return static_cast<uint32_t>(p[0] | (p[1] << 8));
    default:
        // Covers 3 and 4 bytes per pixel; the fourth byte is never read.
        return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
    }
}

void WritePixel(uint8_t* p, int bpp, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    if (bpp >= 2)
        p[1] = static_cast<uint8_t>(v >> 8);
    if (bpp >= 3)
        p[2] = static_cast<uint8_t>(v >> 16);
    // The fourth byte of a 32-bit pixel is always written as 0.
    if (bpp == 4)
        p[3] = 0;
}

// The nearest palette entry (8-bit targets).
uint32_t NearestIndex(const uint8_t* palette, ColorRef c)
{
    if (palette == nullptr)
        return 0;
    // Palette entries are red, green, blue and flags, four bytes each, and the distance is the
    // squared RGB distance. The strict < keeps the lowest index on ties. For example, Rgb(250,0,0)
    // against an entry (255,0,0) gives d = 25.
    int best = 0, bestD = 1 << 30;
    for (int i = 0; i < 256; ++i) {
        int dr = palette[i * 4] - RedOf(c), dg = palette[i * 4 + 1] - GreenOf(c), db = palette[i * 4 + 2] - BlueOf(c);
        int d = dr * dr + dg * dg + db * db;
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return static_cast<uint32_t>(best);
}

// How many of the next CreateCompatible calls still fail.
std::atomic<int> g_compatibleFailures{0};

}  // namespace

void DeviceContext::SetTarget(void* bits, int pitch, int width, int height, PixelFormat format, const uint8_t* palette)
{
    m_bits = static_cast<uint8_t*>(bits);
    m_pitch = pitch;
    // Without bits the size is zero, so every bounds check in SetPixel and GetPixel rejects the
    // coordinates.
    m_width = bits != nullptr ? width : 0;
    m_height = bits != nullptr ? height : 0;
    m_format = format;
    m_palette = palette;
}

ColorRef DeviceContext::SetPixel(int x, int y, ColorRef c)
{
    const int bpp = PixelFormats::BytesPerPixel(m_format);
    if (m_bits == nullptr || bpp == 0 || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    uint8_t* p = m_bits + static_cast<intptr_t>(y) * m_pitch + x * bpp;
    uint32_t v = m_format == PixelFormat::Index8 ? NearestIndex(m_palette, c) : PixelFormats::FromColor(m_format, c);
    WritePixel(p, bpp, v);
    // Answers the colour actually stored after conversion, which can differ from c where the
    // format or palette cannot hold it exactly.
    return PixelFormats::ToColor(m_format, v, m_palette);
}

ColorRef DeviceContext::GetPixel(int x, int y) const
{
    const int bpp = PixelFormats::BytesPerPixel(m_format);
    if (m_bits == nullptr || bpp == 0 || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    return PixelFormats::ToColor(m_format, ReadPixel(m_bits + static_cast<intptr_t>(y) * m_pitch + x * bpp, bpp),
                                 m_palette);
}

int DeviceContext::SetBkMode(int mode)
{
    int old = m_bkMode;
    m_bkMode = mode;
    return old;
}

ColorRef DeviceContext::SetBkColor(ColorRef c)
{
    ColorRef old = m_bk;
    m_bk = c;
    return old;
}

ColorRef DeviceContext::SetTextColor(ColorRef c)
{
    ColorRef old = m_text;
    m_text = c;
    return old;
}

Font* DeviceContext::SelectFont(Font* font)
{
    Font* old = m_font;
    m_font = font;
    return old;
}

TextEncoding DeviceContext::SetTextEncoding(TextEncoding encoding)
{
    const TextEncoding old = m_encoding;
    m_encoding = encoding;
    return old;
}

bool DeviceContext::GetTextExtent(const char* text, int length, Size* size)
{
    if (size == nullptr)
        return false;
    *size = {};
    if (m_font == nullptr || text == nullptr || length < 0)
        return false;
    *size = m_font->Measure(TextCodec::Decode(std::string_view(text, static_cast<size_t>(length)), m_encoding));
    return true;
}

// Does no bounds check, so callers must pass coordinates inside the target.
void DeviceContext::Blend(int x, int y, ColorRef c, int a)
{
    const int bpp = PixelFormats::BytesPerPixel(m_format);
    uint8_t* p = m_bits + static_cast<intptr_t>(y) * m_pitch + x * bpp;
    if (m_format == PixelFormat::Index8) {
        // An 8-bit target cannot blend: the pixel is replaced only at half alpha or more, and is
        // otherwise left as it was.
        if (a >= 128)
            p[0] = static_cast<uint8_t>(NearestIndex(m_palette, c));
        return;
    }
    ColorRef under = a >= 255 ? 0 : PixelFormats::ToColor(m_format, ReadPixel(p, bpp));
    // The rounding term gives, for fg 255, bg 0 and a 128: (32640 + 127) / 255 = 128.
    auto mix = [a](int fg, int bg) { return (fg * a + bg * (255 - a) + 127) / 255; };
    ColorRef out =
        a >= 255 ? c : Rgb(mix(RedOf(c), RedOf(under)), mix(GreenOf(c), GreenOf(under)), mix(BlueOf(c), BlueOf(under)));
    WritePixel(p, bpp, PixelFormats::FromColor(m_format, out));
}

bool DeviceContext::ExtTextOut(int x, int y, uint32_t options, const Rect* rect, const char* text, int length)
{
    if (m_font == nullptr || text == nullptr || length < 0)
        return false;
    // Without a target there is nothing to draw, yet the call still succeeds.
    if (m_bits == nullptr)
        return true;
    // The area that may be written: the pixels, and the rectangle when clipped.
    int64_t cl = 0, ct = 0, cr = m_width, cb = m_height;
    if ((options & ETO_CLIPPED) != 0 && rect != nullptr) {
        cl = std::max<int64_t>(cl, rect->left);
        ct = std::max<int64_t>(ct, rect->top);
        cr = std::min<int64_t>(cr, rect->right);
        cb = std::min<int64_t>(cb, rect->bottom);
    }
    const std::u32string chars = TextCodec::Decode(std::string_view(text, static_cast<size_t>(length)), m_encoding);
    // The background cell takes the measured text size and is filled at full alpha, clipped like
    // the glyphs.
    if (m_bkMode == OPAQUE) {
        Size s = m_font->Measure(chars);
        for (int64_t yy = std::max<int64_t>(y, ct); yy < std::min<int64_t>(int64_t{y} + s.cy, cb); ++yy)
            for (int64_t xx = std::max<int64_t>(x, cl); xx < std::min<int64_t>(int64_t{x} + s.cx, cr); ++xx)
                Blend(static_cast<int>(xx), static_cast<int>(yy), m_bk, 255);
    }
    int64_t penX = x;
    const int64_t baseline = int64_t{y} + m_font->Ascent();
    for (char32_t ch : chars) {
        const Font::Glyph& g = m_font->GetGlyph(ch);
        for (int r = 0; r < g.rows; ++r) {
            // Each glyph row sits relative to the baseline, which is ascent pixels below the top
            // of the cell at y.
            const int64_t py = baseline - g.top + r;
            if (py < ct || py >= cb)
                continue;
            for (int c = 0; c < g.width; ++c) {
                const int64_t px = penX + g.left + c;
                const int a = g.alpha[static_cast<size_t>(r) * g.width + c];
                if (a == 0 || px < cl || px >= cr)
                    continue;
                Blend(static_cast<int>(px), static_cast<int>(py), m_text, a);
            }
        }
        penX += g.advance;
        // Stops once the pen is more than 4096 pixels past the clip's right edge, which bounds the
        // work on very long strings.
        if (penX > cr + 4096)
            break;
    }
    return true;
}

std::unique_ptr<DeviceContext> DeviceContext::CreateCompatible(const DeviceContext* dc)
{
    (void)dc;  // memory contexts do not depend on the device here
    int left = g_compatibleFailures.load();
    // On a failed exchange, compare_exchange_weak reloads left, so each injected failure is
    // consumed by exactly one call even across threads.
    while (left > 0)
        if (g_compatibleFailures.compare_exchange_weak(left, left - 1))
            return nullptr;
    return std::make_unique<DeviceContext>();
}

// Negative counts are clamped to 0.
void DeviceContext::InjectCompatibleFailure(int times) { g_compatibleFailures = std::max(times, 0); }

Bitmap* DeviceContext::SelectBitmap(Bitmap* bitmap)
{
    Bitmap* old = m_bitmap;
    m_bitmap = bitmap;
    // The bitmap is not owned, and its pixels become the target. Null clears the target, so later
    // drawing is a no-op.
    if (bitmap != nullptr)
        SetTarget(bitmap->Bits(), bitmap->Pitch(), bitmap->Width(), bitmap->Height(), bitmap->Format(),
                  bitmap->ColorTable());
    else
        ClearTarget();
    return old;
}

bool DeviceContext::BitBlt(int x, int y, int w, int h, const DeviceContext* src, int sx, int sy)
{
    if (src == nullptr || src->m_bits == nullptr || m_bits == nullptr || w < 0 || h < 0)
        return false;
    const int sbpp = PixelFormats::BytesPerPixel(src->m_format), dbpp = PixelFormats::BytesPerPixel(m_format);
    if (sbpp == 0 || dbpp == 0)
        return false;
    // Clip to the source, then to the destination, moving both corners
    // together (64-bit: no overflow whatever the arguments).
    int64_t dx = x, dy = y, ox = sx, oy = sy, cw = w, ch = h;
    // Moves a negative start to 0, shifts the paired corner by the same amount and shrinks the
    // count, then cuts the count to fit the limit. For example, sx = -3, x = 10, w = 20 gives ox =
    // 0, dx = 13, cw = 17.
    auto clip = [](int64_t& a, int64_t& b, int64_t& n, int64_t limit) {
        if (a < 0) {
            b -= a;
            n += a;
            a = 0;
        }
        n = std::min(n, limit - a);
    };
    clip(ox, dx, cw, src->m_width);
    clip(oy, dy, ch, src->m_height);
    clip(dx, ox, cw, m_width);
    clip(dy, oy, ch, m_height);
    if (cw <= 0 || ch <= 0)
        return true;
    for (int64_t r = 0; r < ch; ++r) {
        const uint8_t* s = src->m_bits + (oy + r) * src->m_pitch + ox * sbpp;
        uint8_t* d = m_bits + (dy + r) * m_pitch + dx * dbpp;
        // Rows of the same format are copied raw. 8-bit rows are converted even between two 8-bit
        // targets because their palettes may differ. memmove allows src to be this context.
        if (src->m_format == m_format && m_format != PixelFormat::Index8) {
            std::memmove(d, s, static_cast<size_t>(cw * dbpp));
            continue;
        }
        for (int64_t c = 0; c < cw; ++c, s += sbpp, d += dbpp) {
            const ColorRef color = PixelFormats::ToColor(src->m_format, ReadPixel(s, sbpp), src->m_palette);
            WritePixel(d, dbpp,
                       m_format == PixelFormat::Index8 ? NearestIndex(m_palette, color)
                                                       : PixelFormats::FromColor(m_format, color));
        }
    }
    return true;
}

}  // namespace plat
