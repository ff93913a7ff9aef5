#pragma once
// Entity type numbers 1 to 74.  A type number binds an entity class and a
// type name; the same number is the entity's sprite set and its row of the
// unit parameter table.  Numbers 28, 59, 63 and 66 to 70 name no class.
//
// Every type name is entered into the type table before main, with no class
// where its class is not linked in: looking such a type up yields no record,
// so nothing is created for it, and a class that binds the number later
// (from its own static initialiser, in either order) takes the entry.
#include <cstdint>

#include "core/ClassFamily.h"
#include "core/RuntimeClass.h"

constexpr int ENTITY_TYPE_COUNT = 75;  // 0..74

enum : int {
    // The heroes.
    ETT_BRASK = 1,
    ETT_VELMARON = 2,
    ETT_FIRST_HERO = ETT_BRASK,
    ETT_LAST_HERO = ETT_VELMARON,
    // The common thugs, three of each kind.
    ETT_KNIFE_A = 3,
    ETT_KNIFE_B = 4,
    ETT_KNIFE_C = 5,
    ETT_BALK_A = 6,
    ETT_BALK_B = 7,
    ETT_BALK_C = 8,
    ETT_JUDO_A = 9,
    ETT_JUDO_B = 10,
    ETT_JUDO_C = 11,
    ETT_JAPAN_A = 12,
    ETT_JAPAN_B = 13,
    ETT_JAPAN_C = 14,
    ETT_SCAMP_A = 15,
    ETT_SCAMP_B = 16,
    ETT_SCAMP_C = 17,
    ETT_FIRST_COMMON = ETT_KNIFE_A,
    ETT_LAST_COMMON = ETT_SCAMP_C,
    // The middle enemies, ETT_PIPE to ETT_GANGSTER.
    ETT_PIPE = 18,
    ETT_FIGHTER = 19,
    ETT_JUDO = 20,
    ETT_GANGSTER = 21,
    // The bosses lie in two runs: the six after the middle enemies, and the
    // heroes fought as bosses and Quen after the sprite sets without a class.
    ETT_PELVADRUN = 22,
    ETT_ORDAVENK = 23,
    ETT_DRAVIK = 24,
    ETT_TESSALO = 25,
    ETT_TOSKAREL = 26,
    ETT_KORRIN = 27,
    ETT_FIRST_BOSS = ETT_PELVADRUN,
    ETT_LAST_BOSS = ETT_KORRIN,
    // The breakable props.
    ETT_WOODBOX = 29,
    ETT_POSTBOX = 30,
    ETT_DRUMTONG = 31,
    ETT_GANPAN = 32,
    ETT_TRAINTABLE = 33,
    ETT_FIRST_PROP = ETT_WOODBOX,
    ETT_LAST_PROP = ETT_TRAINTABLE,
    // The townspeople.
    ETT_BEGGAR1 = 34,
    ETT_BEGGAR2 = 35,
    ETT_BOY1 = 36,
    ETT_BOY2 = 37,
    ETT_BOY3 = 38,
    ETT_BOY4 = 39,
    ETT_GENTLE1 = 40,
    ETT_GENTLE2 = 41,
    ETT_GENTLE3 = 42,
    ETT_GENTLE4 = 43,
    ETT_GIRL1 = 44,
    ETT_GIRL2 = 45,
    ETT_GIRL3 = 46,
    ETT_GIRL4 = 47,
    ETT_GIRL5 = 48,
    ETT_KISAENG1 = 49,
    ETT_KISAENG2 = 50,
    ETT_KISAENG3 = 51,
    ETT_KISAENG4 = 52,
    ETT_KISAENG5 = 53,
    ETT_MERCHANT1 = 54,
    ETT_MERCHANT2 = 55,
    ETT_SISTER = 56,
    ETT_UNCLE1 = 57,
    ETT_UNCLE2 = 58,
    ETT_FIRST_TOWNSPERSON = ETT_BEGGAR1,
    ETT_LAST_TOWNSPERSON = ETT_UNCLE2,
    ETT_WEAPON_GONE = 59,  // asked for by the weapon's removal; no class
    ETT_EFFECT_ONEANIMATION = 60,
    ETT_EFFECT_ONEDRAW = 61,
    ETT_EFFECT_TEXT = 62,
    ETT_EFFECT_DAMAGE = 64,
    ETT_ITEM = 65,
    // Sprite sets without a class: the in-game interface's, and the four
    // decorations of the "Sprite\" folder.
    ETT_INTERFACE = 66,
    ETT_FLOWER = 67,
    ETT_STAR = 68,
    ETT_ASTEROID = 69,
    ETT_LIGHTNING = 70,
    ETT_BOSS_BRASK = 71,
    ETT_BOSS_VELMARON = 72,
    ETT_QUEN = 73,
    ETT_FIRST_LATE_BOSS = ETT_BOSS_BRASK,
    ETT_LAST_LATE_BOSS = ETT_QUEN,
    ETT_QUEN_WEAPON = 74,
};

// Whether a type number is a boss's: one of the two runs of bosses.
constexpr bool IsBossType(int type)
{
    return (type >= ETT_FIRST_BOSS && type <= ETT_LAST_BOSS) ||
           (type >= ETT_FIRST_LATE_BOSS && type <= ETT_LAST_LATE_BOSS);
}

// The type name of a number ("" for the numbers without one).
const char* EntityTypeName(int type);
// Enters every type name whose number no class has bound yet; run before
// main, safe to run again.
void RegisterEntityTypeNames();

// The registration of an entity class with a type number (the class
// declared with DECLARE_RTCLASS): it is entered under the type name this
// table gives the number.
#define IMPLEMENT_ENTITY_CLASS(Cls, Base, type) IMPLEMENT_RTCLASS_TYPE(Cls, Base, type, EntityTypeName(type))

// The type numbers of a family of entity classes (core/ClassFamily.h):
// first to last, one a row of its table, under this table's type names.
constexpr SFamilyTypes EntityFamilyTypes(int first, int last) { return {first, last, &EntityTypeName}; }
