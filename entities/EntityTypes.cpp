/*
 * Looks up type names in the entity type table, and through a static object built before main,
 * names each type whose registry entry exists but has no class record yet.
 */
#include "entities/EntityTypes.h"

#include "core/CClassRegistry.h"

namespace {

struct CTypeNames {
    CTypeNames() { RegisterEntityTypeNames(); }
};
CTypeNames s_typeNames;

}  // namespace

const char* EntityTypeName(int type)
{
    const SEntityTypeRow* row = EntityTypeRow(type);
    return row != nullptr ? row->typeName : "";
}

void RegisterEntityTypeNames()
{
    for (int t = 1; t < ENTITY_TYPE_COUNT; ++t) {
        const char* name = EntityTypeName(t);
        const STypeEntry* e = g_Registry.TypeEntry(t);
        // Type 0 is skipped, and an entry a class has already bound keeps its record.
        if (name[0] != '\0' && e != nullptr && e->pRecord == nullptr)
            g_Registry.RegisterType(nullptr, t, name, false);
    }
}
