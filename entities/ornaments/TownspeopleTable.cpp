// The townspeople: every figure, and every facing of a figure, is a class of
// its own with a type number of its own, and all of them are CIOTownsperson
// objects (the class registry knows them as derived from CIOrnament).  The
// rows are in the order of their type numbers, ETT_FIRST_TOWNSPERSON to
// ETT_LAST_TOWNSPERSON; the type names are the entity type table's.
#include "core/ClassFamily.h"
#include "entities/EntityTypes.h"
#include "entities/ornaments/CIOTownsperson.h"

namespace {

struct STownspersonRow {
    const char* pszClass;
};

// clang-format off
constexpr STownspersonRow kTownspeople[] = {
    {"CIOBeggar1"},
    {"CIOBeggr2"},
    {"CIOBoy1"},
    {"CIOBoy2"},
    {"CIOBoy3"},
    {"CIOBoy4"},
    {"CIOGentle1"},
    {"CIOGentle2"},
    {"CIOGentle3"},
    {"CIOGentle4"},
    {"CIOGirl1"},
    {"CIOGirl2"},
    {"CIOGirl3"},
    {"CIOGirl4"},
    {"CIOGirl5"},
    {"CIOKisaeng1"},
    {"CIOKisaeng2"},
    {"CIOKisaeng3"},
    {"CIOKisaeng4"},
    {"CIOKisaeng5"},
    {"CIOMerchant1"},
    {"CIOMerchant2"},
    {"CIOSister"},
    {"CIOUncle1"},
    {"CIOUncle2"},
};
// clang-format on

TAVU_CLASS_FAMILY(kTownspeople, CIOTownsperson, CIOrnament,
                  EntityFamilyTypes(ETT_FIRST_TOWNSPERSON, ETT_LAST_TOWNSPERSON), (), {})

}  // namespace
