#pragma once
// The look of one chapter's streets: sky, light, buildings and road.
#include <cstdint>

struct SStreetTheme {
    uint16_t skyTop = 0, skyBottom = 0;  // gradient
    uint16_t cloud = 0, cloudShade = 0;
    uint16_t far = 0, farLight = 0;  // the skyline far away
    uint16_t walls[4] = {};          // building fronts
    uint16_t roof = 0;
    uint16_t window = 0, windowLit = 0;
    uint16_t awnings[3] = {};
    uint16_t pavement = 0, kerb = 0, road = 0, lane = 0;
    bool night = false;  // stars, lit windows, street lamps on
    bool hanok = false;  // low houses with curved tiled roofs
    bool sun = false;
    int litPercent = 20;  // windows lit
};
