// The script of stage index 21.
#include "game/CGStageScript.h"

class CGEvent22Stage : public CGStageScript {
    DECLARE_RTCLASS(CGEvent22Stage)

public:
    CGEvent22Stage() : CGStageScript(21) {}
};

IMPLEMENT_RTCLASS(CGEvent22Stage, CGStageScript)
