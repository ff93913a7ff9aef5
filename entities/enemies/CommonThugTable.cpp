// The common thugs: each kind is a class of its own with a type number of
// its own, and all of them are CIECommon objects that differ only in the
// attack-pattern file they read ("AX_DATA\COMMONMOB\<pattern>").
#include "core/ClassFamily.h"
#include "entities/enemies/CIECommon.h"

namespace {

struct SCommonThugRow {
    SFamilyRow id;
    const char* pattern;
};

// clang-format off
constexpr SCommonThugRow kCommonThugs[] = {
    {{"CIECKnifeA",  3, "ETT_KnifeAE"},  "KnifeA"},
    {{"CIECKnifeB",  4, "ETT_KnifeBE"},  "KnifeB"},
    {{"CIECKnifeC",  5, "ETT_KnifeCE"},  "KnifeC"},
    {{"CIECBalkA",   6, "ETT_BalkAE"},   "BalkA"},
    {{"CIECBalkB",   7, "ETT_BalkBE"},   "BalkB"},
    {{"CIECBalkC",   8, "ETT_BalkCE"},   "BalkC"},
    {{"CIECJudoA",   9, "ETT_JudoAE"},   "JudoA"},
    {{"CIECJudoB",  10, "ETT_JudoBE"},   "JudoB"},
    {{"CIECJudoC",  11, "ETT_JudoCE"},   "JudoC"},
    {{"CIECJapanA", 12, "ETT_JapanAE"},  "JapanA"},
    {{"CIECJapanB", 13, "ETT_JapanBE"},  "JapanB"},
    {{"CIECJapanC", 14, "ETT_JapanCE"},  "JapanC"},
    {{"CIECScampA", 15, "ETT_ScampAE"},  "ScampA"},
    {{"CIECScampB", 16, "ETT_ScampBE"},  "ScampB"},
    {{"CIECScampC", 17, "ETT_ScampCE"},  "ScampC"},
};
// clang-format on

constinit auto s_commonThugRecords = TAVU_FAMILY_RECORDS(kCommonThugs, CIECommon, CIECommon);

template <std::size_t I>
class CCommonThugMember final : public CIECommon {
    TAVU_FAMILY_MEMBER(CCommonThugMember, CIECommon, s_commonThugRecords.at[I])

public:
    CCommonThugMember() { LoadPattern(kCommonThugs[I].pattern); }
};

const CFamilyInit s_commonThugInit(s_commonThugRecords, kCommonThugs,
                                   FamilyFactories<CCommonThugMember, std::size(kCommonThugs)>());

}  // namespace
