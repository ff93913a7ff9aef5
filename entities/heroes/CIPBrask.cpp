/*
 * Registers CIPBrask as a concrete CIPlayer entity class with entity type ETT_BRASK.
 */
#include "entities/heroes/CIPBrask.h"

#include "entities/EntityTypes.h"

IMPLEMENT_ENTITY_CLASS(CIPBrask, CIPlayer, ETT_BRASK)
