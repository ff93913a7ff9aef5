#pragma once
// The entity types, one row each:
//
//   Row(number, ETT_ name, type name, sprite folder, sprite file, kind, portrait, name)
//
// - the number binds an entity class and its type name; the same number is
//   the entity's sprite set and its row of the unit parameter table;
// - the type name is the class registry's ("" for a number that binds no
//   class: 59 and 66 to 70; 28 and 63 have no row at all);
// - the folder (under "Spr\") and file of the type's resident sprite set, ""
//   for a type without one (59 to 62);
// - its kind (an EEntityKind without its EK_), from which the kinds' ranges
//   below are made;
// - the interface set's portrait and name sequences it is shown with, a
//   struck common or middle enemy on the hit panel, a boss on its life gauge
//   (-1: shown with none).
//
// The rows stand in the order the resident sprite sets load
// (sprites/SprFileList.cpp makes the list from them, a folder row wherever
// the folder changes); a number may stand anywhere, and the checks at the end
// of this file hold each number to one row and each kind's numbers to its
// range.
//
// This header includes nothing of the project, so that what lies below the
// entities takes the type numbers from it too (the header-only target
// tavu_entity_types): the sprite list its set ids, the core's unit parameter
// defaults the fighters' types.
#include <array>
#include <cstddef>
#include <cstdint>

enum EEntityKind : uint8_t {
    EK_NONE,         // a number with a name only: no class, no sprite set
    EK_HERO,         // ETT_FIRST_HERO to ETT_LAST_HERO
    EK_COMMON,       // the common thugs, ETT_FIRST_COMMON to ETT_LAST_COMMON
    EK_MIDDLE,       // the middle enemies, ETT_FIRST_MIDDLE to ETT_LAST_MIDDLE
    EK_BOSS,         // the bosses, in two runs (IsBossType)
    EK_PROP,         // the breakable props, ETT_FIRST_PROP to ETT_LAST_PROP
    EK_TOWNSPERSON,  // ETT_FIRST_TOWNSPERSON to ETT_LAST_TOWNSPERSON
    EK_WEAPON,       // a weapon a boss throws: a prop that strikes
    EK_EFFECT,
    EK_ITEM,
    EK_PANEL,       // the in-game interface's sprite set; no class
    EK_DECORATION,  // the decorations of the "Sprite\" folder; no class
};

