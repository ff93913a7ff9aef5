// The script of stage index 1.
#include "game/CGStageScript.h"

class CGEvent2Stage : public CGStageScript {
    DECLARE_RTCLASS(CGEvent2Stage)

public:
    CGEvent2Stage() : CGStageScript(1) {}
};

IMPLEMENT_RTCLASS(CGEvent2Stage, CGStageScript)
