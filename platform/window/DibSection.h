#pragma once
// A memory bitmap of the window's own format with its memory device context
// (in place of a GDI DIB section), copied into the window to present it.
// At 16 bits its rows hold 555 pixels, as a plain RGB bitmap does; at 8 bits
// a colour table (blue, green, red, 0 per entry) gives the colours.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/image/PixelFormat.h"
#include "platform/window/DeviceContext.h"
#include "platform/window/WindowMessages.h"

namespace plat {

class DibSection {
public:
    // Pitch: width x bytes per pixel padded to 4; only 8, 16, 24 and 32 bits
    // exist.  Null on failure.
    static std::unique_ptr<DibSection> Create(WindowHandle hwnd, int width, int height, int bitsPerPixel);
    ~DibSection();

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Pitch() const { return m_pitch; }
    PixelFormat Format() const { return m_format; }
    uint8_t* Bits() { return m_pixels.data(); }
    DeviceContext* DC() { return &m_dc; }
    // 256 entries of blue, green, red, 0.
    void SetColorTable(const uint8_t* bgr0);
    // BitBlt of the whole bitmap to (0, 0) of the window.
    void PresentTo(WindowHandle hwnd);

    static int LiveCount();
    static void InjectFailure(int times = 1);

private:
    DibSection() = default;
    int m_width = 0, m_height = 0, m_pitch = 0;
    PixelFormat m_format = PixelFormat::Unknown;
    std::vector<uint8_t> m_pixels;
    uint8_t m_palette[1024] = {};  // red, green, blue, flags
    DeviceContext m_dc;
};

}  // namespace plat
