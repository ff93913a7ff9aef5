// The script of stage index 2.
#include "game/CGStageScript.h"

class CGEvent3Stage : public CGStageScript {
    DECLARE_RTCLASS(CGEvent3Stage)

public:
    CGEvent3Stage() : CGStageScript(2) {}
};

IMPLEMENT_RTCLASS(CGEvent3Stage, CGStageScript)
