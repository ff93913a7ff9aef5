// The script of stage index 0.
#include "game/CGStageScript.h"

class CGEvent1Stage : public CGStageScript {
    DECLARE_RTCLASS(CGEvent1Stage)

public:
    CGEvent1Stage() : CGStageScript(0) {}
};

IMPLEMENT_RTCLASS(CGEvent1Stage, CGStageScript)
