#pragma once
// The boss ETT_ORDAVENK: scripts "Ordavenk1..4.txt", compiled files 4 to 7,
// slot 1.  Its attack 2 plays every sequence of its animation.
#include "entities/bosses/CIEBossClass.h"

class CIEBOrdavenk : public CIEBossClass {
    DECLARE_RTCLASS(CIEBOrdavenk)

public:
    CIEBOrdavenk();

    void AttackStart(int attack) override;
    void AttackEnd() override;
    // Bosses of the class alive and initialised (their code is loaded).
    static int Instances() { return s_nInstances; }
    static const SBossScript kScript;

private:
    static int s_nInstances;
};
