/*
 * Registers CIPVelmaron as a concrete CIPlayer entity class with entity type ETT_VELMARON.
 */
#include "entities/heroes/CIPVelmaron.h"

#include "entities/EntityTypes.h"

IMPLEMENT_ENTITY_CLASS(CIPVelmaron, CIPlayer, ETT_VELMARON)
