// The entity types as the class registry answers for them: every number
// 1 to 74 of the type table creates its own class, under its type name,
// derived from the base the class tree gives, with the kind flags and in
// the stage list of its kind; the numbers without a class create nothing.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "UnitFixture.h"
#include "core/CClassRegistry.h"
#include "sprites/SprFileList.h"
#include "sprites/SprTypes.h"
#include "tools/lib/sprites/CSpriteSetMaker.h"

namespace {

// The kinds the type table is checked against; each picks expected flags and a stage list.
enum EKind { K_HERO, K_COMMON, K_MIDDLE, K_BOSS, K_PROP, K_TOWNSPERSON, K_EFFECT, K_ITEM };

// The exact flag word a created entity of the kind must carry, and the stage list it must be in,
// held as a pointer to a CStage member.
struct SKindRow {
    uint32_t flags;
    CHandleList CStage::*list;
};

// Effects and townspeople lack EF_DEPTH_SORTED; effects also go to the effect list rather than a
// kind list of their own.
const std::map<EKind, SKindRow> kKinds = {
    {K_HERO, {EF_ACTOR | EF_PLAYER | EF_DEPTH_SORTED, &CStage::m_PlayerList}},
    {K_COMMON, {EF_ACTOR | EF_ENEMY | EF_COMMON | EF_DEPTH_SORTED, &CStage::m_EnemyList}},
    {K_MIDDLE, {EF_ACTOR | EF_ENEMY | EF_MIDDLE | EF_DEPTH_SORTED, &CStage::m_EnemyList}},
    {K_BOSS, {EF_ACTOR | EF_ENEMY | EF_BOSS | EF_DEPTH_SORTED, &CStage::m_EnemyList}},
    {K_PROP, {EF_ORNAMENT | EF_DEPTH_SORTED, &CStage::m_OrnamentList}},
    {K_TOWNSPERSON, {EF_ORNAMENT, &CStage::m_OrnamentList}},
    {K_EFFECT, {EF_ACTOR, &CStage::m_EffectList}},
    {K_ITEM, {EF_ITEM | EF_DEPTH_SORTED, &CStage::m_ItemList}},
};

// One numbered type: its class name, type name, direct base class and kind.
struct STypeRow {
    int type;
    const char* cls;
    const char* name;
    const char* base;
    EKind kind;
};

// Numbers 28, 59, 63 and 66 to 70 have no row and so are expected to have no class.
const STypeRow kTypes[] = {
    {1, "CIPBrask", "ETT_Brask", "CIPlayer", K_HERO},
    {2, "CIPVelmaron", "ETT_Velmaron", "CIPlayer", K_HERO},
    {3, "CIECKnifeA", "ETT_KnifeAE", "CIECommon", K_COMMON},
    {4, "CIECKnifeB", "ETT_KnifeBE", "CIECommon", K_COMMON},
    {5, "CIECKnifeC", "ETT_KnifeCE", "CIECommon", K_COMMON},
    {6, "CIECBalkA", "ETT_BalkAE", "CIECommon", K_COMMON},
    {7, "CIECBalkB", "ETT_BalkBE", "CIECommon", K_COMMON},
    {8, "CIECBalkC", "ETT_BalkCE", "CIECommon", K_COMMON},
    {9, "CIECJudoA", "ETT_JudoAE", "CIECommon", K_COMMON},
    {10, "CIECJudoB", "ETT_JudoBE", "CIECommon", K_COMMON},
    {11, "CIECJudoC", "ETT_JudoCE", "CIECommon", K_COMMON},
    {12, "CIECJapanA", "ETT_JapanAE", "CIECommon", K_COMMON},
    {13, "CIECJapanB", "ETT_JapanBE", "CIECommon", K_COMMON},
    {14, "CIECJapanC", "ETT_JapanCE", "CIECommon", K_COMMON},
    {15, "CIECScampA", "ETT_ScampAE", "CIECommon", K_COMMON},
    {16, "CIECScampB", "ETT_ScampBE", "CIECommon", K_COMMON},
    {17, "CIECScampC", "ETT_ScampCE", "CIECommon", K_COMMON},
    {18, "CIEMPipe", "ETT_PipeEE", "CIEMiddle", K_MIDDLE},
    {19, "CIEMFighter", "ETT_FighterEE", "CIEMiddle", K_MIDDLE},
    {20, "CIEMJudo", "ETT_JudoEE", "CIEMiddle", K_MIDDLE},
    {21, "CIEMGangster", "ETT_GangsterEE", "CIEMiddle", K_MIDDLE},
    {22, "CIEBPelvadrun", "ETT_PelvadrunEEE", "CIEBoss", K_BOSS},
    {23, "CIEBOrdavenk", "ETT_OrdavenkEEE", "CIEBoss", K_BOSS},
    {24, "CIEBDravik", "ETT_DravikEEE", "CIEBoss", K_BOSS},
    {25, "CIEBTessalo", "ETT_TessaloEEE", "CIEBoss", K_BOSS},
    {26, "CIEBToskarel", "ETT_ToskarelEEE", "CIEBoss", K_BOSS},
    {27, "CIEBKorrin", "ETT_KorrinEEE", "CIEBoss", K_BOSS},
    {29, "CIOWoodbox", "ETT_Object_WoodBox", "CIOrnament", K_PROP},
    {30, "CIOPostbox", "ETT_Object_PostBox", "CIOrnament", K_PROP},
    {31, "CIODrumTong", "ETT_Object_DrumTong", "CIOrnament", K_PROP},
    {32, "CIOGanpan", "ETT_Object_GanPan", "CIOrnament", K_PROP},
    {33, "CIOTrainTable", "ETT_Object_TrainTable", "CIOrnament", K_PROP},
    {34, "CIOBeggar1", "ETT_Object_Beggar1", "CIOrnament", K_TOWNSPERSON},
    {35, "CIOBeggr2", "ETT_Object_Beggar2", "CIOrnament", K_TOWNSPERSON},
    {36, "CIOBoy1", "ETT_Object_Boy1", "CIOrnament", K_TOWNSPERSON},
    {37, "CIOBoy2", "ETT_Object_Boy2", "CIOrnament", K_TOWNSPERSON},
    {38, "CIOBoy3", "ETT_Object_Boy3", "CIOrnament", K_TOWNSPERSON},
    {39, "CIOBoy4", "ETT_Object_Boy4", "CIOrnament", K_TOWNSPERSON},
    {40, "CIOGentle1", "ETT_Object_Gentle1", "CIOrnament", K_TOWNSPERSON},
    {41, "CIOGentle2", "ETT_Object_Gentle2", "CIOrnament", K_TOWNSPERSON},
    {42, "CIOGentle3", "ETT_Object_Gentle3", "CIOrnament", K_TOWNSPERSON},
    {43, "CIOGentle4", "ETT_Object_Gentle4", "CIOrnament", K_TOWNSPERSON},
    {44, "CIOGirl1", "ETT_Object_Girl1", "CIOrnament", K_TOWNSPERSON},
    {45, "CIOGirl2", "ETT_Object_Girl2", "CIOrnament", K_TOWNSPERSON},
    {46, "CIOGirl3", "ETT_Object_Girl3", "CIOrnament", K_TOWNSPERSON},
    {47, "CIOGirl4", "ETT_Object_Girl4", "CIOrnament", K_TOWNSPERSON},
    {48, "CIOGirl5", "ETT_Object_Girl5", "CIOrnament", K_TOWNSPERSON},
    {49, "CIOKisaeng1", "ETT_Object_Kisaeng1", "CIOrnament", K_TOWNSPERSON},
    {50, "CIOKisaeng2", "ETT_Object_Kisaeng2", "CIOrnament", K_TOWNSPERSON},
    {51, "CIOKisaeng3", "ETT_Object_Kisaeng3", "CIOrnament", K_TOWNSPERSON},
    {52, "CIOKisaeng4", "ETT_Object_Kisaeng4", "CIOrnament", K_TOWNSPERSON},
    {53, "CIOKisaeng5", "ETT_Object_Kisaeng5", "CIOrnament", K_TOWNSPERSON},
    {54, "CIOMerchant1", "ETT_Object_Merchant1", "CIOrnament", K_TOWNSPERSON},
    {55, "CIOMerchant2", "ETT_Object_Merchant2", "CIOrnament", K_TOWNSPERSON},
    {56, "CIOSister", "ETT_Object_Sister", "CIOrnament", K_TOWNSPERSON},
    {57, "CIOUncle1", "ETT_Object_Uncle1", "CIOrnament", K_TOWNSPERSON},
    {58, "CIOUncle2", "ETT_Object_Uncle2", "CIOrnament", K_TOWNSPERSON},
    {60, "CIFOneAnimation", "ETT_Effect_OneAnimation", "CIFfect", K_EFFECT},
    {61, "CIFOneDraw", "ETT_Effect_OneDraw", "CIFfect", K_EFFECT},
    {62, "CIFText", "ETT_Effect_Text", "CIFfect", K_EFFECT},
    {64, "CIFDamage", "ETT_Effect_Damage", "CIFfect", K_EFFECT},
    {65, "CIItemAll", "ETT_Item", "CIItem", K_ITEM},
    {71, "CIEBBrask", "ETT_BraskEEE", "CIEBoss", K_BOSS},
    {72, "CIEBVelmaron", "ETT_VelmaronEEE", "CIEBoss", K_BOSS},
    {73, "CIEBQuen", "ETT_QuenEEE", "CIEBoss", K_BOSS},
    {74, "CIOQuenWeapon", "ETT_ATTOBJ_QuenWeapon", "CIOrnament", K_PROP},
};

// The class tree above the bases of the type table.
const std::map<std::string, std::string> kTree = {
    {"CIPlayer", "CIUnit"}, {"CIECommon", "CIEnemy"},  {"CIEMiddle", "CIEnemy"},   {"CIEBoss", "CIEnemy"},
    {"CIEnemy", "CIUnit"},  {"CIUnit", "CIEntity"},    {"CIOrnament", "CIEntity"}, {"CIFfect", "CIEntity"},
    {"CIItem", "CIEntity"}, {"CIEntity", "CObjChild"}, {"CObjChild", "CObject"},
};

// Walks the base links to the root and joins the names with " < ", from the class itself upward.
std::string ChainOf(const SClassRecord* r)
{
    std::string out;
    for (; r != nullptr; r = r->pBaseClass)
        out += std::string(out.empty() ? "" : " < ") + r->szClassName;
    return out;
}

// Builds the same chain from the row and the tree; it ends at the first name with no parent entry,
// e.g. CIPBrask gives "CIPBrask < CIPlayer < CIUnit < CIEntity < CObjChild < CObject".
std::string ExpectedChain(const STypeRow& row)
{
    std::string out = row.cls;
    for (std::string c = row.base; !c.empty();) {
        out += " < " + c;
        const auto up = kTree.find(c);
        c = up != kTree.end() ? up->second : std::string();
    }
    return out;
}

// A linear walk of the handle list.
bool Holds(const CHandleList& list, HENTITY h)
{
    for (CHandleNode* n = list.Head(); n != nullptr; n = n->next)
        if (n->value == h)
            return true;
    return false;
}

using EntityTypes = UnitTest;

TEST_F(EntityTypes, EveryNumberCreatesItsClassOfItsKind)
{
    std::map<int, const STypeRow*> byType;
    for (const STypeRow& row : kTypes)
        byType[row.type] = &row;
    // Every number from 1 to 74 is tried, with or without a row, so an unexpected class on a gap
    // fails too.
    for (int t = 1; t <= 74; ++t) {
        SCOPED_TRACE(t);
        SClassRecord* r = GetClassByType(t);
        const auto found = byType.find(t);
        if (found == byType.end()) {
            EXPECT_EQ(r, nullptr);  // 28, 59, 63 and 66 to 70
            EXPECT_EQ(em->CreateEntity(r, 0), nullptr);
            continue;
        }
        const STypeRow& row = *found->second;
        ASSERT_NE(r, nullptr);
        EXPECT_STREQ(r->szClassName, row.cls);
        EXPECT_STREQ(r->szBaseClassName, row.base);
        // The whole chain must match, not just the direct base.
        EXPECT_EQ(ChainOf(r), ExpectedChain(row));
        const STypeEntry* entry = g_Registry.TypeEntry(t);
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->pszTypeName, nullptr);
        EXPECT_STREQ(entry->pszTypeName, row.name);

        CIEntity* e = em->CreateEntity(r, 0);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetClass(), r);
        EXPECT_EQ(e->GetBaseClass(), r->pBaseClass);
        EXPECT_EQ(e->Type(), static_cast<uint32_t>(t));  // its sprite set and parameter row
        const SKindRow& kind = kKinds.at(row.kind);
        // The flags are compared as a whole word, so a missing or extra flag fails.
        EXPECT_EQ(e->m_dwFlags, kind.flags);
        // The member pointer picks the stage list of the row's kind.
        EXPECT_TRUE(Holds(stage->*kind.list, e->m_nId));
        e->DeleteSelf();
        // The entity is deleted and flushed so each number starts from an empty stage.
        em->FlushDeleted();
    }
    // The names are entered again without unbinding any class.
    RegisterEntityTypeNames();
    for (const STypeRow& row : kTypes)
        EXPECT_NE(GetClassByType(row.type), nullptr) << row.type;
}

