#pragma once
// The entity types: their numbers, ETT_ names, type names, sprite sets and
// kinds are the rows of core/EntityTypeTable.h; this header adds their
// registration with the class registry.
//
// Every type name is entered into the type table before main, with no class
// where its class is not linked in: looking such a type up yields no record,
// so nothing is created for it, and a class that binds the number later
// (from its own static initialiser, in either order) takes the entry.
#include <cstdint>

#include "core/ClassFamily.h"
#include "core/EntityTypeTable.h"
#include "core/RuntimeClass.h"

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
