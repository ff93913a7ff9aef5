#pragma once
// The host library's own colour-key blit of a 16-bit RGB 565 picture into a
// 16-bit surface, with run-length acceleration: the reference the sprite
// blitters are measured against.  It is the SDL backend's (whether or not
// the program runs on it); without that backend, Available() is false and
// every call fails.
#include <cstdint>
#include <memory>

namespace plat {

class IColorKeyBlit;

class ColorKeyBlitter {
public:
    ColorKeyBlitter();
    ~ColorKeyBlitter();
    ColorKeyBlitter(const ColorKeyBlitter&) = delete;
    ColorKeyBlitter& operator=(const ColorKeyBlitter&) = delete;

    static bool Available();
    // The source picture (pitch in pixels); pixels equal to key are transparent.
    bool SetSource(const uint16_t* pixels, int width, int height, int pitch, uint16_t key);
    // The destination: width x height pixels, pitch in bytes.
    bool SetTarget(uint16_t* pixels, int width, int height, int pitchBytes);
    bool Blit(int x, int y);

private:
    std::unique_ptr<IColorKeyBlit> m_blit;
};

}  // namespace plat
