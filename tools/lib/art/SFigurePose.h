#pragma once
// One pose of a figure facing left: joint angles in degrees (limbs: 0
// hangs down, positive swings forward, i.e. to the left; the torso: 0
// upright, positive leans forward), a whole-body roll (positive falls
// backwards: 90 lies on the back) and what strikes in this pose.
struct SFigurePose {
    enum Strike { STRIKE_NONE, STRIKE_FRONT_HAND, STRIKE_BACK_HAND, STRIKE_FRONT_FOOT, STRIKE_WEAPON, STRIKE_BODY };

    float lean = 5;
    float head = 0;
    float thighF = 15, shinF = -5, thighB = -15, shinB = -20;
    float armF = 60, foreF = 130, armB = 40, foreB = 120;
    float roll = 0;
    float rise = 0;  // lifted off the ground (pixels at height 100)
    int strike = STRIKE_NONE;
    float reach = 0;  // how far the blow reaches beyond the striking part (pixels at height 100)
    int mouth = 0;    // 0 closed, 1 shouting, 2 hurt
    bool eyesShut = false;
    bool hidden = false;    // an empty frame (blinking out)
    bool holdItem = false;  // something held up in the front hand
};
