// The script of stage index 10.
#include "game/CGStageScript.h"

class CGEvent11Stage : public CGStageScript {
    DECLARE_RTCLASS(CGEvent11Stage)

public:
    CGEvent11Stage() : CGStageScript(10) {}
};

IMPLEMENT_RTCLASS(CGEvent11Stage, CGStageScript)
