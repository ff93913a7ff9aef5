#pragma once
// Operations on 16-bit pixel surfaces described by an SSurfaceDesc: fills,
// copies, the 565/555 conversion and darkening.  They write only inside the
// descriptor's width and height and never lock anything themselves.
//
// Pixel formats (little-endian words): 565 = red 15-11, green 10-5, blue 4-0;
// 555 = red 14-10, green 9-5, blue 4-0, with bit 15 carrying the lowest green
// bit of a picture converted from 565 so that the way back is exact.
#include <cstdint>

#include "display/SSurfaceDesc.h"
#include "platform/geometry/Rect.h"

// Every pixel = colour.
void FillSurface(const SSurfaceDesc* pDesc, uint16_t wColor);
// Every row's first width x (bpp / 8) bytes = value (the movie screen).
void FillBytes(const SSurfaceDesc* pDesc, uint8_t byValue, int nBitsPerPixel);
// Copies the source rectangle (null: the whole source) to (x, y); only the
// right and bottom of the bounds (null: the destination) limit the copy.
void CopySurface(const SSurfaceDesc* pDst, int x, int y, const SSurfaceDesc* pSrc, const plat::Rect* pSrcRect,
                 const plat::Rect* pBounds);
// As CopySurface, leaving the destination where the source pixel is the key.
void ColorKeyCopy(const SSurfaceDesc* pDst, uint16_t wKey, int x, int y, const SSurfaceDesc* pSrc,
                  const plat::Rect* pSrcRect, const plat::Rect* pBounds);
// Stretches the source rectangle over the whole destination, skipping source
// pixels of value 0.  The caller keeps the rectangle inside the source.
void ScaledKeyCopy(const SSurfaceDesc* pDst, const SSurfaceDesc* pSrc, int x0, int y0, int x1, int y1);
// 565 -> 555 (to565 = 0) or 555 -> 565 (to565 != 0).  This is a toggle: a
// picture already in the target format is damaged.  Pictures that may be
// converted more than once use ConvertSurfaceTagged.
void ConvertSurface(const SSurfaceDesc* pDesc, uint8_t byTo565);
// Converts only when *pIs565 differs from the target and then records the
// new format there (1 = 565, 0 = 555).  Answers whether it converted.
bool ConvertSurfaceTagged(const SSurfaceDesc* pDesc, uint8_t* pIs565, uint8_t byTo565);
// Fills the rectangle with inclusive corners (x, y) and (x + w, y + h),
// clipped; 0 when it lies wholly outside, else 1.
int FillRect16(const SSurfaceDesc* pDesc, int x, int y, int w, int h, uint16_t wColor);
// Scales every pixel to level / 16 (0 black, 16 unchanged, above 16 nothing).
void DarkenSurface(const SSurfaceDesc* pDesc, unsigned int nLevel, uint8_t bIs565);

// The per-pixel rules, for the loaders that convert sprite frames and tiles.
inline uint16_t Convert565To555(uint16_t p)
{
    return static_cast<uint16_t>(((p >> 1) & 0x7FE0) | (p & 0x1F) | ((p & 0x20) << 10));
}
inline uint16_t Convert555To565(uint16_t p)
{
    return static_cast<uint16_t>(((p & 0x7FE0) << 1) | (p & 0x1F) | ((p >> 10) & 0x20));
}
