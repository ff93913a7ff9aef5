#pragma once
// The boss ETT_PELVADRUN: scripts "Pelvadrun1..4.txt", compiled files 0 to 3,
// slot 0.  Every attack asks for all the sequences of its animation.
#include "entities/bosses/CIEBossClass.h"

class CIEBPelvadrun : public CIEBossClass {
    DECLARE_RTCLASS(CIEBPelvadrun)

public:
    CIEBPelvadrun();

    void AttackStart(int attack) override;
    // Bosses of the class alive and initialised (their code is loaded).
    static int Instances() { return s_nInstances; }
    static const SBossScript kScript;

private:
    static int s_nInstances;
};
