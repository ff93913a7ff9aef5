// The script of stage index 8.
#include "game/CGStageScript.h"

class CGEvent9Stage : public CGStageScript {
    DECLARE_RTCLASS(CGEvent9Stage)

public:
    CGEvent9Stage() : CGStageScript(8) {}
};

IMPLEMENT_RTCLASS(CGEvent9Stage, CGStageScript)
