// The script of stage index 4.
#include "game/CGStageScript.h"

class CGEvent5Stage : public CGStageScript {
    DECLARE_RTCLASS(CGEvent5Stage)

public:
    CGEvent5Stage() : CGStageScript(4) {}
};

IMPLEMENT_RTCLASS(CGEvent5Stage, CGStageScript)
