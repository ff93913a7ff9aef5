// The script of stage index 3.
#include "game/CGStageScript.h"

class CGEvent4Stage : public CGStageScript {
    DECLARE_RTCLASS(CGEvent4Stage)

public:
    CGEvent4Stage() : CGStageScript(3) {}
};

IMPLEMENT_RTCLASS(CGEvent4Stage, CGStageScript)
