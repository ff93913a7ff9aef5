/*
 * Registers the class under ETT_TOSKAREL and gives the shared boss code its numbered script
 * record.
 */
#include "entities/bosses/CIEBToskarel.h"

#include "entities/EntityTypes.h"

IMPLEMENT_ENTITY_CLASS(CIEBToskarel, CIEBoss, ETT_TOSKAREL)

int CIEBToskarel::s_nInstances = 0;
const SBossScript CIEBToskarel::kScript = {4, "Toskarel", 16, true, &CIEBToskarel::s_nInstances};

CIEBToskarel::CIEBToskarel() : CIEBossClass(&kScript) {}
