// The script of stage index 7.
#include "game/CGStageScript.h"

class CGEvent8Stage : public CGStageScript {
    DECLARE_RTCLASS(CGEvent8Stage)

public:
    CGEvent8Stage() : CGStageScript(7) {}
};

IMPLEMENT_RTCLASS(CGEvent8Stage, CGStageScript)
