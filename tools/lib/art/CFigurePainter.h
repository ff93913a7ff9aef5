#pragma once
// Draws a person in a pose: head with face and hair, torso with clothes,
// arms, legs, shoes and what the hands carry, outlined and shaded.  Gives
// the picture with its hot spot at the feet and the geometry combat reads:
// body boxes, attack boxes at the striking hand, foot or weapon, and the
// anchor points (0 under the body for the shadow, 1 at the blow or chest).
#include <vector>

#include "tools/lib/art/CRlePicture.h"
#include "tools/lib/art/CSprBuilder.h"
#include "tools/lib/art/SFigurePose.h"
#include "tools/lib/art/SFigureStyle.h"

class CFigurePainter {
public:
    struct SFrame {
        CRlePicture picture{0, 0};
        int hotX = 0, hotY = 0;  // the feet within the picture
        std::vector<CSprBuilder::Box> body, attack;
        std::vector<CSprBuilder::Point> points;
    };
    static SFrame Paint(const SFigureStyle& style, const SFigurePose& pose);
};
