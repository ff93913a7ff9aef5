#pragma once
// The item of the stage maps and of broken props (set "Item.spr").
#include "entities/items/CIItem.h"

class CIItemAll : public CIItem {
    DECLARE_RTCLASS(CIItemAll)
};
