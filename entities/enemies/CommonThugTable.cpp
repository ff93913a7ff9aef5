// The common thugs: each kind is a class of its own with a type number of
// its own, and all of them are CIECommon objects that differ only in the
// attack-pattern file they read ("AX_DATA\COMMONMOB\<pattern>").  The rows
// are in the order of their type numbers, ETT_FIRST_COMMON to
// ETT_LAST_COMMON; the type names are the entity type table's.
#include "core/ClassFamily.h"
#include "entities/EntityTypes.h"
#include "entities/enemies/CIECommon.h"

namespace {

struct SCommonThugRow {
    const char* pszClass;
    const char* pattern;
};

// clang-format off
constexpr SCommonThugRow kCommonThugs[] = {
    {"CIECKnifeA", "KnifeA"},
    {"CIECKnifeB", "KnifeB"},
    {"CIECKnifeC", "KnifeC"},
    {"CIECBalkA",  "BalkA"},
    {"CIECBalkB",  "BalkB"},
    {"CIECBalkC",  "BalkC"},
    {"CIECJudoA",  "JudoA"},
    {"CIECJudoB",  "JudoB"},
    {"CIECJudoC",  "JudoC"},
    {"CIECJapanA", "JapanA"},
    {"CIECJapanB", "JapanB"},
    {"CIECJapanC", "JapanC"},
    {"CIECScampA", "ScampA"},
    {"CIECScampB", "ScampB"},
    {"CIECScampC", "ScampC"},
};
// clang-format on

TAVU_CLASS_FAMILY(kCommonThugs, CIECommon, CIECommon, EntityFamilyTypes(ETT_FIRST_COMMON, ETT_LAST_COMMON), (),
                  { LoadPattern(row.pattern); })

}  // namespace
