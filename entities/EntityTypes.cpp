#include "entities/EntityTypes.h"

#include "core/CClassRegistry.h"

namespace {

const char* const kTypeName[ENTITY_TYPE_COUNT] = {
    "",
    "ETT_Brask",
    "ETT_Velmaron",
    "ETT_KnifeAE",
    "ETT_KnifeBE",
    "ETT_KnifeCE",
    "ETT_BalkAE",
    "ETT_BalkBE",
    "ETT_BalkCE",
    "ETT_JudoAE",
    "ETT_JudoBE",
    "ETT_JudoCE",
    "ETT_JapanAE",
    "ETT_JapanBE",
    "ETT_JapanCE",
    "ETT_ScampAE",
    "ETT_ScampBE",
    "ETT_ScampCE",
    "ETT_PipeEE",
    "ETT_FighterEE",
    "ETT_JudoEE",
    "ETT_GangsterEE",
    "ETT_PelvadrunEEE",
    "ETT_OrdavenkEEE",
    "ETT_DravikEEE",
    "ETT_TessaloEEE",
    "ETT_ToskarelEEE",
    "ETT_KorrinEEE",
    "",
    "ETT_Object_WoodBox",
    "ETT_Object_PostBox",
    "ETT_Object_DrumTong",
    "ETT_Object_GanPan",
    "ETT_Object_TrainTable",
    "ETT_Object_Beggar1",
    "ETT_Object_Beggar2",
    "ETT_Object_Boy1",
    "ETT_Object_Boy2",
    "ETT_Object_Boy3",
    "ETT_Object_Boy4",
    "ETT_Object_Gentle1",
    "ETT_Object_Gentle2",
    "ETT_Object_Gentle3",
    "ETT_Object_Gentle4",
    "ETT_Object_Girl1",
    "ETT_Object_Girl2",
    "ETT_Object_Girl3",
    "ETT_Object_Girl4",
    "ETT_Object_Girl5",
    "ETT_Object_Kisaeng1",
    "ETT_Object_Kisaeng2",
    "ETT_Object_Kisaeng3",
    "ETT_Object_Kisaeng4",
    "ETT_Object_Kisaeng5",
    "ETT_Object_Merchant1",
    "ETT_Object_Merchant2",
    "ETT_Object_Sister",
    "ETT_Object_Uncle1",
    "ETT_Object_Uncle2",
    "",
    "ETT_Effect_OneAnimation",
    "ETT_Effect_OneDraw",
    "ETT_Effect_Text",
    "",
    "ETT_Effect_Damage",
    "ETT_Item",
    "",
    "",
    "",
    "",
    "",
    "ETT_BraskEEE",
    "ETT_VelmaronEEE",
    "ETT_QuenEEE",
    "ETT_ATTOBJ_QuenWeapon",
};

struct CTypeNames {
    CTypeNames() { RegisterEntityTypeNames(); }
};
CTypeNames s_typeNames;

}  // namespace

const char* EntityTypeName(int type) { return type >= 0 && type < ENTITY_TYPE_COUNT ? kTypeName[type] : ""; }

void RegisterEntityTypeNames()
{
    for (int t = 1; t < ENTITY_TYPE_COUNT; ++t) {
        const STypeEntry* e = g_Registry.TypeEntry(t);
        if (kTypeName[t][0] != '\0' && e != nullptr && e->pRecord == nullptr)
            g_Registry.RegisterType(nullptr, t, kTypeName[t], false);
    }
}
