#pragma once
// A backend's own colour-key blit of a 16-bit RGB 565 picture into a 16-bit
// surface (ColorKeyBlitter holds one).
#include <cstdint>

namespace plat {

class IColorKeyBlit {
public:
    virtual ~IColorKeyBlit() = default;
    // The source picture (pitch in pixels); pixels equal to key are transparent.
    virtual bool SetSource(const uint16_t* pixels, int width, int height, int pitch, uint16_t key) = 0;
    // The destination: width x height pixels, pitch in bytes.
    virtual bool SetTarget(uint16_t* pixels, int width, int height, int pitchBytes) = 0;
    virtual bool Blit(int x, int y) = 0;
};

}  // namespace plat
