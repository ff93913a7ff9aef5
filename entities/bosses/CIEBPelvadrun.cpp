/*
 * Registers the class; every attack raises the follow-up flag, then sends its usual attack
 * message.
 */
#include "entities/bosses/CIEBPelvadrun.h"

#include "entities/EntityTypes.h"

IMPLEMENT_ENTITY_CLASS(CIEBPelvadrun, CIEBoss, ETT_PELVADRUN)

int CIEBPelvadrun::s_nInstances = 0;
const SBossScript CIEBPelvadrun::kScript = {0, "Pelvadrun", 0, true, &CIEBPelvadrun::s_nInstances};

CIEBPelvadrun::CIEBPelvadrun() : CIEBossClass(&kScript) {}

void CIEBPelvadrun::AttackStart(int attack)
{
    // Raised before the send, so the flag is already set when the message is handled.
    m_bFollowUp = 1;
    SendAttackMessage(attack);
}
