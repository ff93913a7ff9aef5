/*
 * Registers the class under ETT_BOSS_VELMARON with its fixed, unnumbered script. Every attack but
 * 7 goes through the usual attack message.
 */
#include "entities/bosses/CIEBVelmaron.h"

#include "entities/EntityTypes.h"
#include "sprites/ActionName.h"

IMPLEMENT_ENTITY_CLASS(CIEBVelmaron, CIEBoss, ETT_BOSS_VELMARON)

int CIEBVelmaron::s_nInstances = 0;
const SBossScript CIEBVelmaron::kScript = {8, "Velmaron", 29, false, &CIEBVelmaron::s_nInstances};

CIEBVelmaron::CIEBVelmaron() : CIEBossClass(&kScript) {}

void CIEBVelmaron::AttackStart(int attack)
{
    if (attack != 7) {
        SendAttackMessage(attack);
        return;
    }
    // "Attack-CA" without the message's checks and its price in life.
    Enter(MSG_ATTACK_CA);
    SetAction(ACT_AttackCA, 0);
    // Set here because no attack message marks the boss as attacking on this path.
    m_bAttacking = 1;
    Sound(15);
}
