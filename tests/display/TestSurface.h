#pragma once
// A small 16-bit picture in ordinary memory, with a pitch wider than its
// rows so that code ignoring the pitch is caught.
#include <cstdint>
#include <vector>

#include "display/SSurfaceDesc.h"

class TestSurface {
public:
    TestSurface(int w, int h, uint16_t fill = 0, int padPixels = 3)
        : m_pitchPixels(w + padPixels), m_pixels(static_cast<size_t>(m_pitchPixels) * h + padPixels, 0xDEAD)
    {
        desc.nWidth = w;
        desc.nHeight = h;
        desc.nPitch = m_pitchPixels * 2;
        desc.pBits = m_pixels.data();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                At(x, y) = fill;
    }
    uint16_t& At(int x, int y) { return m_pixels[static_cast<size_t>(y) * m_pitchPixels + x]; }
    // The padding after each row must never be written.
    bool PaddingIntact() const
    {
        for (int y = 0; y < desc.nHeight; ++y)
            for (int x = desc.nWidth; x < m_pitchPixels; ++x)
                if (m_pixels[static_cast<size_t>(y) * m_pitchPixels + x] != 0xDEAD)
                    return false;
        return true;
    }
    int Count(uint16_t v)
    {
        int n = 0;
        for (int y = 0; y < desc.nHeight; ++y)
            for (int x = 0; x < desc.nWidth; ++x)
                n += At(x, y) == v;
        return n;
    }
    SSurfaceDesc desc;

private:
    int m_pitchPixels;
    std::vector<uint16_t> m_pixels;
};
