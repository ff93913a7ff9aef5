// The middle enemies: each kind is a class of its own with a type number of
// its own, and all of them are CIEMiddle objects that differ only in the
// attack-pattern file they read ("AX_DATA\MIDDLEMOB\<pattern>") and the
// kind of pattern object that decides for them.  The rows are in the order
// of their type numbers, ETT_FIRST_MIDDLE to ETT_LAST_MIDDLE; the type names
// are the entity type table's.
#include "core/ClassFamily.h"
#include "entities/EntityTypes.h"
#include "entities/enemies/CIEMiddle.h"

namespace {

struct SMiddleEnemyRow {
    const char* pszClass;
    const char* pattern;
    int kind;  // CMUnitPatternAX::KIND_*
};

// clang-format off
constexpr SMiddleEnemyRow kMiddleEnemies[] = {
    {"CIEMPipe",     "M_Pipe",     CMUnitPatternAX::KIND_PIPE},
    {"CIEMFighter",  "M_Fighter",  CMUnitPatternAX::KIND_FIGHTER},
    {"CIEMJudo",     "M_Judo",     CMUnitPatternAX::KIND_JUDO},
    {"CIEMGangster", "M_Gangster", CMUnitPatternAX::KIND_GANGSTER},
};
// clang-format on

TAVU_CLASS_FAMILY(kMiddleEnemies, CIEMiddle, CIEMiddle, EntityFamilyTypes(ETT_FIRST_MIDDLE, ETT_LAST_MIDDLE), (),
                  { LoadPattern(row.pattern, row.kind); })

}  // namespace
