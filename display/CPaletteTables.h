#pragma once
// Colour tables for an 8-bit palette: per-colour records, blends, brightness
// levels and tints, each entry the nearest usable palette colour.
#include <cstdint>

class CPaletteTables {
public:
    struct SColorRecord {
        int32_t nRed, nGreen, nBlue;
        int32_t nHue;         // 16-96, 0 for greys
        int32_t nSaturation;  // 0-100
        int32_t nValue;       // the largest channel
    };
    enum : uint32_t { PT_BLEND = 0x1, PT_BRIGHTNESS = 0x2, PT_TINT = 0x4 };
    static constexpr int kTints = 19;

    // palette: 256 entries of red, green, blue, flags (entries 0 and 255
    // become black and white); usable: 256 flags (entries 0 and 255 become
    // unusable).  Builds the colour records and the tables asked for.
    void Build(uint8_t* pPalette, uint8_t* pUsable, uint32_t dwTables);

    static SColorRecord MakeRecord(int r, int g, int b);
    // The nearest usable palette entry; the first minimum wins.
    int Nearest(int r, int g, int b) const;
    // Degrees to a fully saturated colour (red, green, blue).
    static void HueToRgb(int nDegrees, int* pR, int* pG, int* pB);

    SColorRecord m_Colors[256];
    uint8_t m_Blend[10][256][256];  // [k][a][b]: a + (b - a) x k / 9
    uint8_t m_Bright[64][256];      // colour x l / 31.5; level 32 the colour itself
    uint8_t m_Tint[kTints][256];
    uint8_t m_Bright2[64][256];  // colour x 31.5 / l; level 0 black
    uint8_t m_Usable[256];
};
