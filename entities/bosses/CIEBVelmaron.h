#pragma once
// The second hero fought as a boss (ETT_BOSS_VELMARON): one script "Velmaron.txt",
// compiled file 29, slot 8, whatever the difficulty.  Its attack 7, the
// command attack, is entered at once instead of by message, so it costs the
// boss no life.
#include "entities/bosses/CIEBossClass.h"

class CIEBVelmaron : public CIEBossClass {
    DECLARE_RTCLASS(CIEBVelmaron)

public:
    CIEBVelmaron();

    void AttackStart(int attack) override;
    // Bosses of the class alive and initialised (their code is loaded).
    static int Instances() { return s_nInstances; }
    static const SBossScript kScript;

private:
    static int s_nInstances;
};
