// The script of stage index 20.
#include "game/CGStageScript.h"

class CGEvent21Stage : public CGStageScript {
    DECLARE_RTCLASS(CGEvent21Stage)

public:
    CGEvent21Stage() : CGStageScript(20) {}
};

IMPLEMENT_RTCLASS(CGEvent21Stage, CGStageScript)
