#pragma once
// The poses of a fighter's actions frame by frame, for the fighting styles
// of the cast: bare-fisted brawlers, knife fighters, weapon swingers,
// judo throwers and townspeople who never fight.
#include "tools/lib/art/SFigurePose.h"

class CFigurePoser {
public:
    enum Style { STYLE_BRAWLER, STYLE_KNIFE, STYLE_SWING, STYLE_JUDO, STYLE_KICKER, STYLE_CIVIL };
    // Frame `frame` of `frames` of sequence `seq` of an action (the action
    // numbers of the sprite files), facing left.
    static SFigurePose Pose(int action, int seq, int frame, int frames, int style, bool armed);
    // A stepping pose of a walk cycle (phase 0..1) and of a run.
    static SFigurePose Walk(float phase, int style);
    static SFigurePose Run(float phase);
    static SFigurePose Lerp(const SFigurePose& a, const SFigurePose& b, float t);
};