// clang-format off
#define ENTITY_TYPES(Row)                                                                                                  \
    Row( 1, ETT_BRASK,               "ETT_Brask",               "Player\\",      "Brask.spr",         HERO,        -1, -1) \
    Row( 2, ETT_VELMARON,            "ETT_Velmaron",            "Player\\",      "Velmaron.spr",      HERO,        -1, -1) \
    Row( 3, ETT_KNIFE_A,             "ETT_KnifeAE",             "Common Unit\\", "KnifeAE.spr",       COMMON,       6,  0) \
    Row( 4, ETT_KNIFE_B,             "ETT_KnifeBE",             "Common Unit\\", "KnifeBE.spr",       COMMON,       6,  5) \
    Row( 5, ETT_KNIFE_C,             "ETT_KnifeCE",             "Common Unit\\", "KnifeCE.spr",       COMMON,       6, 10) \
    Row( 6, ETT_BALK_A,              "ETT_BalkAE",              "Common Unit\\", "BalkAE.spr",        COMMON,       3,  1) \
    Row( 7, ETT_BALK_B,              "ETT_BalkBE",              "Common Unit\\", "BalkBE.spr",        COMMON,       3,  6) \
    Row( 8, ETT_BALK_C,              "ETT_BalkCE",              "Common Unit\\", "BalkCE.spr",        COMMON,       3, 11) \
    Row( 9, ETT_JUDO_A,              "ETT_JudoAE",              "Common Unit\\", "JudoAE.spr",        COMMON,       7,  2) \
    Row(10, ETT_JUDO_B,              "ETT_JudoBE",              "Common Unit\\", "JudoBE.spr",        COMMON,       7,  7) \
    Row(11, ETT_JUDO_C,              "ETT_JudoCE",              "Common Unit\\", "JudoCE.spr",        COMMON,       7, 12) \
    Row(12, ETT_JAPAN_A,             "ETT_JapanAE",             "Common Unit\\", "JapenAE.spr",       COMMON,       1,  3) \
    Row(13, ETT_JAPAN_B,             "ETT_JapanBE",             "Common Unit\\", "JapenBE.spr",       COMMON,       1,  8) \
    Row(14, ETT_JAPAN_C,             "ETT_JapanCE",             "Common Unit\\", "JapenCE.spr",       COMMON,       1, 17) \
    Row(15, ETT_SCAMP_A,             "ETT_ScampAE",             "Common Unit\\", "ScampAE.spr",       COMMON,       5,  4) \
    Row(16, ETT_SCAMP_B,             "ETT_ScampBE",             "Common Unit\\", "ScampBE.spr",       COMMON,       5,  9) \
    Row(17, ETT_SCAMP_C,             "ETT_ScampCE",             "Common Unit\\", "ScampCE.spr",       COMMON,       5, 18) \
    Row(21, ETT_GANGSTER,            "ETT_GangsterEE",          "Middle Unit\\", "GangsterEE.spr",    MIDDLE,       2,  3) \
    Row(18, ETT_PIPE,                "ETT_PipeEE",              "Middle Unit\\", "PipeEE.spr",        MIDDLE,       0,  0) \
    Row(19, ETT_FIGHTER,             "ETT_FighterEE",           "Middle Unit\\", "FighterEE.spr",     MIDDLE,       8,  1) \
    Row(20, ETT_JUDO,                "ETT_JudoEE",              "Middle Unit\\", "JudoEE.spr",        MIDDLE,       4,  2) \
    Row(22, ETT_PELVADRUN,           "ETT_PelvadrunEEE",        "Boss Unit\\",   "PelvadrunEEE.spr",  BOSS,         0,  1) \
    Row(23, ETT_ORDAVENK,            "ETT_OrdavenkEEE",         "Boss Unit\\",   "OrdavenkEEE.spr",   BOSS,         5,  0) \
    Row(24, ETT_DRAVIK,              "ETT_DravikEEE",           "Boss Unit\\",   "DravikEEE.spr",     BOSS,         1,  2) \
    Row(25, ETT_TESSALO,             "ETT_TessaloEEE",          "Boss Unit\\",   "TessaloEEE.spr",    BOSS,         2,  3) \
    Row(26, ETT_TOSKAREL,            "ETT_ToskarelEEE",         "Boss Unit\\",   "ToskarelEEE.spr",   BOSS,         3,  4) \
    Row(27, ETT_KORRIN,              "ETT_KorrinEEE",           "Boss Unit\\",   "KorrinEEE.spr",     BOSS,         4,  5) \
    Row(60, ETT_EFFECT_ONEANIMATION, "ETT_Effect_OneAnimation", "",              "",                  EFFECT,      -1, -1) \
    Row(61, ETT_EFFECT_ONEDRAW,      "ETT_Effect_OneDraw",      "",              "",                  EFFECT,      -1, -1) \
    Row(62, ETT_EFFECT_TEXT,         "ETT_Effect_Text",         "",              "",                  EFFECT,      -1, -1) \
    Row(64, ETT_EFFECT_DAMAGE,       "ETT_Effect_Damage",       "Effect\\",      "Effect.spr",        EFFECT,      -1, -1) \
    Row(66, ETT_INTERFACE,           "",                        "IIF\\",         "Iif.spr",           PANEL,       -1, -1) \
    Row(65, ETT_ITEM,                "ETT_Item",                "Item\\",        "Item.spr",          ITEM,        -1, -1) \
    Row(67, ETT_FLOWER,              "",                        "Sprite\\",      "Flower.spr",        DECORATION,  -1, -1) \
    Row(68, ETT_STAR,                "",                        "Sprite\\",      "stgstar.spr",       DECORATION,  -1, -1) \
    Row(69, ETT_ASTEROID,            "",                        "Sprite\\",      "asteroid.spr",      DECORATION,  -1, -1) \
    Row(70, ETT_LIGHTNING,           "",                        "Sprite\\",      "lightning.spr",     DECORATION,  -1, -1) \
    Row(29, ETT_WOODBOX,             "ETT_Object_WoodBox",      "Ornamental\\",  "Woodbox.spr",       PROP,        -1, -1) \
    Row(30, ETT_POSTBOX,             "ETT_Object_PostBox",      "Ornamental\\",  "Postbox.spr",       PROP,        -1, -1) \
    Row(31, ETT_DRUMTONG,            "ETT_Object_DrumTong",     "Ornamental\\",  "DrumTong.spr",      PROP,        -1, -1) \
    Row(32, ETT_GANPAN,              "ETT_Object_GanPan",       "Ornamental\\",  "Ganpan.spr",        PROP,        -1, -1) \
    Row(33, ETT_TRAINTABLE,          "ETT_Object_TrainTable",   "Ornamental\\",  "TrainTable.spr",    PROP,        -1, -1) \
    Row(34, ETT_BEGGAR1,             "ETT_Object_Beggar1",      "Ornamental\\",  "beggar_01_r.spr",   TOWNSPERSON, -1, -1) \
    Row(35, ETT_BEGGAR2,             "ETT_Object_Beggar2",      "Ornamental\\",  "beggar_02_r.spr",   TOWNSPERSON, -1, -1) \
    Row(36, ETT_BOY1,                "ETT_Object_Boy1",         "Ornamental\\",  "boy_01_l.spr",      TOWNSPERSON, -1, -1) \
    Row(37, ETT_BOY2,                "ETT_Object_Boy2",         "Ornamental\\",  "boy_01_r.spr",      TOWNSPERSON, -1, -1) \
    Row(38, ETT_BOY3,                "ETT_Object_Boy3",         "Ornamental\\",  "boy_02_l.spr",      TOWNSPERSON, -1, -1) \
    Row(39, ETT_BOY4,                "ETT_Object_Boy4",         "Ornamental\\",  "boy_02_r.spr",      TOWNSPERSON, -1, -1) \
    Row(40, ETT_GENTLE1,             "ETT_Object_Gentle1",      "Ornamental\\",  "gentle_01_l.spr",   TOWNSPERSON, -1, -1) \
    Row(41, ETT_GENTLE2,             "ETT_Object_Gentle2",      "Ornamental\\",  "gentle_01_r.spr",   TOWNSPERSON, -1, -1) \
    Row(42, ETT_GENTLE3,             "ETT_Object_Gentle3",      "Ornamental\\",  "gentle_02_l.spr",   TOWNSPERSON, -1, -1) \
    Row(43, ETT_GENTLE4,             "ETT_Object_Gentle4",      "Ornamental\\",  "gentle_02_r.spr",   TOWNSPERSON, -1, -1) \
    Row(44, ETT_GIRL1,               "ETT_Object_Girl1",        "Ornamental\\",  "girl_01_l.spr",     TOWNSPERSON, -1, -1) \
    Row(45, ETT_GIRL2,               "ETT_Object_Girl2",        "Ornamental\\",  "girl_01_r.spr",     TOWNSPERSON, -1, -1) \
    Row(46, ETT_GIRL3,               "ETT_Object_Girl3",        "Ornamental\\",  "girl_02_l.spr",     TOWNSPERSON, -1, -1) \
    Row(47, ETT_GIRL4,               "ETT_Object_Girl4",        "Ornamental\\",  "girl_02_r.spr",     TOWNSPERSON, -1, -1) \
    Row(48, ETT_GIRL5,               "ETT_Object_Girl5",        "Ornamental\\",  "girl_03_r.spr",     TOWNSPERSON, -1, -1) \
    Row(49, ETT_KISAENG1,            "ETT_Object_Kisaeng1",     "Ornamental\\",  "kisaeng_01_r.spr",  TOWNSPERSON, -1, -1) \
    Row(50, ETT_KISAENG2,            "ETT_Object_Kisaeng2",     "Ornamental\\",  "kisaeng_02_l.spr",  TOWNSPERSON, -1, -1) \
    Row(51, ETT_KISAENG3,            "ETT_Object_Kisaeng3",     "Ornamental\\",  "kisaeng_02_r.spr",  TOWNSPERSON, -1, -1) \
    Row(52, ETT_KISAENG4,            "ETT_Object_Kisaeng4",     "Ornamental\\",  "kisaeng_03_l.spr",  TOWNSPERSON, -1, -1) \
    Row(53, ETT_KISAENG5,            "ETT_Object_Kisaeng5",     "Ornamental\\",  "kisaeng_03_r.spr",  TOWNSPERSON, -1, -1) \
    Row(54, ETT_MERCHANT1,           "ETT_Object_Merchant1",    "Ornamental\\",  "merchant_01_l.spr", TOWNSPERSON, -1, -1) \
    Row(55, ETT_MERCHANT2,           "ETT_Object_Merchant2",    "Ornamental\\",  "merchant_01_r.spr", TOWNSPERSON, -1, -1) \
    Row(56, ETT_SISTER,              "ETT_Object_Sister",       "Ornamental\\",  "sister_01_r.spr",   TOWNSPERSON, -1, -1) \
    Row(57, ETT_UNCLE1,              "ETT_Object_Uncle1",       "Ornamental\\",  "uncle_01_l.spr",    TOWNSPERSON, -1, -1) \
    Row(58, ETT_UNCLE2,              "ETT_Object_Uncle2",       "Ornamental\\",  "uncle_01_r.spr",    TOWNSPERSON, -1, -1) \
    Row(59, ETT_WEAPON_GONE,         "",                        "",              "",                  NONE,        -1, -1) \
    Row(71, ETT_BOSS_BRASK,          "ETT_BraskEEE",            "Boss Unit\\",   "BraskEEE.spr",      BOSS,         6,  6) \
    Row(72, ETT_BOSS_VELMARON,       "ETT_VelmaronEEE",         "Boss Unit\\",   "VelmaronEEE.spr",   BOSS,         7,  7) \
    Row(73, ETT_QUEN,                "ETT_QuenEEE",             "Boss Unit\\",   "QuenEEE.spr",       BOSS,         8,  8) \
    Row(74, ETT_QUEN_WEAPON,         "ETT_ATTOBJ_QuenWeapon",   "Ornamental\\",  "M-weapon.spr",      WEAPON,      -1, -1)
