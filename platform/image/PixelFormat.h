#pragma once
// Pixel formats of the screen, the canvas and the memory bitmaps, and a view
// of one frame handed to the window output.
#include <cstdint>
#include <vector>

namespace plat {

enum class PixelFormat : uint8_t {
    Unknown,
    Index8,  // palette indices
    Rgb555,  // bit 15 ignored
    Rgb565,
    Rgb24,  // bytes blue, green, red
    Rgb32,  // bytes blue, green, red, unused
};

// A COLORREF: 0x00BBGGRR.
using ColorRef = uint32_t;
constexpr ColorRef Rgb(int r, int g, int b)
{
    return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(ColorRef c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }

struct FrameView {
    const void* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::Unknown;
    const uint8_t* palette = nullptr;  // Index8: 256 entries of red, green, blue, flags
};

class PixelFormats {
public:
    static int BitsPerPixel(PixelFormat f);
    static int BytesPerPixel(PixelFormat f) { return BitsPerPixel(f) / 8; }
    // The format a 16-bit screen reports: TAVU_PIXEL=565|555 (default 565).
    static PixelFormat HighColor();
    // The screen format for a depth (16 bits: HighColor()).
    static PixelFormat ForDepth(int bitsPerPixel);
    // One pixel value of the format for a colour, and back.
    static uint32_t FromColor(PixelFormat f, ColorRef c);
    static ColorRef ToColor(PixelFormat f, uint32_t pixel, const uint8_t* palette = nullptr);
    // The frame as rows of red, green, blue bytes (width x height x 3).
    static void ToRgb(const FrameView& view, std::vector<uint8_t>& rgb);
};

}  // namespace plat
