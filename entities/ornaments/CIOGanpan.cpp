/*
 * Signboard drop: a treasure item with animation 5 to 8, chosen at random.
 */
#include "entities/ornaments/CIOGanpan.h"

#include "core/Random.h"
#include "entities/EntityTypes.h"

IMPLEMENT_ENTITY_CLASS(CIOGanpan, CIOrnament, ETT_GANPAN)

void CIOGanpan::DropOnBlow() { DropItem(1, static_cast<uint16_t>(5 + (Random() & 3)), 54); }
