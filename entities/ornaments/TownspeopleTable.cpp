// The townspeople: every figure, and every facing of a figure, is a class of
// its own with a type number of its own, and all of them are CIOTownsperson
// objects (the class registry knows them as derived from CIOrnament).
#include "core/ClassFamily.h"
#include "entities/ornaments/CIOTownsperson.h"

namespace {

struct STownspersonRow {
    SFamilyRow id;
};

// clang-format off
constexpr STownspersonRow kTownspeople[] = {
    {{"CIOBeggar1",   34, "ETT_Object_Beggar1"}},
    {{"CIOBeggr2",    35, "ETT_Object_Beggar2"}},
    {{"CIOBoy1",      36, "ETT_Object_Boy1"}},
    {{"CIOBoy2",      37, "ETT_Object_Boy2"}},
    {{"CIOBoy3",      38, "ETT_Object_Boy3"}},
    {{"CIOBoy4",      39, "ETT_Object_Boy4"}},
    {{"CIOGentle1",   40, "ETT_Object_Gentle1"}},
    {{"CIOGentle2",   41, "ETT_Object_Gentle2"}},
    {{"CIOGentle3",   42, "ETT_Object_Gentle3"}},
    {{"CIOGentle4",   43, "ETT_Object_Gentle4"}},
    {{"CIOGirl1",     44, "ETT_Object_Girl1"}},
    {{"CIOGirl2",     45, "ETT_Object_Girl2"}},
    {{"CIOGirl3",     46, "ETT_Object_Girl3"}},
    {{"CIOGirl4",     47, "ETT_Object_Girl4"}},
    {{"CIOGirl5",     48, "ETT_Object_Girl5"}},
    {{"CIOKisaeng1",  49, "ETT_Object_Kisaeng1"}},
    {{"CIOKisaeng2",  50, "ETT_Object_Kisaeng2"}},
    {{"CIOKisaeng3",  51, "ETT_Object_Kisaeng3"}},
    {{"CIOKisaeng4",  52, "ETT_Object_Kisaeng4"}},
    {{"CIOKisaeng5",  53, "ETT_Object_Kisaeng5"}},
    {{"CIOMerchant1", 54, "ETT_Object_Merchant1"}},
    {{"CIOMerchant2", 55, "ETT_Object_Merchant2"}},
    {{"CIOSister",    56, "ETT_Object_Sister"}},
    {{"CIOUncle1",    57, "ETT_Object_Uncle1"}},
    {{"CIOUncle2",    58, "ETT_Object_Uncle2"}},
};
// clang-format on

constinit auto s_townspersonRecords = TAVU_FAMILY_RECORDS(kTownspeople, CIOTownsperson, CIOrnament);

template <std::size_t I>
class CTownspersonMember final : public CIOTownsperson {
    TAVU_FAMILY_MEMBER(CTownspersonMember, CIOTownsperson, s_townspersonRecords.at[I])
};

const CFamilyInit s_townspersonInit(s_townspersonRecords, kTownspeople,
                                    FamilyFactories<CTownspersonMember, std::size(kTownspeople)>());

}  // namespace
