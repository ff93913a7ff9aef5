// The script of stage index 9.
#include "game/CGStageScript.h"

class CGEvent10Stage : public CGStageScript {
    DECLARE_RTCLASS(CGEvent10Stage)

public:
    CGEvent10Stage() : CGStageScript(9) {}
};

IMPLEMENT_RTCLASS(CGEvent10Stage, CGStageScript)
