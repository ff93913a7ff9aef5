#pragma once
// Paints the layers of a street stage: the sky, drifting clouds, the far
// skyline, and the street itself (buildings with windows and shop fronts,
// pavement, kerb and road), from a chapter's theme and a seed.
#include <cstdint>

#include "tools/lib/art/CRlePicture.h"
#include "tools/lib/art/SStreetTheme.h"

class CStreetPainter {
public:
    static SStreetTheme ThemeOf(int chapter);
    static CRlePicture Sky(const SStreetTheme& t, int width, uint32_t seed);
    static CRlePicture Clouds(const SStreetTheme& t, int width, uint32_t seed);
    static CRlePicture Skyline(const SStreetTheme& t, int width, uint32_t seed);
    // The street, `width` pixels long and 512 high: the pavement from y 262,
    // the kerb at 344, the road below.
    static CRlePicture Street(const SStreetTheme& t, int width, uint32_t seed);

    static constexpr int PAVEMENT_Y = 262;
    static constexpr int KERB_Y = 344;
};
