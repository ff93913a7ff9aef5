/*
 * Draws into two parallel row-major arrays, RGB 565 colours and a byte mask of opaque pixels, and
 * run-length encodes them. Every drawing routine writes a colour and sets the mask, directly with
 * its own clipping or through Set, which drops points outside the picture. Outline rings only what
 * is opaque when it runs, so it belongs after the shapes it borders. EncodeRows reads the final
 * mask and colours.
 */
#include "tools/lib/art/CRlePicture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
// 5x7 glyphs: seven rows of five bits, the top bit the leftmost pixel.
struct Glyph {
    char c;
    uint8_t rows[7];
};
// Find searches this linearly; Text skips characters not in it, but they still take their cell.
constexpr Glyph kFont[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}}, {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}},
    {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}}, {'#', {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A}},
};
const Glyph* Find(char c)
{
    // Lower case maps onto the capitals, so both cases draw the same glyph.
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    for (const Glyph& g : kFont)
        if (g.c == c)
            return &g;
    return nullptr;
}
}  // namespace

// Negative sizes become 0; both arrays start zeroed, so a new picture is wholly transparent.
CRlePicture::CRlePicture(int width, int height)
    : m_w(width < 0 ? 0 : width),
      m_h(height < 0 ? 0 : height),
      m_px(static_cast<std::size_t>(m_w) * m_h, 0),
      m_mask(static_cast<std::size_t>(m_w) * m_h, 0)
{
}

