#include "entities/ornaments/CIOGanpan.h"

#include "core/Random.h"
#include "entities/EntityTypes.h"

IMPLEMENT_RTCLASS_TYPE(CIOGanpan, CIOrnament, ETT_GANPAN, "ETT_Object_GanPan")

void CIOGanpan::DropOnBlow() { DropItem(1, static_cast<uint16_t>(5 + (Random() & 3)), 54); }
