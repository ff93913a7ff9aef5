#include "entities/ornaments/CIOPostbox.h"

#include "core/Random.h"
#include "entities/EntityTypes.h"

IMPLEMENT_RTCLASS_TYPE(CIOPostbox, CIOrnament, ETT_POSTBOX, "ETT_Object_PostBox")

void CIOPostbox::DropOnBlow() { DropItem(0, (Random() & 1) ? 1 : 3, 55); }
