/*
 * Registers the class under ETT_BOSS_BRASK and gives the shared boss code its fixed, unnumbered
 * script record.
 */
#include "entities/bosses/CIEBBrask.h"

#include "entities/EntityTypes.h"

IMPLEMENT_ENTITY_CLASS(CIEBBrask, CIEBoss, ETT_BOSS_BRASK)

int CIEBBrask::s_nInstances = 0;
const SBossScript CIEBBrask::kScript = {7, "Brask", 28, false, &CIEBBrask::s_nInstances};

CIEBBrask::CIEBBrask() : CIEBossClass(&kScript) {}
