#pragma once
// The run-length blitters as templates over the pixel format, shared by
// CGSprManager (565) and CGSprManager555.  Images reaching them have been
// checked when they entered the cache, so no run leaves the image's own
// rectangle; the clipping variants keep every write inside g_rcClip.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "display/SSurfaceDesc.h"
#include "platform/geometry/Rect.h"
#include "sprites/SprTypes.h"

struct SprFormat565 {
    static constexpr int R = 0xF800, G = 0x07E0, B = 0x001F;
    static int Brightness(int s)
    {
        int b = std::max({(s >> 11) & 31, (s >> 5) & 63, s & 31});
        return b > 32 ? 32 : b;
    }
};

struct SprFormat555 {
    static constexpr int R = 0x7C00, G = 0x03E0, B = 0x001F;
    static int Brightness(int s) { return std::max({(s >> 10) & 31, (s >> 5) & 31, s & 31}); }
};

namespace sprblit {

template <class F>
inline int Blend(int s, int d, int level)
{
    int r = (s + ((((d & F::R) - (s & F::R)) * level) >> 5)) & F::R;
    int g = (s + ((((d & F::G) - (s & F::G)) * level) >> 5)) & F::G;
    int b = (s + ((((d & F::B) - (s & F::B)) * level) >> 5)) & F::B;
    return r | g | b;
}

inline uint16_t* CanvasRow(int y)
{
    return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(g_pCanvas) +
                                       static_cast<intptr_t>(y) * g_nCanvasPitch);
}

