#pragma once
// The boss ETT_TOSKAREL: scripts "Toskarel1..4.txt", compiled files 16 to 19,
// slot 4.  Its attacks are the usual ones.
#include "entities/bosses/CIEBossClass.h"

class CIEBToskarel : public CIEBossClass {
    DECLARE_RTCLASS(CIEBToskarel)

public:
    CIEBToskarel();
    // Bosses of the class alive and initialised (their code is loaded).
    static int Instances() { return s_nInstances; }
    static const SBossScript kScript;

private:
    static int s_nInstances;
};
