/*
 * Registers CIItemAll as a CIItem class bound to entity type ETT_ITEM.
 */
#include "entities/items/CIItemAll.h"

#include "entities/EntityTypes.h"

IMPLEMENT_ENTITY_CLASS(CIItemAll, CIItem, ETT_ITEM)
