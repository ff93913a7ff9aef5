// The script of stage index 12.
#include "game/CGStageScript.h"

class CGEvent13Stage : public CGStageScript {
    DECLARE_RTCLASS(CGEvent13Stage)

public:
    CGEvent13Stage() : CGStageScript(12) {}
};

IMPLEMENT_RTCLASS(CGEvent13Stage, CGStageScript)
