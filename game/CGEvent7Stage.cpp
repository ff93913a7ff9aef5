// The script of stage index 6.
#include "game/CGStageScript.h"

class CGEvent7Stage : public CGStageScript {
    DECLARE_RTCLASS(CGEvent7Stage)

public:
    CGEvent7Stage() : CGStageScript(6) {}
};

IMPLEMENT_RTCLASS(CGEvent7Stage, CGStageScript)
