/*
 * Builds the .spr bytes of a resident sprite set from its id. KindOf reads the kind of the id's
 * row in the entity type table and folds it into a drawing kind. Make then hands that kind to the
 * unit, thing or interface maker.
 */
#include "tools/lib/sprites/CSpriteSetMaker.h"

#include "entities/EntityTypes.h"
#include "tools/lib/sprites/CInterfaceSetMaker.h"
#include "tools/lib/sprites/CThingSetMaker.h"
#include "tools/lib/sprites/CUnitSetMaker.h"

namespace {

// Matching is exact and case-sensitive, so "a_R.spr" gives false; names shorter than six
// characters also give false.
bool FacesRight(const std::string& name) { return name.size() >= 6 && name.compare(name.size() - 6, 6, "_r.spr") == 0; }

}  // namespace

CSpriteSetMaker::Kind CSpriteSetMaker::KindOf(uint32_t id)
{
    // By the kind of the id's row of the entity type table: a thrown weapon
    // is drawn as a prop, the decorations as effects.
    switch (EntityTypeKind(static_cast<int>(id))) {
    case EK_HERO:
        return KIND_HERO;
    case EK_COMMON:
        return KIND_COMMON;
    case EK_MIDDLE:
        return KIND_MIDDLE;
    case EK_BOSS:
        return KIND_BOSS;
    case EK_PROP:
    case EK_WEAPON:
        return KIND_PROP;
    case EK_TOWNSPERSON:
        return KIND_PERSON;
    case EK_EFFECT:
    case EK_DECORATION:
        return KIND_EFFECT;
    case EK_ITEM:
        return KIND_ITEM;
    // Any kind not listed, including a row with no known kind, falls to the panel kind.
    default:
        return KIND_PANEL;
    }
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
        // The Quen weapon is the one prop id drawn as the thrown fan; every other prop id gets a
        // prop picture.
        return id == ETT_QUEN_WEAPON ? CThingSetMaker::ThrownFan() : CThingSetMaker::Prop(id);
    case KIND_ITEM:
        return CThingSetMaker::Items();
    case KIND_EFFECT:
        // The damage effect is the only effect drawn as sparks; the other effects and the
        // decorations go to Decoration.
        return id == ETT_EFFECT_DAMAGE ? CThingSetMaker::Sparks() : CThingSetMaker::Decoration(id);
    // Panels and any unmatched kind get the interface set.
    default:
        return CInterfaceSetMaker::Make();
    }
}
