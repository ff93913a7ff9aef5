#pragma once
// Writes readable text (Latin and Korean, UTF-8) into pictures with the
// system's outline fonts: filled with a vertical gradient, edges smoothed
// into an outline.  Without a font file it falls back to the pictures'
// own small capitals.
#include <cstdint>
#include <memory>
#include <string>

#include "tools/lib/art/CRlePicture.h"

namespace plat {
class Font;
}

class CTextPainter {
public:
    // height: the cell height in pixels.
    explicit CTextPainter(int height, bool bold = true, bool serif = false);
    ~CTextPainter();
    CTextPainter(const CTextPainter&) = delete;
    CTextPainter& operator=(const CTextPainter&) = delete;

    int Width(const std::string& utf8);
    int Height() const { return m_height; }
    // Draws the text with the top of its cell at y.
    void Draw(CRlePicture& p, int x, int y, const std::string& utf8, uint16_t top, uint16_t bottom, uint16_t outline,
              int outlineWidth = 1);
    // A picture holding only the text, pad pixels around it.
    CRlePicture Picture(const std::string& utf8, uint16_t top, uint16_t bottom, uint16_t outline, int pad = 3,
                        int outlineWidth = 1);

private:
    plat::Font* m_font = nullptr;
    int m_height;
};
