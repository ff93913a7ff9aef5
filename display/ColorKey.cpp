/*
 * Finds a colour's raw pixel value on a surface by drawing it into pixel (0, 0) through a device
 * context, locking the surface to read those bytes, then drawing the saved pixel back.
 * SetColorKeyFromColor sets that value as the colour key only when it is not CLR_INVALID.
 */
#include "display/ColorKey.h"

#include <cstring>

namespace {
// Locks are retried a few times while the surface is busy.
constexpr int kLockTries = 8;
}  // namespace

uint32_t GetColorValue(plat::Surface* s, plat::ColorRef color)
{
    if (s == nullptr)
        return plat::CLR_INVALID;
    plat::ColorRef saved = plat::CLR_INVALID;
    if (color != plat::CLR_INVALID) {
        if (plat::DeviceContext* dc = s->GetDC()) {
            saved = dc->GetPixel(0, 0);
            dc->SetPixel(0, 0, color);
            s->ReleaseDC(dc);
        }
    }
    void* bits = nullptr;
    bool locked = false;
    for (int i = 0; i < kLockTries && !locked; ++i)
        locked = s->Lock(&bits, nullptr);
    uint32_t value = plat::CLR_INVALID;
    if (locked) {
        // Four bytes are read and cut to the format's bit count: at 16 bpp the mask is 0xFFFF,
        // which drops the second pixel's bytes.
        std::memcpy(&value, bits, 4);
        const int bpp = plat::PixelFormats::BitsPerPixel(s->Format());
        if (bpp > 0 && bpp < 32)
            value &= (1u << bpp) - 1;
        s->Unlock();
    }
    if (saved != plat::CLR_INVALID) {
        if (plat::DeviceContext* dc = s->GetDC()) {
            dc->SetPixel(0, 0, saved);
            s->ReleaseDC(dc);
        }
    }
    return value;
}

uint32_t SetColorKeyFromColor(plat::Surface* s, plat::ColorRef color)
{
    const uint32_t v = GetColorValue(s, color);
    if (s != nullptr && v != plat::CLR_INVALID)
        s->SetColorKey(v, v);
    return v;
}
