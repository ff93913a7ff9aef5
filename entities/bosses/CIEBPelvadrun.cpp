#include "entities/bosses/CIEBPelvadrun.h"

IMPLEMENT_RTCLASS_TYPE(CIEBPelvadrun, CIEBoss, 22, "ETT_PelvadrunEEE")

int CIEBPelvadrun::s_nInstances = 0;
const SBossScript CIEBPelvadrun::kScript = {0, "Pelvadrun", 0, true, &CIEBPelvadrun::s_nInstances};

CIEBPelvadrun::CIEBPelvadrun() : CIEBossClass(&kScript) {}

void CIEBPelvadrun::AttackStart(int attack)
{
    m_bFollowUp = 1;
    SendAttackMessage(attack);
}