// The generator draws a type's sprite set by the range its number lies in:
// each range holds the types whose classes are of that kind, and only the
// boss classes' numbers are bosses' (both runs of them).
TEST(EntityTypeRanges, HoldTheTypesOfTheirClassesKind)
{
    // Effects have no drawn kind here and are skipped.
    const std::map<EKind, CSpriteSetMaker::Kind> kDrawnAs = {
        {K_HERO, CSpriteSetMaker::KIND_HERO},     {K_COMMON, CSpriteSetMaker::KIND_COMMON},
        {K_MIDDLE, CSpriteSetMaker::KIND_MIDDLE}, {K_BOSS, CSpriteSetMaker::KIND_BOSS},
        {K_PROP, CSpriteSetMaker::KIND_PROP},     {K_TOWNSPERSON, CSpriteSetMaker::KIND_PERSON},
        {K_ITEM, CSpriteSetMaker::KIND_ITEM},
    };
    std::map<int, EKind> kindOf;
    for (const STypeRow& row : kTypes) {
        kindOf[row.type] = row.kind;
        SCOPED_TRACE(row.type);
        const auto drawn = kDrawnAs.find(row.kind);
        if (drawn != kDrawnAs.end()) {
            EXPECT_EQ(CSpriteSetMaker::KindOf(static_cast<uint32_t>(row.type)), drawn->second);
        }
    }
    // The loop reaches -1 and ENTITY_TYPE_COUNT, beyond the table, where IsBossType must be false;
    // it is true only for numbers whose row is a boss, 22 to 27 and 71 to 73.
    for (int t = -1; t <= ENTITY_TYPE_COUNT; ++t) {
        const auto found = kindOf.find(t);
        EXPECT_EQ(IsBossType(t), found != kindOf.end() && found->second == K_BOSS) << t;
    }
}

