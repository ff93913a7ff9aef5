#pragma once
// A small 16-bit picture with a transparency mask, for making sprite images
// and map tiles by our own code, and its run-length encoding (the row format
// of sprite images and tiles).
#include <cstdint>
#include <string>
#include <vector>

class CRlePicture {
public:
    CRlePicture(int width, int height);

    int Width() const { return m_w; }
    int Height() const { return m_h; }
    bool Opaque(int x, int y) const { return In(x, y) && m_mask[Index(x, y)] != 0; }
    uint16_t At(int x, int y) const { return In(x, y) ? m_px[Index(x, y)] : 0; }
    void Set(int x, int y, uint16_t c)
    {
        if (In(x, y)) {
            m_px[Index(x, y)] = c;
            m_mask[Index(x, y)] = 1;
        }
    }
    void Clear(int x, int y)
    {
        if (In(x, y))
            m_mask[Index(x, y)] = 0;
    }

    void FillRect(int x, int y, int w, int h, uint16_t c);
    // Raw rows (width pixels each), for loops over whole pictures.
    const uint16_t* Pixels() const { return m_px.data(); }
    const uint8_t* Mask() const { return m_mask.data(); }
    // Copies the opaque pixels of src with its top-left at (x, y).
    void Paste(const CRlePicture& src, int x, int y);
    void FrameRect(int x, int y, int w, int h, uint16_t c);
    void FillEllipse(int cx, int cy, int rx, int ry, uint16_t c);
    void Line(int x0, int y0, int x1, int y1, uint16_t c);
    // A thick segment with round ends whose radius runs from r0 to r1; the
    // pixels on the side of (sx, sy) (a direction) get the shade colour.
    void FillCapsule(float x0, float y0, float x1, float y1, float r0, float r1, uint16_t c, uint16_t shade = 0,
                     float sx = 0, float sy = 0);
    // A filled polygon (even-odd rule over pixel centres).
    void FillPolygon(const float* xy, int points, uint16_t c);
    // A disc shaded from the light colour at the upper left to c.
    void FillBall(float cx, float cy, float r, uint16_t c, uint16_t light);
    // Vertical gradient over a rectangle.
    void FillGradient(int x, int y, int w, int h, uint16_t top, uint16_t bottom);
    // Draws an outline of colour c around every opaque region (on the
    // transparent pixels next to it).
    void Outline(uint16_t c);
    // 5x7 capitals, digits and '-', scaled by scale, with a one-pixel shadow.
    void Text(int x, int y, const std::string& text, uint16_t c, int scale = 1);
    static int TextWidth(const std::string& text, int scale = 1);

    // The rows: per row a run count and runs {skip, count, pixels}; runs
    // longer than 255 pixels or skips longer than 255 are split.
    std::vector<uint8_t> EncodeRows() const;

    static uint16_t Rgb(int r, int g, int b)
    {
        return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | ((b & 0xFF) >> 3));
    }
    static uint16_t Shade(uint16_t c, int num, int den);
    // c0 at t 0 to c1 at t 256.
    static uint16_t Mix(uint16_t c0, uint16_t c1, int t);

private:
    bool In(int x, int y) const { return x >= 0 && y >= 0 && x < m_w && y < m_h; }
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * m_w + x; }
    int m_w, m_h;
    std::vector<uint16_t> m_px;
    std::vector<uint8_t> m_mask;
};
