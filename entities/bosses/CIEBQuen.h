#pragma once
// The boss ETT_QUEN: scripts "Quen1..4.txt", compiled files 24 to 27,
// slot 6.  Every attack asks for all the sequences of its animation.  It
// throws blades (the weapon ETT_QUEN_WEAPON) from its hand, anchor point 1:
// "Attack-S1" one straight across the arena, "Attack-S2" a fan that grows
// as its life runs out (one blade at full life, five below a quarter).
#include "entities/bosses/CIEBossClass.h"

class CIEBQuen : public CIEBossClass {
    DECLARE_RTCLASS(CIEBQuen)

public:
    CIEBQuen();

    void AttackStart(int attack) override;
    // Throws on each frame with a hand (two anchor points or more) later
    // than the last throw's frame.
    bool IsAttackEnd() override;
    void AttackEnd() override;

    // The fan's size class: life · 4 / maximum life (0 with no maximum).
    int LifeQuarter() const;

    // Bosses of the class alive and initialised (their code is loaded).
    static int Instances() { return s_nInstances; }
    static const SBossScript kScript;

    int32_t m_nLastThrowFrame = -1;  // frame of the last throw; -1 none

private:
    // A blade launched from the hand.
    void Throw(float x, float y, uint16_t seq, float angle, float range, float speed, float factor);

    static int s_nInstances;
};
