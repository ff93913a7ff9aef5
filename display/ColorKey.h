#pragma once
// Colour keys of screen surfaces.
#include <cstdint>

#include "platform/window/DeviceContext.h"
#include "platform/window/Surface.h"

// The surface's pixel value for a colour, found by drawing it at (0, 0) and
// reading it back (the pixel is put back afterwards); CLR_INVALID when the
// surface cannot be locked.
uint32_t GetColorValue(plat::Surface* pSurface, plat::ColorRef color);
// That value as the surface's source colour key (low and high).
uint32_t SetColorKeyFromColor(plat::Surface* pSurface, plat::ColorRef color);
