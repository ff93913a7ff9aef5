#include "entities/bosses/CIEBDravik.h"

IMPLEMENT_RTCLASS_TYPE(CIEBDravik, CIEBoss, 24, "ETT_DravikEEE")

int CIEBDravik::s_nInstances = 0;
const SBossScript CIEBDravik::kScript = {2, "Dravik", 8, true, &CIEBDravik::s_nInstances};

CIEBDravik::CIEBDravik() : CIEBossClass(&kScript) {}
