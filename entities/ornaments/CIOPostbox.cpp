/*
 * Post box drop: a food item of animation 1 or 3, picked by one random bit.
 */
#include "entities/ornaments/CIOPostbox.h"

#include "core/Random.h"
#include "entities/EntityTypes.h"

IMPLEMENT_ENTITY_CLASS(CIOPostbox, CIOrnament, ETT_POSTBOX)

void CIOPostbox::DropOnBlow() { DropItem(0, (Random() & 1) ? 1 : 3, 55); }
