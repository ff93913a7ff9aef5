#pragma once
// What the nine boss characters share beyond the boss base: each hands the
// base its script description (slot, source word, first compiled file,
// numbered or not, and its own count of initialised bosses), and the usual
// meaning of an attack number: attack n sends the boss the attack message
// 25 + n, the attack has ended once the boss stands again, and nothing is
// left to undo at its end.  A class with its own moves overrides them.
// Shared code only, with no record of its own: the class registry knows the
// nine classes as derived from CIEBoss.
#include "entities/enemies/CIEBoss.h"

class CIEBossClass : public CIEBoss {
public:
    explicit CIEBossClass(const SBossScript* script) : CIEBoss(script) {}

    void AttackStart(int attack) override { SendAttackMessage(attack); }
    bool IsAttackEnd() override { return IsBackToStand(); }
    void AttackEnd() override {}

protected:
    // The animation the sprite set binds to an action (through the unit's
    // own action map), or -1 when the set has none.
    int AnimOfAction(uint16_t action) const;
    // Knocks a fighter down (whatever it was doing): "Damage-D" of the
    // power, facing as the boss faces, the boss as the attacker.
    void KnockDown(CIUnit* victim, int16_t power);
    // A sound effect of the stage.
    static void Sound(int id);
    // A position truncated to whole pixels (not finite or huge: kept in
    // range).
    static float Whole(float v);
};
