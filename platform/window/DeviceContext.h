#pragma once
// A device context over pixels in memory, as wide as the game needs: single
// pixels (the 565/555 probe) and text.
#include <cstdint>
#include <memory>

#include "platform/geometry/Rect.h"
#include "platform/host/TextCodec.h"
#include "platform/image/PixelFormat.h"

namespace plat {

class Bitmap;
class Font;

enum : int { TRANSPARENT = 1, OPAQUE = 2 };
enum : uint32_t { ETO_OPAQUE = 0x2, ETO_CLIPPED = 0x4 };
constexpr ColorRef CLR_INVALID = 0xFFFFFFFFu;

class DeviceContext {
public:
    DeviceContext() = default;
    void SetTarget(void* bits, int pitch, int width, int height, PixelFormat format, const uint8_t* palette = nullptr);
    void ClearTarget() { SetTarget(nullptr, 0, 0, 0, PixelFormat::Unknown); }
    bool HasTarget() const { return m_bits != nullptr; }
    PixelFormat Format() const { return m_format; }

    // Answers the colour set, or CLR_INVALID outside the pixels.
    ColorRef SetPixel(int x, int y, ColorRef color);
    ColorRef GetPixel(int x, int y) const;
    int SetBkMode(int mode);
    ColorRef SetBkColor(ColorRef color);
    ColorRef SetTextColor(ColorRef color);
    ColorRef GetTextColor() const { return m_text; }
    // The font used from now on; answers the one used before.
    Font* SelectFont(Font* font);
    Font* GetFont() const { return m_font; }
    // How the text calls read their bytes (UTF-8 unless set otherwise);
    // answers the encoding used before.
    TextEncoding SetTextEncoding(TextEncoding encoding);
    TextEncoding GetTextEncoding() const { return m_encoding; }
    // Width and cell height of the bytes.
    bool GetTextExtent(const char* text, int length, Size* size);
    // Draws the bytes with the top of the cell at y; with ETO_CLIPPED
    // nothing is drawn outside the rectangle.
    bool ExtTextOut(int x, int y, uint32_t options, const Rect* rect, const char* text, int length);

    // A memory device context compatible with dc (CreateCompatibleDC): it
    // has no pixels until a bitmap is selected into it.  Null on failure.
    static std::unique_ptr<DeviceContext> CreateCompatible(const DeviceContext* dc);
    // Makes the bitmap the target (null: none); answers the one selected
    // before.
    Bitmap* SelectBitmap(Bitmap* bitmap);
    Bitmap* GetBitmap() const { return m_bitmap; }
    // BitBlt SRCCOPY: w x h pixels from (sx, sy) of src to (x, y), clipped
    // to both, colours converted to this target's format.  False without
    // pixels on either side or for a negative size.
    bool BitBlt(int x, int y, int w, int h, const DeviceContext* src, int sx, int sy);
    // Tests: the next `times` CreateCompatible calls fail.
    static void InjectCompatibleFailure(int times = 1);

private:
    void Blend(int x, int y, ColorRef c, int alpha);

    uint8_t* m_bits = nullptr;
    int m_pitch = 0;
    int m_width = 0;
    int m_height = 0;
    PixelFormat m_format = PixelFormat::Unknown;
    const uint8_t* m_palette = nullptr;
    int m_bkMode = OPAQUE;
    ColorRef m_bk = 0xFFFFFF;
    ColorRef m_text = 0;
    Font* m_font = nullptr;
    TextEncoding m_encoding = TextEncoding::Utf8;
    Bitmap* m_bitmap = nullptr;
};

}  // namespace plat
