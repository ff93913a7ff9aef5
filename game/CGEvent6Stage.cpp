// The script of stage index 5.
#include "game/CGStageScript.h"

class CGEvent6Stage : public CGStageScript {
    DECLARE_RTCLASS(CGEvent6Stage)

public:
    CGEvent6Stage() : CGStageScript(5) {}
};

IMPLEMENT_RTCLASS(CGEvent6Stage, CGStageScript)