// The table's kind of each class's number is the class's kind (a thrown
// weapon is a prop that strikes), and the numbers without a class have no
// type name and no class kind.
TEST(EntityTypeTable, KindsAndNamesAreTheClasses)
{
    // A prop's number may be a weapon in the table; every other kind has one table kind.
    const std::map<EKind, std::vector<EEntityKind>> kTableKinds = {
        {K_HERO, {EK_HERO}},
        {K_COMMON, {EK_COMMON}},
        {K_MIDDLE, {EK_MIDDLE}},
        {K_BOSS, {EK_BOSS}},
        {K_PROP, {EK_PROP, EK_WEAPON}},
        {K_TOWNSPERSON, {EK_TOWNSPERSON}},
        {K_EFFECT, {EK_EFFECT}},
        {K_ITEM, {EK_ITEM}},
    };
    std::map<int, const STypeRow*> byType;
    for (const STypeRow& row : kTypes)
        byType[row.type] = &row;
    for (int t = -1; t <= ENTITY_TYPE_COUNT; ++t) {
        SCOPED_TRACE(t);
        const auto found = byType.find(t);
        const EEntityKind kind = EntityTypeKind(t);
        if (found == byType.end()) {
            // A number without a row must have an empty name and a kind that is none, a panel or a
            // decoration.
            EXPECT_STREQ(EntityTypeName(t), "");
            EXPECT_TRUE(kind == EK_NONE || kind == EK_PANEL || kind == EK_DECORATION) << static_cast<int>(kind);
            continue;
        }
        const std::vector<EEntityKind>& allowed = kTableKinds.at(found->second->kind);
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), kind), allowed.end()) << static_cast<int>(kind);
        EXPECT_STREQ(EntityTypeName(t), found->second->name);
    }
}

