#pragma once
// A memory bitmap in place of a GDI bitmap: pixels of one format that can be
// selected into a memory device context and copied from there with BitBlt.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/image/PixelFormat.h"

namespace plat {

class Bitmap {
public:
    // Rows of width x bytes per pixel padded to 4.  Null for a size below 1,
    // above 16384 on either side, or a format without pixels.
    static std::unique_ptr<Bitmap> Create(int width, int height, PixelFormat format);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Pitch() const { return m_pitch; }
    PixelFormat Format() const { return m_format; }
    uint8_t* Bits() { return m_pixels.data(); }
    const uint8_t* Bits() const { return m_pixels.data(); }
    // Index8: 256 entries of red, green, blue, flags.
    void SetColorTable(const uint8_t* entries);
    const uint8_t* ColorTable() const { return m_format == PixelFormat::Index8 ? m_palette : nullptr; }

private:
    Bitmap() = default;
    int m_width = 0, m_height = 0, m_pitch = 0;
    PixelFormat m_format = PixelFormat::Unknown;
    std::vector<uint8_t> m_pixels;
    uint8_t m_palette[1024] = {};
};

}  // namespace plat
