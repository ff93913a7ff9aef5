/*
 * Registers the class; attack 2 raises the follow-up flag before its attack message is sent, and
 * any attack's end lowers it.
 */
#include "entities/bosses/CIEBOrdavenk.h"

#include "entities/EntityTypes.h"

IMPLEMENT_ENTITY_CLASS(CIEBOrdavenk, CIEBoss, ETT_ORDAVENK)

int CIEBOrdavenk::s_nInstances = 0;
const SBossScript CIEBOrdavenk::kScript = {1, "Ordavenk", 4, true, &CIEBOrdavenk::s_nInstances};

CIEBOrdavenk::CIEBOrdavenk() : CIEBossClass(&kScript) {}

void CIEBOrdavenk::AttackStart(int attack)
{
    if (attack == 2)
        m_bFollowUp = 1;
    SendAttackMessage(attack);
}

// Lowered on every end, so a later attack other than 2 starts without the flag.
void CIEBOrdavenk::AttackEnd() { m_bFollowUp = 0; }
