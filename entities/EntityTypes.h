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
    ETT_BRASK = 1,
    ETT_VELMARON = 2,
    ETT_FIRST_COMMON = 3,
    ETT_LAST_COMMON = 17,
    ETT_PIPE = 18,
    ETT_GANGSTER = 21,
    ETT_PELVADRUN = 22,
    ETT_ORDAVENK = 23,
    ETT_DRAVIK = 24,
    ETT_TESSALO = 25,
    ETT_TOSKAREL = 26,
    ETT_KORRIN = 27,
    ETT_WOODBOX = 29,
    ETT_POSTBOX = 30,
    ETT_DRUMTONG = 31,
    ETT_GANPAN = 32,
    ETT_TRAINTABLE = 33,
    ETT_FIRST_TOWNSPERSON = 34,
    ETT_LAST_TOWNSPERSON = 58,
    ETT_WEAPON_GONE = 59,  // asked for by the weapon's removal; no class
    ETT_EFFECT_ONEANIMATION = 60,
    ETT_EFFECT_ONEDRAW = 61,
    ETT_EFFECT_TEXT = 62,
    ETT_EFFECT_DAMAGE = 64,
    ETT_ITEM = 65,
    ETT_INTERFACE = 66,
    ETT_BOSS_BRASK = 71,
    ETT_BOSS_VELMARON = 72,
    ETT_QUEN = 73,
    ETT_QUEN_WEAPON = 74,
};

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
