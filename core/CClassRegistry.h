#pragma once
// The class table (ordered by ancestor chain) and the type table.  The game
// uses the one global registry g_Registry, which is constant-initialised, so
// registration from static initialisers never depends on initialisation order
// across files.  Tests make registries of their own.
#include "core/SClassRecord.h"

constexpr int MAX_TABLE = 500;

struct STypeEntry {
    SClassRecord* pRecord;
    int nType;
    const char* pszTypeName;
};

class CClassRegistry {
public:
    constexpr CClassRegistry() = default;

    // Inserts the record at its ordered place; returns its slot, or -1 when
    // the table is full (after the box; nothing is stored).
    int RegisterRuntimeClass(SClassRecord* record);
    // Binds a type number; returns it, or 0 when it is below 1 or not below
    // MAX_TABLE (nothing stored then).
    int RegisterType(SClassRecord* record, int type, const char* typeName, bool unique);
    // The record bound to a type number, or null.  force skips the cache hit
    // and always copies the number and type name into the record.
    SClassRecord* GetClassByType(int type, bool force = false);
    SClassRecord* GetClassAt(int slot) const;

    int Count() const { return m_nIndex; }
    const STypeEntry* TypeEntry(int type) const;

private:
    // Collects the ancestor chain of a record, root first; returns its length.
    int BuildClassChain(SClassRecord* record, SClassRecord** chain) const;

    int m_nIndex = 0;
    SClassRecord* m_table[MAX_TABLE] = {};
    STypeEntry m_types[MAX_TABLE] = {};
    int m_nCachedType = 0;
    SClassRecord* m_pCachedRecord = nullptr;
};

extern constinit CClassRegistry g_Registry;

// The registry operations on the game's own registry.
int RegisterRuntimeClass(SClassRecord* record);
int RegisterType(SClassRecord* record, int type, const char* typeName, bool unique);
SClassRecord* GetClassByType(int type, bool force = false);
SClassRecord* GetClassAt(int slot);
