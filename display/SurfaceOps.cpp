/*
 * Implements the pixel operations on raw rows reached through SSurfaceDesc::Row, which steps by
 * the byte pitch. Both copies go through ClipCopy, which reduces the source rectangle, destination
 * point and bounds to one in-range area before any row is read. Darkening and format conversion
 * treat four 16-bit pixels as one 64-bit word, with per-lane masks repeated by the factor
 * 0x0001000100010001, then finish each row's leftover pixels one at a time.
 */
#include "display/SurfaceOps.h"

#include <algorithm>
#include <cstring>

namespace {

// A null descriptor or null bits, or a width or height below 1, makes the operation that checks it
// return without touching anything.
bool Usable(const SSurfaceDesc* d) { return d != nullptr && d->pBits != nullptr && d->nWidth > 0 && d->nHeight > 0; }

// The clipped area of a copy: source start, destination start and size.
struct SCopyArea {
    int sx, sy, dx, dy, w, h;
};

// Clipping shared by CopySurface and ColorKeyCopy.  The source rectangle is
// first clipped to the source surface (a part outside it moves the
// destination along), the bounds to the destination surface; then the copy
// is clipped against the bounds' right and bottom and the surface's top and
// left.  Arithmetic is 64-bit so no input can overflow.
bool ClipCopy(const SSurfaceDesc* dst, int x, int y, const SSurfaceDesc* src, const plat::Rect* srcRect,
              const plat::Rect* bounds, SCopyArea& out)
{
    if (!Usable(dst) || !Usable(src))
        return false;
    int64_t sl = 0, st = 0, sr = src->nWidth, sb = src->nHeight;
    if (srcRect != nullptr) {
        sl = srcRect->left;
        st = srcRect->top;
        sr = srcRect->right;
        sb = srcRect->bottom;
    }
    int64_t dx = x, dy = y;
    // E.g. srcRect left -3 with x = 10 starts at source column 0 and destination column 13,
    // keeping every pixel where it would have landed.
    if (sl < 0) {
        dx -= sl;
        sl = 0;
    }
    if (st < 0) {
        dy -= st;
        st = 0;
    }
    sr = std::min<int64_t>(sr, src->nWidth);
    sb = std::min<int64_t>(sb, src->nHeight);
    int64_t br = dst->nWidth, bb = dst->nHeight;
    if (bounds != nullptr) {
        br = std::min<int64_t>(bounds->right, dst->nWidth);
        bb = std::min<int64_t>(bounds->bottom, dst->nHeight);
    }
    // A destination start left of the surface skips as many source pixels: x = -5 copies from
    // source column sl + 5 to destination column 0.
    if (dx < 0) {
        sl -= dx;
        dx = 0;
    }
    if (dy < 0) {
        st -= dy;
        dy = 0;
    }
    if (dx >= br || dy >= bb)
        return false;
    // A source rectangle with right <= left, or one whose start moved past its end above, gives w
    // < 1 here.
    int64_t w = sr - sl, h = sb - st;
    if (w < 1 || h < 1)
        return false;
    // E.g. br = 640, dx = 600, w = 100 leaves w = 40, so the last pixel lands in column 639.
    if (dx + w >= br)
        w = br - dx;
    if (dy + h >= bb)
        h = bb - dy;
    if (w < 1 || h < 1)
        return false;
    out = {static_cast<int>(sl), static_cast<int>(st), static_cast<int>(dx),
           static_cast<int>(dy), static_cast<int>(w),  static_cast<int>(h)};
    return true;
}

// One darkening loop per level and format: the terms of the level's set
// bits, applied to four pixels at a time (the masks keep every shifted bit
// inside its own channel, so they also keep it inside its own pixel).
template <unsigned L, bool Is565>
void DarkenRows(const SSurfaceDesc* d)
{
    // Level bits 8, 4, 2 and 1 add the pixel shifted right by 1, 2, 3 and 4, so each channel
    // becomes about level / 16 of itself. Even at level 15 a 5-bit channel of 31 sums to 15 + 7 +
    // 3 + 1 = 26, so no sum carries into the next channel. The 555 masks also clear bit 15.
    constexpr uint64_t m8 = (Is565 ? 0x7BEFull : 0x3DEFull) * 0x0001000100010001ull;
    constexpr uint64_t m4 = (Is565 ? 0x39E7ull : 0x1CE7ull) * 0x0001000100010001ull;
    constexpr uint64_t m2 = (Is565 ? 0x18E3ull : 0x0C63ull) * 0x0001000100010001ull;
    constexpr uint64_t m1 = (Is565 ? 0x0861ull : 0x0421ull) * 0x0001000100010001ull;
    auto term = [](uint64_t p) {
        uint64_t r = 0;
        if constexpr ((L & 8) != 0)
            r += (p >> 1) & m8;
        if constexpr ((L & 4) != 0)
            r += (p >> 2) & m4;
        if constexpr ((L & 2) != 0)
            r += (p >> 3) & m2;
        if constexpr ((L & 1) != 0)
            r += (p >> 4) & m1;
        return r;
    };
    const int w = d->nWidth;
    for (int y = 0; y < d->nHeight; ++y) {
        uint16_t* row = d->Row(y);
        int x = 0;
        // A width of 10 takes two blocks here and leaves two pixels for the loop below; memcpy
        // moves the eight bytes without needing 8-byte alignment.
        for (; x + 4 <= w; x += 4) {
            uint64_t p;
            std::memcpy(&p, row + x, 8);
            p = term(p);
            std::memcpy(row + x, &p, 8);
        }
        for (; x < w; ++x)
            row[x] = static_cast<uint16_t>(term(row[x]));
    }
}

template <bool Is565>
void DarkenLevel(const SSurfaceDesc* d, unsigned level)
{
    // Each level becomes a compile-time constant, so only its terms are in the loop; levels
    // outside 1 to 15 fall to default and change nothing.
    switch (level) {
    case 1:
        DarkenRows<1, Is565>(d);
        break;
    case 2:
        DarkenRows<2, Is565>(d);
        break;
    case 3:
        DarkenRows<3, Is565>(d);
        break;
    case 4:
        DarkenRows<4, Is565>(d);
        break;
    case 5:
        DarkenRows<5, Is565>(d);
        break;
    case 6:
        DarkenRows<6, Is565>(d);
        break;
    case 7:
        DarkenRows<7, Is565>(d);
        break;
    case 8:
        DarkenRows<8, Is565>(d);
        break;
    case 9:
        DarkenRows<9, Is565>(d);
        break;
    case 10:
        DarkenRows<10, Is565>(d);
        break;
    case 11:
        DarkenRows<11, Is565>(d);
        break;
    case 12:
        DarkenRows<12, Is565>(d);
        break;
    case 13:
        DarkenRows<13, Is565>(d);
        break;
    case 14:
        DarkenRows<14, Is565>(d);
        break;
    case 15:
        DarkenRows<15, Is565>(d);
        break;
    default:
        break;
    }
}

template <bool To565>
void ConvertRows(const SSurfaceDesc* d)
{
    constexpr uint64_t k = 0x0001000100010001ull;
    // Per 16-bit lane it matches Convert555To565 and Convert565To555: every bit a shift pushes
    // across a lane edge lands on a masked-out position. E.g. 565 0x0020 (only the lowest green
    // bit) becomes 555 0x8000, and 0x8000 converts back to 0x0020.
    auto conv = [](uint64_t p) -> uint64_t {
        if constexpr (To565)
            return ((p & (0x7FE0 * k)) << 1) | (p & (0x1F * k)) | ((p >> 10) & (0x20 * k));
        else
            return ((p >> 1) & (0x7FE0 * k)) | (p & (0x1F * k)) | ((p & (0x20 * k)) << 10);
    };
    const int w = d->nWidth;
    for (int y = 0; y < d->nHeight; ++y) {
        uint16_t* row = d->Row(y);
        int x = 0;
        for (; x + 4 <= w; x += 4) {
            uint64_t p;
            std::memcpy(&p, row + x, 8);
            p = conv(p);
            std::memcpy(row + x, &p, 8);
        }
        for (; x < w; ++x)
            row[x] = To565 ? Convert555To565(row[x]) : Convert565To555(row[x]);
    }
}

}  // namespace

