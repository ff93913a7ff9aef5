#pragma once
// Attributes of one queued text, the colour runs a text is split into, the
// font slots, and the 26 text colours.
#include <cstddef>
#include <cstdint>

#include "platform/geometry/Rect.h"
#include "platform/image/PixelFormat.h"

namespace plat {
class Font;
}

struct SDrawText {
    int32_t nFont = 1;                                     // font slot 0-12
    int32_t nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;  // the box (right and bottom are coordinates)
    int32_t nAlignH = 0;                                   // 0 left, 1 centre, 2 right
    int32_t nAlignV = 0;                                   // 0 top, 1 centre, 2 bottom
    plat::ColorRef crColor = 0;                            // own colour: used for colour index 0 and 26 and above
    int32_t nColorIndex = 26;                              // low byte 1-25 selects g_TextColors
    int32_t bDrawNow = 0;                                  // draw at once instead of queueing
    const uint8_t* pText = nullptr;                        // queued item: its packed run list in the pool
    uint32_t dwFlags = 2;  // bit 0 codes start colour runs, bit 1 keep the codes as text, bit 2 shadow,
                           // bit 3 the text is code page 949

    plat::Rect rcClip;                    // queued item: the copy of the clip rectangle
    const plat::Rect* prcClip = nullptr;  // clip rectangle, or null for none
};

// DT_CP949: the whole text comes from a data file and is code page 949.
// Without it a text is UTF-8, the encoding of the program's own literals; a
// text that joins both converts the data part (TextCodec::Cp949ToUtf8)
// before formatting.
enum : uint32_t { DT_RUNS = 0x1, DT_KEEPCODES = 0x2, DT_SHADOW = 0x4, DT_CP949 = 0x8 };

// One colour run: length, colour (0-25, or 255 before any code), characters.
struct SColorTextRun {
    uint8_t byLength;
    uint8_t byColor;
    char szText[255];
};

// A split text: at most 256 runs.
struct SColorTextList {
    static constexpr int kMaxRuns = 256;
    int nCount;
    SColorTextRun Runs[kMaxRuns];
};

// Packed run lists: 16-bit total length (high byte first) including the
// 3-byte header, 8-bit run count, then per run length, colour, characters.
// A text of up to 299 characters needs at most 3 + 2 x 256 + 300 bytes.
constexpr size_t kMaxPackedText = 3 + 2 * SColorTextList::kMaxRuns + 300;

// Splits a text into colour runs ("/N", N below 26, starts colour N).
void SplitColorText(const char* pText, size_t nLength, uint32_t dwFlags, SColorTextList* pOut);
// Packs the runs; the packed size, or 0 when it does not fit nCapacity.
size_t PackColorText(const SColorTextList& list, uint8_t* pOut, size_t nCapacity);

struct SFontSlot {
    plat::Font* hFont = nullptr;  // made on first use
    uint8_t bUsed = 0;
    int16_t nWeight = 0;
    int16_t nHeight = 0;
    char szFace[100] = {};
};

struct SFontFileSlot {
    uint8_t bUsed = 0;
    char szPath[512] = {};
};

constexpr int kTextColorCount = 26;
extern const plat::ColorRef g_TextColors[kTextColorCount];
