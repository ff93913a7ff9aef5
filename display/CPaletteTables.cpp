/*
 * Builds lookup tables for an 8-bit palette. Build turns each palette entry into a colour record,
 * then fills whichever blend, brightness and tint tables the flags ask for. Every cell is chosen
 * by Nearest, a weighted search over the usable entries. Nearest reads the records and usable
 * flags that Build stores, so Build comes first.
 */
#include "display/CPaletteTables.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

const int kTintColors[CPaletteTables::kTints][3] = {
    {255, 255, 255}, {255, 0, 0},     {0, 255, 0},     {0, 0, 255},     {255, 255, 0},   {255, 0, 255},   {0, 255, 255},
    {255, 255, 128}, {255, 128, 255}, {128, 255, 255}, {128, 128, 255}, {128, 255, 128}, {255, 128, 128}, {255, 128, 0},
    {255, 0, 128},   {0, 128, 255},   {0, 255, 128},   {128, 255, 0},   {128, 0, 255},
};

int Clamp255(double v) { return v > 255 ? 255 : v < 0 ? 0 : static_cast<int>(v); }

}  // namespace

CPaletteTables::SColorRecord CPaletteTables::MakeRecord(int r, int g, int b)
{
    SColorRecord c{r, g, b, 0, 0, 0};
    const int v = std::max({r, g, b}), mn = std::min({r, g, b}), d = v - mn;
    c.nValue = v;
    // Black has no saturation and greys have no hue (no division by zero).
    c.nSaturation = v == 0 ? 0 : (v / 2 + d * 100) / v;
    // The tests are not exclusive, so when two channels tie for largest the later one sets the
    // hue: yellow (255, 255, 0) gets 32 from red, then 33 from green.
    if (d != 0) {
        if (r == v)
            c.nHue = 16 + (16 * (g - b) + d / 2) / d;
        if (g == v)
            c.nHue = 48 + (16 * (b - r) + d / 2) / d;
        if (b == v)
            c.nHue = 80 + (16 * (r - g) + d / 2) / d;
    }
    return c;
}

int CPaletteTables::Nearest(int r, int g, int b) const
{
    const SColorRecord t = MakeRecord(r, g, b);
    int best = 0, bestCost = -1;
    for (int i = 0; i < 256; ++i) {
        if (m_Usable[i] == 0)
            continue;
        const SColorRecord& c = m_Colors[i];
        const int cost = 3 * (std::abs(c.nValue - t.nValue) + std::abs(c.nBlue - b) + std::abs(c.nGreen - g)) +
                         5 * std::abs(c.nHue - t.nHue) + 4 * std::abs(c.nRed - r);
        if (bestCost < 0 || cost < bestCost) {
            bestCost = cost;
            best = i;
        }
    }
    return best;
}

void CPaletteTables::Build(uint8_t* pPalette, uint8_t* pUsable, uint32_t dwTables)
{
    if (pPalette == nullptr || pUsable == nullptr)
        return;
    // Both caller arrays are changed in place.
    pUsable[0] = 0;
    pUsable[255] = 0;
    std::memcpy(m_Usable, pUsable, sizeof m_Usable);
    std::memset(pPalette, 0, 3);
    std::memset(pPalette + 255 * 4, 255, 3);
    for (int i = 0; i < 256; ++i)
        m_Colors[i] = MakeRecord(pPalette[i * 4], pPalette[i * 4 + 1], pPalette[i * 4 + 2]);
    if ((dwTables & PT_BLEND) != 0)
        for (int k = 0; k < 10; ++k)
            for (int a = 0; a < 256; ++a)
                for (int b = 0; b < 256; ++b) {
                    const SColorRecord &ca = m_Colors[a], &cb = m_Colors[b];
                    // k runs 0 to 9, from a's colour to b's: reds 200 and 20 at k = 3 give 200 +
                    // (-180 x 3) / 9 = 140.
                    m_Blend[k][a][b] = static_cast<uint8_t>(Nearest(ca.nRed + (cb.nRed - ca.nRed) * k / 9,
                                                                    ca.nGreen + (cb.nGreen - ca.nGreen) * k / 9,
                                                                    ca.nBlue + (cb.nBlue - ca.nBlue) * k / 9));
                }
    if ((dwTables & PT_BRIGHTNESS) != 0)
        for (int l = 0; l < 64; ++l)
            for (int i = 0; i < 256; ++i) {
                const SColorRecord& c = m_Colors[i];
                // Level 32 takes the entry itself, since 32 / 31.5 is not exactly 1; red 100 at
                // level 16 asks for 100 x 16 / 31.5, or 50.
                m_Bright[l][i] =
                    l == 32 ? static_cast<uint8_t>(i)
                            : static_cast<uint8_t>(Nearest(Clamp255(c.nRed * l / 31.5), Clamp255(c.nGreen * l / 31.5),
                                                           Clamp255(c.nBlue * l / 31.5)));
                // Level 0 would divide by zero, so it maps to the nearest black.
                m_Bright2[l][i] =
                    l == 0 ? static_cast<uint8_t>(Nearest(0, 0, 0))
                           : static_cast<uint8_t>(Nearest(Clamp255(c.nRed * 31.5 / l), Clamp255(c.nGreen * 31.5 / l),
                                                          Clamp255(c.nBlue * 31.5 / l)));
            }
    if ((dwTables & PT_TINT) != 0)
        for (int t = 0; t < kTints; ++t) {
            uint8_t shade[14];
            const int R = kTintColors[t][0], G = kTintColors[t][1], B = kTintColors[t][2];
            // Shades rise from an eighth of the tint to the full tint: red shade 7 asks for max(7
            // x 255 / 13, 31) = 137.
            for (int s = 0; s < 14; ++s)
                shade[s] = static_cast<uint8_t>(
                    Nearest(std::max(s * R / 13, R / 8), std::max(s * G / 13, G / 8), std::max(s * B / 13, B / 8)));
            for (int i = 0; i < 256; ++i) {
                const SColorRecord& c = m_Colors[i];
                // The channel sum picks the shade, capped at 13 because a sum of 765 would give
                // 14; grey 128 gives 384 x 14 / 765 = 7.
                m_Tint[t][i] = shade[std::min((c.nRed + c.nGreen + c.nBlue) * 14 / 765, 13)];
            }
        }
}

void CPaletteTables::HueToRgb(int nDegrees, int* pR, int* pG, int* pB)
{
    int deg = nDegrees % 360;
    if (deg < 0)
        deg += 360;
    int ch[3] = {0, 0, 0};
    // Each third of the circle has one channel at 255. In its first 60 degrees the previous
    // channel fades out, and in its last 60 the next one rises: 90 degrees gives green 255 x 30 /
    // 60 = 127, so (255, 127, 0).
    const int third = deg / 120, p = deg - third * 120;
    ch[third] = 255;
    if (p < 60)
        ch[(third + 2) % 3] = 255 * (60 - p) / 60;
    else
        ch[(third + 1) % 3] = 255 * (p - 60) / 60;
    if (pR != nullptr)
        *pR = ch[0];
    if (pG != nullptr)
        *pG = ch[1];
    if (pB != nullptr)
        *pB = ch[2];
}
