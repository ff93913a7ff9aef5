#pragma once
// Writes text into a CRlePicture with a Korean-capable outline font
// (NanumGothic through the platform's FreeType fonts).  Over opaque pixels
// the glyphs are blended by their coverage; over transparent ones a pixel is
// set where the coverage is at least half.  Without a font file it falls
// back to the picture's own 5x7 capitals.
#include <cstdint>
#include <memory>
#include <string>

#include "tools/lib/art/CRlePicture.h"

namespace plat {
class Font;
}

class CGlyphPainter {
public:
    // Character cell height in pixels; bold draws thicker strokes.
    CGlyphPainter(int height, bool bold);
    ~CGlyphPainter();
    CGlyphPainter(const CGlyphPainter&) = delete;
    CGlyphPainter& operator=(const CGlyphPainter&) = delete;

    bool HasFont() const { return m_font != nullptr; }
    int Width(const std::string& utf8);
    int Height() const { return m_height; }
    // Text with the top of its cell at y.
    void Draw(CRlePicture& pic, int x, int y, const std::string& utf8, uint16_t colour);
    // Text centred on (cx, cy).
    void DrawCentred(CRlePicture& pic, int cx, int cy, const std::string& utf8, uint16_t colour);

    // c1 over c0 by a / 255 (RGB 565).
    static uint16_t Mix(uint16_t c0, uint16_t c1, int a);

private:
    int FallbackScale() const { return m_height / 8 > 0 ? m_height / 8 : 1; }
    plat::Font* m_font = nullptr;
    int m_height;
};
