// The middle enemies: each kind is a class of its own with a type number of
// its own, and all of them are CIEMiddle objects that differ only in the
// attack-pattern file they read ("AX_DATA\MIDDLEMOB\<pattern>") and the
// kind of pattern object that decides for them.
#include "core/ClassFamily.h"
#include "entities/enemies/CIEMiddle.h"

namespace {

struct SMiddleEnemyRow {
    SFamilyRow id;
    const char* pattern;
    int kind;  // CMUnitPatternAX::KIND_*
};

// clang-format off
constexpr SMiddleEnemyRow kMiddleEnemies[] = {
    {{"CIEMPipe",     18, "ETT_PipeEE"},     "M_Pipe",     CMUnitPatternAX::KIND_PIPE},
    {{"CIEMFighter",  19, "ETT_FighterEE"},  "M_Fighter",  CMUnitPatternAX::KIND_FIGHTER},
    {{"CIEMJudo",     20, "ETT_JudoEE"},     "M_Judo",     CMUnitPatternAX::KIND_JUDO},
    {{"CIEMGangster", 21, "ETT_GangsterEE"}, "M_Gangster", CMUnitPatternAX::KIND_GANGSTER},
};
// clang-format on

constinit auto s_middleEnemyRecords = TAVU_FAMILY_RECORDS(kMiddleEnemies, CIEMiddle, CIEMiddle);

template <std::size_t I>
class CMiddleEnemyMember final : public CIEMiddle {
    TAVU_FAMILY_MEMBER(CMiddleEnemyMember, CIEMiddle, s_middleEnemyRecords.at[I])

public:
    CMiddleEnemyMember() { LoadPattern(kMiddleEnemies[I].pattern, kMiddleEnemies[I].kind); }
};

const CFamilyInit s_middleEnemyInit(s_middleEnemyRecords, kMiddleEnemies,
                                    FamilyFactories<CMiddleEnemyMember, std::size(kMiddleEnemies)>());

}  // namespace