// clang-format on

// A row of the table as data.
struct SEntityTypeRow {
    int number;
    const char* typeName;  // "": no class binds the number
    const char* folder;    // the sprite set's folder under "Spr\"; "" with no set
    const char* file;      // the sprite set's file; "": no set
    EEntityKind kind;
    int portrait, name;  // the interface set's sequences it is shown with; -1: none
};

#define ENTITY_TYPE_DATA_ROW_(number, ett, typeName, folder, file, kind, portrait, name) \
    SEntityTypeRow{number, typeName, folder, file, EK_##kind, portrait, name},
inline constexpr SEntityTypeRow kEntityTypeRows[] = {ENTITY_TYPES(ENTITY_TYPE_DATA_ROW_)};
#undef ENTITY_TYPE_DATA_ROW_

namespace entity_type_table {

consteval int LargestNumber()
{
    int largest = 0;
    for (const SEntityTypeRow& r : kEntityTypeRows)
        largest = r.number > largest ? r.number : largest;
    return largest;
}

// The row index of each number 0 to the largest, -1 for a number without one.
consteval std::array<int, LargestNumber() + 1> RowIndex()
{
    std::array<int, LargestNumber() + 1> index{};
    for (int& i : index)
        i = -1;
    for (std::size_t i = 0; i < std::size(kEntityTypeRows); ++i)
        if (kEntityTypeRows[i].number > 0)
            index[static_cast<std::size_t>(kEntityTypeRows[i].number)] = static_cast<int>(i);
    return index;
}
inline constexpr std::array<int, LargestNumber() + 1> kRowIndex = RowIndex();

constexpr EEntityKind KindAt(int type)
{
    return type >= 0 && type <= LargestNumber() && kRowIndex[static_cast<std::size_t>(type)] >= 0
               ? kEntityTypeRows[kRowIndex[static_cast<std::size_t>(type)]].kind
               : EK_NONE;
}

// The smallest number of a kind above `after`.
consteval int FirstOf(EEntityKind kind, int after = 0)
{
    for (int t = after + 1; t <= LargestNumber(); ++t)
        if (KindAt(t) == kind)
            return t;
    return 0;
}

// The last number of the run of a kind that starts at `first`.
consteval int RunEnd(int first)
{
    int last = first;
    while (last < LargestNumber() && KindAt(last + 1) == KindAt(first))
        ++last;
    return last;
}

}  // namespace entity_type_table

constexpr int ENTITY_TYPE_COUNT = entity_type_table::LargestNumber() + 1;  // 0 to the largest number

#define ENTITY_TYPE_ENUM_ROW_(number, ett, ...) ett = (number),
enum : int {
    ENTITY_TYPES(ENTITY_TYPE_ENUM_ROW_)

    // The ranges of the kinds, each one run of numbers.
    ETT_FIRST_HERO = entity_type_table::FirstOf(EK_HERO),
    ETT_LAST_HERO = entity_type_table::RunEnd(ETT_FIRST_HERO),
    ETT_FIRST_COMMON = entity_type_table::FirstOf(EK_COMMON),
    ETT_LAST_COMMON = entity_type_table::RunEnd(ETT_FIRST_COMMON),
    ETT_FIRST_MIDDLE = entity_type_table::FirstOf(EK_MIDDLE),
    ETT_LAST_MIDDLE = entity_type_table::RunEnd(ETT_FIRST_MIDDLE),
    ETT_FIRST_PROP = entity_type_table::FirstOf(EK_PROP),
    ETT_LAST_PROP = entity_type_table::RunEnd(ETT_FIRST_PROP),
    ETT_FIRST_TOWNSPERSON = entity_type_table::FirstOf(EK_TOWNSPERSON),
    ETT_LAST_TOWNSPERSON = entity_type_table::RunEnd(ETT_FIRST_TOWNSPERSON),
    // The bosses lie in two runs: the six after the middle enemies, and the
    // heroes fought as bosses and Quen after the sprite sets without a class.
    ETT_FIRST_BOSS = entity_type_table::FirstOf(EK_BOSS),
    ETT_LAST_BOSS = entity_type_table::RunEnd(ETT_FIRST_BOSS),
    ETT_FIRST_LATE_BOSS = entity_type_table::FirstOf(EK_BOSS, ETT_LAST_BOSS),
    ETT_LAST_LATE_BOSS = entity_type_table::RunEnd(ETT_FIRST_LATE_BOSS),
};
#undef ENTITY_TYPE_ENUM_ROW_

// The row of a type number; nullptr for a number without one.
constexpr const SEntityTypeRow* EntityTypeRow(int type)
{
    return type >= 0 && type < ENTITY_TYPE_COUNT && entity_type_table::kRowIndex[static_cast<std::size_t>(type)] >= 0
               ? &kEntityTypeRows[entity_type_table::kRowIndex[static_cast<std::size_t>(type)]]
               : nullptr;
}

// The kind of a type number; EK_NONE for a number without a row.
constexpr EEntityKind EntityTypeKind(int type) { return entity_type_table::KindAt(type); }

// Whether a type number is a boss's: one of the two runs of bosses.
constexpr bool IsBossType(int type)
{
    return (type >= ETT_FIRST_BOSS && type <= ETT_LAST_BOSS) ||
           (type >= ETT_FIRST_LATE_BOSS && type <= ETT_LAST_LATE_BOSS);
}

// Whether a type number is a fighter's, one with a row of the unit
// parameter files: a hero, a common or middle enemy, a boss.
constexpr bool IsFighterType(int type)
{
    const EEntityKind kind = EntityTypeKind(type);
    return kind == EK_HERO || kind == EK_COMMON || kind == EK_MIDDLE || kind == EK_BOSS;
}

// Whether the numbers of a table's rows are all different and above 0: a
// number written twice would bind two classes, two type names or two sprite
// sets to one type.
template <std::size_t N>
consteval bool EntityTypeNumbersDiffer(const SEntityTypeRow (&rows)[N])
{
    for (std::size_t i = 0; i < N; ++i) {
        if (rows[i].number <= 0)
            return false;
        for (std::size_t j = i + 1; j < N; ++j)
            if (rows[i].number == rows[j].number)
                return false;
    }
    return true;
}

// Whether every number of a kind lies in the kind's ranges: a number of the
// kind outside them (a third run of bosses, a common thug after a gap) would
// be missed by the code that walks the range.
consteval bool EntityKindInRanges(EEntityKind kind, int first, int last, int lateFirst = 0, int lateLast = -1)
{
    if (first == 0)
        return false;
    for (const SEntityTypeRow& r : kEntityTypeRows)
        if (r.kind == kind && !(r.number >= first && r.number <= last) &&
            !(r.number >= lateFirst && r.number <= lateLast))
            return false;
    return true;
}

// Whether the interface has a picture of every type it shows: a boss on its
// gauge, a struck common or middle enemy on the hit panel.
consteval bool EntityPicturesGiven()
{
    for (const SEntityTypeRow& r : kEntityTypeRows) {
        const bool shown = r.kind == EK_BOSS || r.kind == EK_COMMON || r.kind == EK_MIDDLE;
        if (shown != (r.portrait >= 0 && r.name >= 0))
            return false;
    }
    return true;
}

static_assert(EntityTypeNumbersDiffer(kEntityTypeRows), "an entity type number stands in two rows");
static_assert(EntityPicturesGiven(), "a boss, common or middle enemy without a picture, or another type with one");
static_assert(EntityKindInRanges(EK_HERO, ETT_FIRST_HERO, ETT_LAST_HERO), "the heroes are not one run");
static_assert(EntityKindInRanges(EK_COMMON, ETT_FIRST_COMMON, ETT_LAST_COMMON), "the common thugs are not one run");
static_assert(EntityKindInRanges(EK_MIDDLE, ETT_FIRST_MIDDLE, ETT_LAST_MIDDLE), "the middle enemies are not one run");
static_assert(EntityKindInRanges(EK_PROP, ETT_FIRST_PROP, ETT_LAST_PROP), "the props are not one run");
static_assert(EntityKindInRanges(EK_TOWNSPERSON, ETT_FIRST_TOWNSPERSON, ETT_LAST_TOWNSPERSON),
              "the townspeople are not one run");
static_assert(ETT_FIRST_LATE_BOSS > ETT_LAST_BOSS &&
                  EntityKindInRanges(EK_BOSS, ETT_FIRST_BOSS, ETT_LAST_BOSS, ETT_FIRST_LATE_BOSS, ETT_LAST_LATE_BOSS),
              "the bosses are not two runs");
