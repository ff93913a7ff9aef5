/*
 * Maps pixel formats to sizes, converts between COLORREF values and single pixel values of each
 * format, and turns a whole frame into packed red, green, blue bytes. ToRgb reads each pixel
 * little-endian and passes it through ToColor, which looks up the frame's palette for Index8.
 */
#include <cstring>

#include "platform/host/Settings.h"
#include "platform/image/PixelFormat.h"

namespace plat {

int PixelFormats::BitsPerPixel(PixelFormat f)
{
    switch (f) {
    case PixelFormat::Index8:
        return 8;
    case PixelFormat::Rgb555:
    case PixelFormat::Rgb565:
        return 16;
    case PixelFormat::Rgb24:
        return 24;
    case PixelFormat::Rgb32:
        return 32;
    default:
        // Unknown has no pixel size; Bitmap::Create and ToRgb both reject a format that gives 0.
        return 0;
    }
}

PixelFormat PixelFormats::HighColor()
{
    const char* v = Settings::Get("TAVU_PIXEL");
    // Only exactly "555" selects 555; an unset or any other value gives 565.
    if (v != nullptr && std::strcmp(v, "555") == 0)
        return PixelFormat::Rgb555;
    return PixelFormat::Rgb565;
}

PixelFormat PixelFormats::ForDepth(int bpp)
{
    switch (bpp) {
    case 8:
        return PixelFormat::Index8;
    case 16:
        return HighColor();
    case 24:
        return PixelFormat::Rgb24;
    case 32:
        return PixelFormat::Rgb32;
    default:
        return PixelFormat::Unknown;
    }
}

uint32_t PixelFormats::FromColor(PixelFormat f, ColorRef c)
{
    const uint32_t r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
    switch (f) {
    case PixelFormat::Rgb565:
        // The top bits of each channel are kept: Rgb(255, 128, 0) gives 31<<11 | 32<<5 | 0 =
        // 0xFC00.
        return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    case PixelFormat::Rgb555:
        return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    case PixelFormat::Rgb24:
    case PixelFormat::Rgb32:
        // The value is 0x00RRGGBB, which stored little-endian puts blue, green, red in memory
        // order.
        return (r << 16) | (g << 8) | b;
    default:
        return 0;
    }
}

ColorRef PixelFormats::ToColor(PixelFormat f, uint32_t p, const uint8_t* palette)
{
    // five widens 5 bits to 8 by repeating the top bits at the bottom, so 31 becomes 255 and 16
    // becomes 132; 565 green does the same with 6 bits, 63 giving 255.
    auto five = [](uint32_t v) { return static_cast<int>((v << 3) | (v >> 2)); };
    switch (f) {
    case PixelFormat::Rgb565: {
        uint32_t g = (p >> 5) & 63;
        return Rgb(five((p >> 11) & 31), static_cast<int>((g << 2) | (g >> 4)), five(p & 31));
    }
    case PixelFormat::Rgb555:
        return Rgb(five((p >> 10) & 31), five((p >> 5) & 31), five(p & 31));
    case PixelFormat::Rgb24:
    case PixelFormat::Rgb32:
        return Rgb((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    case PixelFormat::Index8:
        if (palette == nullptr)
            return Rgb(p & 0xFF, p & 0xFF, p & 0xFF);
        return Rgb(palette[(p & 0xFF) * 4], palette[(p & 0xFF) * 4 + 1], palette[(p & 0xFF) * 4 + 2]);
    default:
        return 0;
    }
}

void PixelFormats::ToRgb(const FrameView& v, std::vector<uint8_t>& rgb)
{
    // The output is sized and zeroed first, so missing pixels or an unknown format still yield a
    // black frame of the right size, and a non-positive size yields an empty one.
    rgb.assign(static_cast<size_t>(v.width > 0 ? v.width : 0) * (v.height > 0 ? v.height : 0) * 3, 0);
    if (v.pixels == nullptr || v.width <= 0 || v.height <= 0)
        return;
    const int bpp = BytesPerPixel(v.format);
    if (bpp == 0)
        return;
    uint8_t* out = rgb.data();
    for (int y = 0; y < v.height; ++y) {
        // intptr_t keeps the row offset from overflowing int; the pitch may include padding beyond
        // width times bytes per pixel.
        const uint8_t* row = static_cast<const uint8_t*>(v.pixels) + static_cast<intptr_t>(y) * v.pitch;
        for (int x = 0; x < v.width; ++x, out += 3) {
            const uint8_t* p = row + x * bpp;
            uint32_t value = 0;
            switch (bpp) {
            case 1:
                value = p[0];
                break;
            case 2:
                value = static_cast<uint32_t>(p[0] | (p[1] << 8));
                break;
            default:
                // Rgb24 and Rgb32 both read three bytes, so the fourth byte of an Rgb32 pixel is
                // never read.
                value = static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
                break;
            }
            ColorRef c = ToColor(v.format, value, v.palette);
            out[0] = static_cast<uint8_t>(RedOf(c));
            out[1] = static_cast<uint8_t>(GreenOf(c));
            out[2] = static_cast<uint8_t>(BlueOf(c));
        }
    }
}

}  // namespace plat
