// The script of stage index 19.
#include "game/CGStageScript.h"

class CGEvent20Stage : public CGStageScript {
    DECLARE_RTCLASS(CGEvent20Stage)

public:
    CGEvent20Stage() : CGStageScript(19) {}
};

IMPLEMENT_RTCLASS(CGEvent20Stage, CGStageScript)