inline uint16_t Load(const uint8_t* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// Walks an image's rows into the canvas.  op(dst, src, n, step) handles n
// visible pixels of one run: source pixels src[0..n), destination dst,
// dst + step, ... (step +1, or -1 when mirrored).
template <bool kClip, class Op>
inline void WalkRows(const uint8_t* p, int nRows, const plat::Rect& rc, bool flip, const plat::Rect& clip, Op op)
{
    if (g_pCanvas == nullptr)
        return;
    const bool sides = kClip && (rc.left < clip.left || rc.right > clip.right);
    int y = rc.top;
    for (int row = 0; row < nRows; ++row, ++y) {
        if (kClip && y > clip.bottom)
            break;
        int runs = *p++;
        if (kClip && y < clip.top) {
            for (int r = 0; r < runs; ++r)
                p += 2 + 2 * static_cast<int>(p[1]);
            continue;
        }
        uint16_t* line = CanvasRow(y);
        int x = flip ? rc.right : rc.left;
        for (int r = 0; r < runs; ++r) {
            int skip = p[0];
            int count = p[1];
            const uint8_t* px = p + 2;
            p = px + 2 * count;
            if (!flip) {
                x += skip;
                int first = 0, last = count;  // source pixels [first, last)
                if (sides) {
                    first = std::max(0, clip.left - x);
                    last = std::min(count, clip.right - x + 1);
                }
                if (last > first)
                    op(line + x + first, px + 2 * first, last - first, 1);
                x += count;
            } else {
                x -= skip;
                int first = 0, last = count;
                if (sides) {
                    first = std::max(0, x - clip.right);
                    last = std::min(count, x - clip.left + 1);
                }
                if (last > first)
                    op(line + x - first, px + 2 * first, last - first, -1);
                x -= count;
            }
        }
    }
}

template <bool kClip, class Op>
inline void Walk(const SSprImage* img, const plat::Rect& rc, bool flip, const plat::Rect& clip, Op op)
{
    WalkRows<kClip>(img->Data() + 4, img->height, rc, flip, clip, op);
}

// The opaque copy of an image wholly inside, not mirrored: the common case,
// one straight pass with the destination pointer carried from row to row.
inline void CopyRows(const uint8_t* p, int nRows, int left, int top)
{
    if (g_pCanvas == nullptr)
        return;
    uint8_t* line = reinterpret_cast<uint8_t*>(CanvasRow(top) + left);
    const intptr_t pitch = g_nCanvasPitch;
    for (int row = 0; row < nRows; ++row, line += pitch) {
        int runs = *p++;
        uint8_t* d = line;
        for (int r = 0; r < runs; ++r) {
            std::size_t bytes = static_cast<std::size_t>(p[1]) * 2;
            d += static_cast<std::size_t>(p[0]) * 2;
            const uint8_t* src = p + 2;
            // Runs are short: fixed 16-byte moves beat a library call.
            std::size_t i = 0;
            for (; i + 16 <= bytes; i += 16)
                std::memcpy(d + i, src + i, 16);
            if (i + 8 <= bytes) {
                std::memcpy(d + i, src + i, 8);
                i += 8;
            }
            if (i + 4 <= bytes) {
                std::memcpy(d + i, src + i, 4);
                i += 4;
            }
            if (i < bytes)
                std::memcpy(d + i, src + i, 2);
            d += bytes;
            p += 2 + bytes;
        }
    }
}

struct CopyOp {
    void operator()(uint16_t* dst, const uint8_t* src, int n, int step) const
    {
        if (step == 1) {
            std::memcpy(dst, src, static_cast<std::size_t>(n) * 2);
            return;
        }
        for (int i = 0; i < n; ++i)
            dst[-i] = Load(src + 2 * i);
    }
};

template <class F>
struct BlendOp {
    int level;
    void operator()(uint16_t* dst, const uint8_t* src, int n, int step) const
    {
        for (int i = 0; i < n; ++i, dst += step)
            *dst = static_cast<uint16_t>(Blend<F>(Load(src + 2 * i), *dst, level));
    }
};

template <class F>
struct TintOp {
    int level, param, tint;
    void operator()(uint16_t* dst, const uint8_t* src, int n, int step) const
    {
        for (int i = 0; i < n; ++i, dst += step) {
            int t = Blend<F>(Load(src + 2 * i), tint, level);
            *dst = static_cast<uint16_t>(Blend<F>(t, *dst, param));
        }
    }
};

template <class F>
struct GlowOp {
    void operator()(uint16_t* dst, const uint8_t* src, int n, int step) const
    {
        for (int i = 0; i < n; ++i, dst += step) {
            int s = Load(src + 2 * i);
            *dst = static_cast<uint16_t>(Blend<F>(s, *dst, 32 - F::Brightness(s)));
        }
    }
};

// The distortion: moves canvas pixels inside the shape, reads no sprite
// pixel.  Only for images wholly inside the clip rectangle.
inline void Distort(const SSprImage* img, const plat::Rect& rc, bool flip, const plat::Rect& clip)
{
    if (g_pCanvas == nullptr)
        return;
    const uint8_t* p = img->Data() + 4;
    const int xLimit = clip.right - 2;  // pixels at or right of it are passed over
    int k = 0;
    int y = rc.top;
    for (int row = 0; row < img->height; ++row, ++y) {
        if (y >= clip.bottom - 1)
            break;
        uint16_t* line = CanvasRow(y);
        uint16_t* below = CanvasRow(y + 1);
        int runs = *p++;
        int x = flip ? rc.right : rc.left;
        for (int r = 0; r < runs; ++r) {
            int skip = p[0];
            int count = p[1];
            p += 2 + 2 * count;
            if (!flip) {
                x += skip;
                for (int i = 0; i < count; ++i, ++x) {
                    if (x >= xLimit)
                        continue;
                    if (k % 4 == 2)
                        below[x + 1] = line[x];
                    else
                        below[x] = line[x];
                    ++k;
                }
            } else {
                x -= skip;
                for (int i = 0; i < count; ++i, --x) {
                    if (x >= xLimit)
                        continue;
                    line[x + 3] = line[x];
                }
            }
        }
    }
}

template <class F>
inline void PutPixel(int x, int y, uint16_t c, int level)
{
    if (g_pCanvas == nullptr || x < 0 || x >= 640 || y < 0 || y >= 480)
        return;
    uint16_t* d = CanvasRow(y) + x;
    *d = level == 0 ? c : static_cast<uint16_t>(Blend<F>(c, *d, level));
}

}  // namespace sprblit
