/*
 * Registers the class under ETT_DRAVIK and gives the shared boss code its numbered script record.
 */
#include "entities/bosses/CIEBDravik.h"

#include "entities/EntityTypes.h"

IMPLEMENT_ENTITY_CLASS(CIEBDravik, CIEBoss, ETT_DRAVIK)

int CIEBDravik::s_nInstances = 0;
const SBossScript CIEBDravik::kScript = {2, "Dravik", 8, true, &CIEBDravik::s_nInstances};

CIEBDravik::CIEBDravik() : CIEBossClass(&kScript) {}
