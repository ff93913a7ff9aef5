#pragma once
// The boss ETT_DRAVIK: scripts "Dravik1..4.txt", compiled files 8 to 11, slot 2.
// Its attacks are the usual ones.
#include "entities/bosses/CIEBossClass.h"

class CIEBDravik : public CIEBossClass {
    DECLARE_RTCLASS(CIEBDravik)

public:
    CIEBDravik();
    // Bosses of the class alive and initialised (their code is loaded).
    static int Instances() { return s_nInstances; }
    static const SBossScript kScript;

private:
    static int s_nInstances;
};
