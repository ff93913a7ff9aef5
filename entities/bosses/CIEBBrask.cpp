#include "entities/bosses/CIEBBrask.h"

IMPLEMENT_RTCLASS_TYPE(CIEBBrask, CIEBoss, 71, "ETT_BraskEEE")

int CIEBBrask::s_nInstances = 0;
const SBossScript CIEBBrask::kScript = {7, "Brask", 28, false, &CIEBBrask::s_nInstances};

CIEBBrask::CIEBBrask() : CIEBossClass(&kScript) {}
