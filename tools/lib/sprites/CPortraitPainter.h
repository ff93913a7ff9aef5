#pragma once
// The head and shoulders of a fighter, cut from the fighter's own figure
// (the painter and style its sprites are drawn with), so that a portrait --
// in the in-game interface, the hero choice, the dialogue frames and the
// ranking -- shows the person the player fights with or against.
#include <cstdint>

#include "tools/lib/art/CRlePicture.h"

class CPortraitPainter {
public:
    enum Mood { MOOD_CALM, MOOD_HURT, MOOD_SHOUT };
    // A size x size picture, transparent around the figure, facing right
    // (the figures are drawn facing left) unless `facingLeft`.
    static CRlePicture HeadAndShoulders(uint32_t type, int size, int mood = MOOD_CALM, bool facingLeft = false);
};