// The check the table is held to: a number written twice, or a row without
// a number, is refused.
TEST(EntityTypeTable, DuplicateNumbersAreRefused)
{
    // The checks run at compile time through static_assert: distinct non-zero numbers pass.
    constexpr SEntityTypeRow kApart[] = {
        {1, "A", "", "", EK_HERO, -1, -1}, {3, "B", "", "", EK_HERO, -1, -1}, {2, "C", "", "", EK_PROP, -1, -1}};
    // Number 1 appears twice, so the check fails.
    constexpr SEntityTypeRow kTwice[] = {
        {1, "A", "", "", EK_HERO, -1, -1}, {3, "B", "", "", EK_HERO, -1, -1}, {1, "C", "", "", EK_PROP, -1, -1}};
    // A zero number counts as a row without a number and is refused.
    constexpr SEntityTypeRow kNoNumber[] = {{0, "A", "", "", EK_HERO, -1, -1}};
    static_assert(EntityTypeNumbersDiffer(kApart));
    static_assert(!EntityTypeNumbersDiffer(kTwice));
    static_assert(!EntityTypeNumbersDiffer(kNoNumber));
    // The real table is held to the same check when the test compiles.
    static_assert(EntityTypeNumbersDiffer(kEntityTypeRows));
}

// The resident sprite list is the table's sets in the table's order, each
// under its own folder, with a folder row only where the folder changes.
TEST(EntityTypeTable, SpriteListIsTheTablesSetsInOrder)
{
    // Only rows with a file name have a sprite set and appear in the list.
    std::vector<const SEntityTypeRow*> sets;
    for (const SEntityTypeRow& t : kEntityTypeRows)
        if (t.file[0] != '\0')
            sets.push_back(&t);
    std::string folder;
    bool lastWasFolder = false;
    size_t next = 0;
    // The list ends at the first row whose id is 0.
    for (const SSprFileRow* row = SPR_FILE_LIST; row->id != 0; ++row) {
        // A row whose id is MAX_SPR_SET names a folder; two folder rows in a row, or one naming
        // the current folder again, fail.
        if (row->id == MAX_SPR_SET) {
            EXPECT_FALSE(lastWasFolder) << row->name;
            EXPECT_NE(folder, row->name);
            folder = row->name;
            lastWasFolder = true;
            continue;
        }
        lastWasFolder = false;
        // Stops the test before reading past the table's sets if the list has more entries.
        ASSERT_LT(next, sets.size());
        const SEntityTypeRow& t = *sets[next++];
        // Each set row must carry the type's number, its file and the folder last named.
        EXPECT_EQ(row->id, static_cast<uint32_t>(t.number));
        EXPECT_STREQ(row->name, t.file);
        EXPECT_EQ(folder, t.folder) << t.file;
    }
    // Every set in the table must have been met in the list.
    EXPECT_EQ(next, sets.size());
}

}  // namespace
