// Data-set modules "select" (the sprite files of the hero and chapter
// select) and "events" (the pictures of the stage events).
#include "tools/lib/dataset-texts/DataSetModule.h"
#include "tools/lib/sprites/CEventSprites.h"
#include "tools/lib/sprites/CSelectSprites.h"

namespace {

bool BuildSelect(DataSetWriter& out)
{
    return out.AddMain("SPR\\EIF\\Select.spr", CSelectSprites::Select()) &&
           out.AddMain("SPR\\EIF\\savemenu.spr", CSelectSprites::SaveMenu());
}

bool BuildEvents(DataSetWriter& out) { return out.AddMain("SPR\\Event\\Iif-2.spr", CEventSprites::Build()); }

DataSetModule s_select{"select", 42, &BuildSelect};
DataSetModule s_events{"events", 43, &BuildEvents};

}  // namespace