void FillSurface(const SSurfaceDesc* pDesc, uint16_t wColor)
{
    if (!Usable(pDesc))
        return;
    // Each row is filled separately, so the bytes between nWidth pixels and the pitch stay as they
    // were.
    for (int y = 0; y < pDesc->nHeight; ++y) {
        uint16_t* row = pDesc->Row(y);
        if (wColor == 0)
            std::memset(row, 0, static_cast<size_t>(pDesc->nWidth) * 2);
        else
            std::fill_n(row, pDesc->nWidth, wColor);
    }
}

void FillBytes(const SSurfaceDesc* pDesc, uint8_t byValue, int nBitsPerPixel)
{
    if (!Usable(pDesc) || nBitsPerPixel <= 0)
        return;
    // Bytes per pixel are bpp / 8 truncated: 24 gives 3, and any bpp below 8 gives 0, so nothing
    // is written.
    size_t bytes = static_cast<size_t>(pDesc->nWidth) * static_cast<size_t>(nBitsPerPixel / 8);
    for (int y = 0; y < pDesc->nHeight; ++y)
        std::memset(static_cast<uint8_t*>(pDesc->pBits) + static_cast<intptr_t>(y) * pDesc->nPitch, byValue, bytes);
}

void CopySurface(const SSurfaceDesc* pDst, int x, int y, const SSurfaceDesc* pSrc, const plat::Rect* pSrcRect,
                 const plat::Rect* pBounds)
{
    SCopyArea a;
    if (!ClipCopy(pDst, x, y, pSrc, pSrcRect, pBounds, a))
        return;
    // memmove keeps a row correct when its source and destination ranges overlap in memory.
    for (int r = 0; r < a.h; ++r)
        std::memmove(pDst->Row(a.dy + r) + a.dx, pSrc->Row(a.sy + r) + a.sx, static_cast<size_t>(a.w) * 2);
}

