#pragma once
// The host library's own colour-key blit of a 16-bit RGB 565 picture into a
// 16-bit surface, with run-length acceleration: the reference the sprite
// blitters are measured against.  Without SDL, Available() is false.
#include <cstdint>

namespace plat {

class ColorKeyBlitter {
public:
    ColorKeyBlitter() = default;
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
    void* m_src = nullptr;
    void* m_dst = nullptr;
};

}  // namespace plat