uint16_t CRlePicture::Shade(uint16_t c, int num, int den)
{
    // Each channel is scaled by num / den and clamped at its top: with 3 / 2, red 20 gives 30 and
    // red 24 gives 36, clamped to 31.
    int r = ((c >> 11) & 31) * num / den, g = ((c >> 5) & 63) * num / den, b = (c & 31) * num / den;
    r = r > 31 ? 31 : r;
    g = g > 63 ? 63 : g;
    b = b > 31 ? 31 : b;
    return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

void CRlePicture::FillRect(int x, int y, int w, int h, uint16_t c)
{
    // Clips to the picture; an empty y range just skips the loop, so only x is tested.
    const int x0 = std::max(x, 0), x1 = std::min(x + w, m_w), y0 = std::max(y, 0), y1 = std::min(y + h, m_h);
    if (x0 >= x1)
        return;
    uint16_t* px = m_px.data();
    uint8_t* mk = m_mask.data();
    for (int j = y0; j < y1; ++j) {
        std::fill(px + static_cast<std::size_t>(j) * m_w + x0, px + static_cast<std::size_t>(j) * m_w + x1, c);
        std::fill(mk + static_cast<std::size_t>(j) * m_w + x0, mk + static_cast<std::size_t>(j) * m_w + x1, uint8_t{1});
    }
}

void CRlePicture::Paste(const CRlePicture& src, int x, int y)
{
    const uint16_t* sp = src.m_px.data();
    const uint8_t* sm = src.m_mask.data();
    uint16_t* px = m_px.data();
    uint8_t* mk = m_mask.data();
    // The bounds clip src to the destination, starting at -x or -y when src hangs off the left or
    // top.
    for (int j = std::max(0, -y); j < src.m_h && j + y < m_h; ++j)
        for (int i = std::max(0, -x); i < src.m_w && i + x < m_w; ++i) {
            const std::size_t s = static_cast<std::size_t>(j) * src.m_w + i;
            // Transparent source pixels leave the destination as it was.
            if (sm[s]) {
                const std::size_t d = static_cast<std::size_t>(j + y) * m_w + i + x;
                px[d] = sp[s];
                mk[d] = 1;
            }
        }
}

void CRlePicture::FrameRect(int x, int y, int w, int h, uint16_t c)
{
    // Set clips, so a frame partly outside still draws its visible sides.
    for (int i = x; i < x + w; ++i) {
        Set(i, y, c);
        Set(i, y + h - 1, c);
    }
    for (int j = y; j < y + h; ++j) {
        Set(x, j, c);
        Set(x + w - 1, j, c);
    }
}

void CRlePicture::FillEllipse(int cx, int cy, int rx, int ry, uint16_t c)
{
    if (rx <= 0 || ry <= 0)
        return;
    // The offset (i, j) is inside when i*i/(rx*rx) + j*j/(ry*ry) <= 1, multiplied through by
    // rx*rx*ry*ry to stay in integers, with long holding the products.
    for (int j = -ry; j <= ry; ++j)
        for (int i = -rx; i <= rx; ++i)
            if (static_cast<long>(i) * i * ry * ry + static_cast<long>(j) * j * rx * rx <=
                static_cast<long>(rx) * rx * ry * ry)
                Set(cx + i, cy + j, c);
}

void CRlePicture::Line(int x0, int y0, int x1, int y1, uint16_t c)
{
    // Integer Bresenham with one combined error term, covering all octants; both end points are
    // drawn.
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
    for (;;) {
        Set(x0, y0, c);
        if (x0 == x1 && y0 == y1)
            break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void CRlePicture::Outline(uint16_t c)
{
    // Tests the copy so pixels outlined in this pass do not count as opaque neighbours, which
    // keeps the outline one pixel thick; only four edge neighbours count, so purely diagonal
    // pixels stay clear.
    const std::vector<uint8_t> mask = m_mask;
    const uint8_t* m = mask.data();
    uint16_t* px = m_px.data();
    uint8_t* mk = m_mask.data();
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * m_w + x;
            if (m[at])
                continue;
            const bool edge = (x > 0 && m[at - 1]) || (x + 1 < m_w && m[at + 1]) || (y > 0 && m[at - m_w]) ||
                              (y + 1 < m_h && m[at + m_w]);
            if (edge) {
                px[at] = c;
                mk[at] = 1;
            }
        }
}

// Six pixels per character (five of glyph and a gap) times scale, counted per byte of the string.
int CRlePicture::TextWidth(const std::string& text, int scale) { return static_cast<int>(text.size()) * 6 * scale; }

void CRlePicture::Text(int x, int y, const std::string& text, uint16_t c, int scale)
{
    // Pass 0 draws every glyph in black one pixel right and down as the shadow; pass 1 draws the
    // colour over it at (x, y).
    for (int pass = 0; pass < 2; ++pass) {
        int ox = pass == 0 ? 1 : 0;
        uint16_t col = pass == 0 ? 0x0000 : c;
        for (std::size_t k = 0; k < text.size(); ++k) {
            const Glyph* g = Find(text[k]);
            if (g == nullptr)
                continue;
            int gx = x + static_cast<int>(k) * 6 * scale + ox;
            // 0x10 >> b tests the leftmost of the five bits first, and each set bit becomes a
            // scale-by-scale square.
            for (int r = 0; r < 7; ++r)
                for (int b = 0; b < 5; ++b)
                    if (g->rows[r] & (0x10 >> b))
                        FillRect(gx + b * scale, y + ox + r * scale, scale, scale, col);
        }
    }
}

std::vector<uint8_t> CRlePicture::EncodeRows() const
{
    // Written through a raw pointer into room for the worst case: per row a
    // count, at most one run per pixel plus a split skip, two bytes a pixel.
    std::vector<uint8_t> out(static_cast<std::size_t>(m_h) * (4 + 4 * static_cast<std::size_t>(m_w)) + 4);
    uint8_t* o = out.data();
    const uint8_t* mask = m_mask.data();
    const uint16_t* pixels = m_px.data();
    for (int y = 0; y < m_h; ++y) {
        const uint8_t* mrow = mask + static_cast<std::size_t>(y) * m_w;
        const uint16_t* prow = pixels + static_cast<std::size_t>(y) * m_w;
        // The run count byte is reserved now and filled once the row's runs are known.
        uint8_t* count = o++;
        int runs = 0;
        int x = 0;
        while (x < m_w) {
            int skip = 0;
            // Skips and runs stop at 255 so each fits one byte; a longer stretch carries on in the
            // next run.
            while (x < m_w && !mrow[x] && skip < 255) {
                ++skip;
                ++x;
            }
            int n = 0;
            const int start = x;
            while (x < m_w && mrow[x] && n < 255) {
                ++n;
                ++x;
            }
            // Trailing transparency is never written. A full 255 skip with no pixels is still
            // emitted, so 300 clear pixels then 3 opaque give {255, 0} and {45, 3, ...}.
            if (n == 0 && (x >= m_w || skip < 255))
                break;  // only transparent pixels remain (or a long skip continues)
            *o++ = static_cast<uint8_t>(skip);
            *o++ = static_cast<uint8_t>(n);
            // Colours go out little-endian, two bytes a pixel.
            for (int i = 0; i < n; ++i) {
                const uint16_t v = prow[start + i];
                *o++ = static_cast<uint8_t>(v & 0xFF);
                *o++ = static_cast<uint8_t>(v >> 8);
            }
            ++runs;
        }
        *count = static_cast<uint8_t>(runs);
    }
    // Trims to the bytes written; a fully transparent row is a single zero count byte.
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

uint16_t CRlePicture::Mix(uint16_t c0, uint16_t c1, int t)
{
    // Each channel moves (b - a) * t / 256 of the way, e.g. red 0 to 31 at t 128 gives 15.
    t = t < 0 ? 0 : (t > 256 ? 256 : t);
    auto ch = [t](int a, int b) { return a + (b - a) * t / 256; };
    int r = ch((c0 >> 11) & 31, (c1 >> 11) & 31), g = ch((c0 >> 5) & 63, (c1 >> 5) & 63), b = ch(c0 & 31, c1 & 31);
    return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

void CRlePicture::FillCapsule(float x0, float y0, float x1, float y1, float r0, float r1, uint16_t c, uint16_t shade,
                              float sx, float sy)
{
    // The segment's bounds widened by the larger radius and one more pixel, clipped to the picture
    // in the loops below.
    const float rmax = std::max(r0, r1);
    const int left = static_cast<int>(std::floor(std::min(x0, x1) - rmax)) - 1;
    const int right = static_cast<int>(std::ceil(std::max(x0, x1) + rmax)) + 1;
    const int top = static_cast<int>(std::floor(std::min(y0, y1) - rmax)) - 1;
    const int bottom = static_cast<int>(std::ceil(std::max(y0, y1) + rmax)) + 1;
    const float dx = x1 - x0, dy = y1 - y0;
    const float len2 = dx * dx + dy * dy;
    const bool shaded = sx != 0 || sy != 0;
    const float slen = std::sqrt(sx * sx + sy * sy);
    uint16_t* pixels = m_px.data();
    uint8_t* mk = m_mask.data();
    for (int y = std::max(top, 0); y <= std::min(bottom, m_h - 1); ++y)
        for (int x = std::max(left, 0); x <= std::min(right, m_w - 1); ++x) {
            const float qx = x + 0.5f - x0, qy = y + 0.5f - y0;
            // Projects the pixel centre onto the segment and clamps to its ends, so the nearest
            // point gives round caps; a zero-length segment becomes a disc of radius r0.
            float t = len2 > 0 ? (qx * dx + qy * dy) / len2 : 0.0f;
            t = t < 0 ? 0 : (t > 1 ? 1 : t);
            const float ex = qx - t * dx, ey = qy - t * dy;
            const float r = r0 + (r1 - r0) * t;
            const float d2 = ex * ex + ey * ey;
            if (d2 > r * r)
                continue;
            // Shaded where the offset from the axis points along (sx, sy) by more than 0.35 of the
            // local radius, giving a dark band on that side.
            const bool dark = shaded && (ex * sx + ey * sy) > 0.35f * r * slen;
            const std::size_t at = static_cast<std::size_t>(y) * m_w + x;
            pixels[at] = dark ? shade : c;
            mk[at] = 1;
        }
}

void CRlePicture::FillPolygon(const float* xy, int n, uint16_t c)
{
    if (n < 3)
        return;
    float ymin = xy[1], ymax = xy[1];
    for (int i = 1; i < n; ++i) {
        ymin = std::min(ymin, xy[2 * i + 1]);
        ymax = std::max(ymax, xy[2 * i + 1]);
    }
    std::vector<float> xs;
    // For each pixel row in the vertices' y range, clipped, collects where each edge spanning the
    // row's centre crosses it.
    for (int y = std::max(0, static_cast<int>(ymin)); y <= std::min(m_h - 1, static_cast<int>(ymax) + 1); ++y) {
        const float py = y + 0.5f;
        xs.clear();
        for (int i = 0; i < n; ++i) {
            const float ax = xy[2 * i], ay = xy[2 * i + 1];
            const float bx = xy[2 * ((i + 1) % n)], by = xy[2 * ((i + 1) % n) + 1];
            // Half-open: one end's y <= py and the other's > py, so a shared vertex counts once
            // and horizontal edges never divide by zero.
            if ((ay <= py && by > py) || (by <= py && ay > py))
                xs.push_back(ax + (py - ay) * (bx - ax) / (by - ay));
        }
        std::sort(xs.begin(), xs.end());
        // Sorted crossings pair into spans, filling pixels whose centres lie between each pair.
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2)
            for (int x = static_cast<int>(std::ceil(xs[k] - 0.5f)); x <= static_cast<int>(std::floor(xs[k + 1] - 0.5f));
                 ++x)
                Set(x, y, c);
    }
}

void CRlePicture::FillBall(float cx, float cy, float r, uint16_t c, uint16_t light)
{
    // The box is not clipped here; Set drops pixels outside the picture.
    for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
        for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
            const float px = x + 0.5f - cx, py = y + 0.5f - cy;
            const float d2 = px * px + py * py;
            if (d2 > r * r)
                continue;
            // Distance from a light point 0.35 r up and left of centre, over 1.35 r, sets the
            // blend: l * 1.6 at 1 or more gives pure c, at 0 the light colour.
            const float lx = px + r * 0.35f, ly = py + r * 0.35f;
            const float l = std::sqrt(lx * lx + ly * ly) / (r * 1.35f);
            Set(x, y, Mix(light, c, static_cast<int>(std::min(1.0f, l * 1.6f) * 256)));
        }
}

void CRlePicture::FillGradient(int x, int y, int w, int h, uint16_t top, uint16_t bottom)
{
    // Row j gets t = j * 256 / (h - 1), so the last row is exactly bottom; a single row is all
    // top.
    for (int j = 0; j < h; ++j)
        FillRect(x, y + j, w, 1, Mix(top, bottom, h > 1 ? j * 256 / (h - 1) : 0));
}