void ColorKeyCopy(const SSurfaceDesc* pDst, uint16_t wKey, int x, int y, const SSurfaceDesc* pSrc,
                  const plat::Rect* pSrcRect, const plat::Rect* pBounds)
{
    SCopyArea a;
    if (!ClipCopy(pDst, x, y, pSrc, pSrcRect, pBounds, a))
        return;
    for (int r = 0; r < a.h; ++r) {
        uint16_t* d = pDst->Row(a.dy + r) + a.dx;
        const uint16_t* s = pSrc->Row(a.sy + r) + a.sx;
        for (int i = 0; i < a.w; ++i)
            if (s[i] != wKey)
                d[i] = s[i];
    }
}

void ScaledKeyCopy(const SSurfaceDesc* pDst, const SSurfaceDesc* pSrc, int x0, int y0, int x1, int y1)
{
    if (!Usable(pDst) || pSrc == nullptr || pSrc->pBits == nullptr)
        return;
    // 16.16 steps in 64 bits: no span overflows, no empty destination divides.
    const int64_t dx = (static_cast<int64_t>(x1 - static_cast<int64_t>(x0)) * 65536) / pDst->nWidth;
    // E.g. x0 = 0, x1 = 320 over a destination 640 wide gives dx = 32768, half a source pixel, so
    // each source column fills two destination columns.
    const int64_t dy = (static_cast<int64_t>(y1 - static_cast<int64_t>(y0)) * 65536) / pDst->nHeight;
    const int srcPitch = pSrc->nPitch / 2;
    const uint16_t* src = static_cast<const uint16_t*>(pSrc->pBits);
    int64_t sy = static_cast<int64_t>(y0) * 65536;
    for (int r = 0; r < pDst->nHeight; ++r, sy += dy) {
        uint16_t* d = pDst->Row(r);
        // The whole part (>> 16) of sy and sx picks the source row and column; srcPitch is the
        // byte pitch halved into pixels.
        const uint16_t* s = src + (sy >> 16) * srcPitch;
        int64_t sx = static_cast<int64_t>(x0) * 65536;
        for (int c = 0; c < pDst->nWidth; ++c, sx += dx) {
            uint16_t p = s[sx >> 16];
            if (p != 0)
                d[c] = p;
        }
    }
}

void ConvertSurface(const SSurfaceDesc* pDesc, uint8_t byTo565)
{
    if (!Usable(pDesc))
        return;
    if (byTo565 != 0)
        ConvertRows<true>(pDesc);
    else
        ConvertRows<false>(pDesc);
}

bool ConvertSurfaceTagged(const SSurfaceDesc* pDesc, uint8_t* pIs565, uint8_t byTo565)
{
    uint8_t want = byTo565 != 0 ? 1 : 0;
    // A null tag converts nothing; any nonzero target counts as 565, and the tag changes only with
    // a conversion, so two calls with the same target convert once.
    if (pIs565 == nullptr || *pIs565 == want)
        return false;
    ConvertSurface(pDesc, want);
    *pIs565 = want;
    return true;
}

int FillRect16(const SSurfaceDesc* pDesc, int x, int y, int w, int h, uint16_t wColor)
{
    if (!Usable(pDesc))
        return 0;
    // Ends are x + w and y + h, both filled and summed in 64 bits; a negative size swaps them, so
    // x = 10, w = -3 fills columns 7 to 10, and w = 0 fills one column.
    int64_t x0 = x, x1 = static_cast<int64_t>(x) + w, y0 = y, y1 = static_cast<int64_t>(y) + h;
    if (x1 < x0)
        std::swap(x0, x1);
    if (y1 < y0)
        std::swap(y0, y1);
    if (x1 < 0 || x0 >= pDesc->nWidth || y1 < 0 || y0 >= pDesc->nHeight)
        return 0;
    x0 = std::max<int64_t>(x0, 0);
    y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, pDesc->nWidth - 1);
    y1 = std::min<int64_t>(y1, pDesc->nHeight - 1);
    for (int64_t r = y0; r <= y1; ++r)
        std::fill_n(pDesc->Row(static_cast<int>(r)) + x0, x1 - x0 + 1, wColor);
    return 1;
}

void DarkenSurface(const SSurfaceDesc* pDesc, unsigned int nLevel, uint8_t bIs565)
{
    // Level 16 and above return with the pixels unchanged; level 0 is a black fill rather than a
    // darkening pass.
    if (!Usable(pDesc) || nLevel > 16 || nLevel == 16)
        return;
    if (nLevel == 0) {
        FillSurface(pDesc, 0);
        return;
    }
    if (bIs565 != 0)
        DarkenLevel<true>(pDesc, nLevel);
    else
        DarkenLevel<false>(pDesc, nLevel);
}
