/*
 * Sorts a set id into a kind by its ETT range, then builds the set's .spr bytes with the maker for
 * that kind. KindOf tests the ranges in order and the first match wins; an id that matches none
 * counts as a panel set. Make passes the file name on only for townspeople, whose facing comes
 * from FacesRight.
 */
#include "tools/lib/CSpriteSetMaker.h"

#include "entities/EntityTypes.h"
#include "tools/lib/CInterfaceSetMaker.h"
#include "tools/lib/CThingSetMaker.h"
#include "tools/lib/CUnitSetMaker.h"

namespace {

// True only for names ending in "_r.spr"; the size is checked first so the comparison never starts
// before the string.
bool FacesRight(const std::string& name) { return name.size() >= 6 && name.compare(name.size() - 6, 6, "_r.spr") == 0; }

}  // namespace

CSpriteSetMaker::Kind CSpriteSetMaker::KindOf(uint32_t id)
{
    if (id >= ETT_FIRST_HERO && id <= ETT_LAST_HERO)
        return KIND_HERO;
    if (id >= ETT_FIRST_COMMON && id <= ETT_LAST_COMMON)
        return KIND_COMMON;
    if (id >= ETT_PIPE && id <= ETT_GANGSTER)
        return KIND_MIDDLE;
    if (IsBossType(id))
        return KIND_BOSS;
    if ((id >= ETT_FIRST_PROP && id <= ETT_LAST_PROP) || id == ETT_QUEN_WEAPON)
        return KIND_PROP;
    if (id >= ETT_FIRST_TOWNSPERSON && id <= ETT_LAST_TOWNSPERSON)
        return KIND_PERSON;
    if (id == ETT_EFFECT_DAMAGE || (id >= ETT_FLOWER && id <= ETT_LIGHTNING))
        return KIND_EFFECT;
    if (id == ETT_ITEM)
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
        // The thrown fan counts as a prop but is built by its own maker.
        return id == ETT_QUEN_WEAPON ? CThingSetMaker::ThrownFan() : CThingSetMaker::Prop(id);
    case KIND_ITEM:
        return CThingSetMaker::Items();
    case KIND_EFFECT:
        return id == ETT_EFFECT_DAMAGE ? CThingSetMaker::Sparks() : CThingSetMaker::Decoration(id);
    default:
        return CInterfaceSetMaker::Make();
    }
}
