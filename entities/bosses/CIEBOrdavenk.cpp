#include "entities/bosses/CIEBOrdavenk.h"

IMPLEMENT_RTCLASS_TYPE(CIEBOrdavenk, CIEBoss, 23, "ETT_OrdavenkEEE")

int CIEBOrdavenk::s_nInstances = 0;
const SBossScript CIEBOrdavenk::kScript = {1, "Ordavenk", 4, true, &CIEBOrdavenk::s_nInstances};

CIEBOrdavenk::CIEBOrdavenk() : CIEBossClass(&kScript) {}

void CIEBOrdavenk::AttackStart(int attack)
{
    if (attack == 2)
        m_bFollowUp = 1;
    SendAttackMessage(attack);
}

void CIEBOrdavenk::AttackEnd() { m_bFollowUp = 0; }
