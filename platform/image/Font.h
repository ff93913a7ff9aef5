#pragma once
// A font made for drawing text into a device context (FreeType glyphs with
// 8-bit coverage).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry/Rect.h"

namespace plat {

class Font {
public:
    struct Glyph {
        int advance = 0;  // pixels to the next glyph
        int left = 0;     // bitmap offset from the pen
        int top = 0;      // bitmap rows above the baseline
        int width = 0;
        int rows = 0;
        std::vector<uint8_t> alpha;
    };

    // height > 0: cell height (ascent + descent) in pixels; < 0: character
    // height; 0: a default.  Weight 600 and above is bold.  Null when no font
    // file can be read.
    static Font* Create(int height, int weight, const char* face);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int CellHeight() const { return m_cell; }
    int Ascent() const { return m_ascent; }
    int Weight() const { return m_weight; }
    const std::string& File() const { return m_file; }
    const Glyph& GetGlyph(char32_t c);
    Size Measure(const std::u32string& text);
    // Fonts that exist now (tests check that nothing leaks).
    static int LiveCount();

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    int m_cell = 0;
    int m_ascent = 0;
    int m_weight = 0;
    std::string m_file;
};

}  // namespace plat
