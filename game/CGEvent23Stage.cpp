// The script of stage index 22.
#include "game/CGStageScript.h"

class CGEvent23Stage : public CGStageScript {
    DECLARE_RTCLASS(CGEvent23Stage)

public:
    CGEvent23Stage() : CGStageScript(22) {}
};

IMPLEMENT_RTCLASS(CGEvent23Stage, CGStageScript)
