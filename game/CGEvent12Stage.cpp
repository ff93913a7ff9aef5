// The script of stage index 11.
#include "game/CGStageScript.h"

class CGEvent12Stage : public CGStageScript {
    DECLARE_RTCLASS(CGEvent12Stage)

public:
    CGEvent12Stage() : CGStageScript(11) {}
};

IMPLEMENT_RTCLASS(CGEvent12Stage, CGStageScript)
