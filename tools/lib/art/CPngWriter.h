#pragma once
// Writes 16-bit pictures as PNG files (8-bit RGB, uncompressed deflate
// blocks), so the sprite and map tools need no image library.
#include <cstdint>
#include <string>
#include <vector>

class CPngWriter {
public:
    // pixels: height rows of pitch pixels; is565 false reads RGB 555.
    static std::vector<uint8_t> Encode(const uint16_t* pixels, int width, int height, int pitch, bool is565 = true);
    // The file takes its name only when whole (a failed write leaves what
    // was there); false with *error in the system's words.
    static bool Write(const std::string& hostPath, const uint16_t* pixels, int width, int height, int pitch,
                      bool is565 = true, std::string* error = nullptr);
};
