#pragma once
// The boss ETT_KORRIN: scripts "Korrin1..4.txt", compiled files 20 to 23,
// slot 5.  Its attack 1 is a dive: it crouches ("Jump-N"), leaps straight
// up out of sight, and on the way down reappears 100 pixels behind a
// random hero, falling on it with "Attack-JA1"; it lands into "Stand-Up".
// While it runs (the dash of its script) every blow it lands knocks the
// fighter it struck down.
#include "entities/bosses/CIEBossClass.h"

class CIEBKorrin : public CIEBossClass {
    DECLARE_RTCLASS(CIEBKorrin)

public:
    CIEBKorrin();

    // The dive's landing becomes a stand-up; a blow landed while running
    // knocks its victim down; then the boss's handling.
    void OnMessage(SMessage* msg) override;
    void AttackStart(int attack) override;
    // The dive runs here: the leap, the reappearance and the landing.
    bool IsAttackEnd() override;

    // Bosses of the class alive and initialised (their code is loaded).
    static int Instances() { return s_nInstances; }
    static const SBossScript kScript;

private:
    static int s_nInstances;
};
