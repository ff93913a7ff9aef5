#pragma once
// The boss ETT_TESSALO: scripts "Tessalo1..4.txt", compiled files 12 to 15,
// slot 3.  Its attack 3 ("Attack-S2") is a grab and throw: on frame 5 it
// seizes a target close in front, lifts it over its head on frames 6 to 8
// and throws it behind itself on frame 9.  A frame reached without the
// stage before it done (or without the target) ends the attack.
#include "entities/bosses/CIEBossClass.h"

class CIEBTessalo : public CIEBossClass {
    DECLARE_RTCLASS(CIEBTessalo)

public:
    CIEBTessalo();

    void AttackStart(int attack) override;
    // The throw runs here, frame by frame, while "Attack-S2" plays.
    bool IsAttackEnd() override;

    // Bosses of the class alive and initialised (their code is loaded).
    static int Instances() { return s_nInstances; }
    static const SBossScript kScript;

    // Stages of the throw done: 0 none, 1 the grab (frame 5) ... 5 thrown.
    int32_t m_nThrowStage = 0;

private:
    static int s_nInstances;
};
