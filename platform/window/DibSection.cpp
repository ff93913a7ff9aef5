/*
 * Creates a zero-filled pixel buffer together with a DeviceContext that targets it. The context
 * keeps a pointer to this object's palette, so later SetColorTable calls are seen by drawing. Live
 * instances are counted, and failures can be injected for tests.
 */
#include "platform/window/DibSection.h"

#include "platform/window/ScreenOutput.h"

namespace plat {

namespace {
int g_liveDibSections = 0;
int g_dibFailures = 0;
}  // namespace

std::unique_ptr<DibSection> DibSection::Create(WindowHandle, int width, int height, int bpp)
{
    PixelFormat f = bpp == 8    ? PixelFormat::Index8
                    : bpp == 16 ? PixelFormat::Rgb555
                    : bpp == 24 ? PixelFormat::Rgb24
                    : bpp == 32 ? PixelFormat::Rgb32
                                : PixelFormat::Unknown;
    if (f == PixelFormat::Unknown || width <= 0 || height <= 0 || width > 8192 || height > 8192)
        return nullptr;
    if (g_dibFailures > 0) {
        --g_dibFailures;
        return nullptr;
    }
    // Plain new is needed because the constructor is private.
    std::unique_ptr<DibSection> d(new DibSection);
    d->m_width = width;
    d->m_height = height;
    d->m_format = f;
    // For example, width 5 at 24 bits gives 15 + 3 = 18, and 18 & ~3 = 16 bytes.
    d->m_pitch = (width * (bpp / 8) + 3) & ~3;
    d->m_pixels.assign(static_cast<size_t>(d->m_pitch) * height, 0);
    d->m_dc.SetTarget(d->m_pixels.data(), d->m_pitch, width, height, f, d->m_palette);
    ++g_liveDibSections;
    return d;
}

DibSection::~DibSection() { --g_liveDibSections; }

void DibSection::SetColorTable(const uint8_t* bgr0)
{
    if (bgr0 == nullptr)
        return;
    for (int i = 0; i < 256; ++i) {
        // Reorders each entry from blue, green, red into the red, green, blue order the context
        // reads.
        m_palette[i * 4] = bgr0[i * 4 + 2];
        m_palette[i * 4 + 1] = bgr0[i * 4 + 1];
        m_palette[i * 4 + 2] = bgr0[i * 4];
        m_palette[i * 4 + 3] = 0;
    }
}

void DibSection::PresentTo(WindowHandle hwnd)
{
    ScreenOutput::Present(hwnd, {m_pixels.data(), m_pitch, m_width, m_height, m_format,
                                 m_format == PixelFormat::Index8 ? m_palette : nullptr});
}

int DibSection::LiveCount() { return g_liveDibSections; }
void DibSection::InjectFailure(int times) { g_dibFailures = times; }

}  // namespace plat
