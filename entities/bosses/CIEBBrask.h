#pragma once
// The first hero fought as a boss (ETT_BOSS_BRASK): one script "Brask.txt", compiled
// file 28, slot 7, whatever the difficulty.  Its attacks are the usual ones.
#include "entities/bosses/CIEBossClass.h"

class CIEBBrask : public CIEBossClass {
    DECLARE_RTCLASS(CIEBBrask)

public:
    CIEBBrask();
    // Bosses of the class alive and initialised (their code is loaded).
    static int Instances() { return s_nInstances; }
    static const SBossScript kScript;

private:
    static int s_nInstances;
};
