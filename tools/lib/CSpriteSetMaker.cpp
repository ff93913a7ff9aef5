#include "tools/lib/CSpriteSetMaker.h"

#include "entities/EntityTypes.h"
#include "tools/lib/CInterfaceSetMaker.h"
#include "tools/lib/CThingSetMaker.h"
#include "tools/lib/CUnitSetMaker.h"

namespace {

bool FacesRight(const std::string& name) { return name.size() >= 6 && name.compare(name.size() - 6, 6, "_r.spr") == 0; }

}  // namespace

CSpriteSetMaker::Kind CSpriteSetMaker::KindOf(uint32_t id)
{
    if (id == 1 || id == 2)
        return KIND_HERO;
    if (id >= 3 && id <= 17)
        return KIND_COMMON;
    if (id >= 18 && id <= 21)
        return KIND_MIDDLE;
    if ((id >= 22 && id <= 27) || (id >= 71 && id <= 73))
        return KIND_BOSS;
    if ((id >= 29 && id <= 33) || id == 74)
        return KIND_PROP;
    if (id >= ETT_FIRST_TOWNSPERSON && id <= ETT_LAST_TOWNSPERSON)
        return KIND_PERSON;
    if (id == 64 || (id >= 67 && id <= 70))
        return KIND_EFFECT;
    if (id == 65)
        return KIND_ITEM;
    return KIND_PANEL;
}

std::vector<uint8_t> CSpriteSetMaker::Make(uint32_t id, const std::string& fileName)
{
    switch (KindOf(id)) {
    case KIND_HERO:
    case KIND_COMMON:
    case KIND_MIDDLE:
    case KIND_BOSS:
        return CUnitSetMaker::Fighter(id);
    case KIND_PERSON:
        return CUnitSetMaker::Townsperson(id, FacesRight(fileName));
    case KIND_PROP:
        return id == 74 ? CThingSetMaker::ThrownFan() : CThingSetMaker::Prop(id);
    case KIND_ITEM:
        return CThingSetMaker::Items();
    case KIND_EFFECT:
        return id == 64 ? CThingSetMaker::Sparks() : CThingSetMaker::Decoration(id);
    default:
        return CInterfaceSetMaker::Make();
    }
}
