#include "entities/items/CIItemAll.h"

#include "entities/EntityTypes.h"

IMPLEMENT_RTCLASS_TYPE(CIItemAll, CIItem, ETT_ITEM, "ETT_Item")
