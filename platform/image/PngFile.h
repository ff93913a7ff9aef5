#pragma once
// PNG files of 8-bit red, green, blue rows (frame captures and their tests).
#include <string>
#include <vector>

namespace plat {

class PngFile {
public:
    static bool WriteRgb(const std::string& hostPath, int width, int height, const std::vector<uint8_t>& rgb);
    // Any PNG, expanded to red, green, blue; false for anything else.
    static bool ReadRgb(const std::string& hostPath, int& width, int& height, std::vector<uint8_t>& rgb);
};

}  // namespace plat
