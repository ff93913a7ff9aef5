#pragma once
// Integer rectangles and points as the game's drawing code passes them:
// left, top, right, bottom (right and bottom exclusive unless a caller says
// otherwise).
#include <cstdint>

namespace plat {

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

struct Size {
    int32_t cx = 0;
    int32_t cy = 0;
};

}  // namespace plat
