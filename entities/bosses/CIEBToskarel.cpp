#include "entities/bosses/CIEBToskarel.h"

IMPLEMENT_RTCLASS_TYPE(CIEBToskarel, CIEBoss, 26, "ETT_ToskarelEEE")

int CIEBToskarel::s_nInstances = 0;
const SBossScript CIEBToskarel::kScript = {4, "Toskarel", 16, true, &CIEBToskarel::s_nInstances};

CIEBToskarel::CIEBToskarel() : CIEBossClass(&kScript) {}
