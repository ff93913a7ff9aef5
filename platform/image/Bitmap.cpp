/*
 * Creates zero-filled bitmaps whose rows are padded to four bytes, and holds a 256-entry colour
 * table that is reported only for Index8 bitmaps.
 */
#include "platform/image/Bitmap.h"

#include <cstring>

namespace plat {

std::unique_ptr<Bitmap> Bitmap::Create(int width, int height, PixelFormat format)
{
    constexpr int kMaxSide = 16384;
    const int bpp = PixelFormats::BytesPerPixel(format);
    if (bpp == 0 || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    std::unique_ptr<Bitmap> b(new Bitmap);
    b->m_width = width;
    b->m_height = height;
    // Width 5 in Rgb24 gives 15 bytes, rounded up to a pitch of 16.
    b->m_pitch = (width * bpp + 3) & ~3;
    b->m_format = format;
    b->m_pixels.assign(static_cast<size_t>(b->m_pitch) * static_cast<size_t>(height), 0);
    return b;
}

void Bitmap::SetColorTable(const uint8_t* entries)
{
    // A null table leaves the current one in place, which is all zeros at first.
    if (entries != nullptr)
        std::memcpy(m_palette, entries, sizeof m_palette);
}

}  // namespace plat
