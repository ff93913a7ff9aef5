#pragma once
#include <cstdint>

class CObject;
using PfnCreateObject = CObject* (*)();

// The static record of one class.  Name, base name, size and base record are
// constant data; index, type number, type name and factory are filled at run
// time by the registry.
struct SClassRecord {
    char szClassName[24];
    const char* pszTypeName;  // type name of the type number last looked up
    char szBaseClassName[24];
    uint32_t nObjectSize;
    SClassRecord* pBaseClass;  // null only for CObject
    int32_t nIndex;            // slot in RTTable, -1 until registered
    int32_t nTypeId;           // bound type number, later the last looked up
    PfnCreateObject pfnCreateObject;

    // True when this record or one of its ancestors is other.
    bool IsKindOf(const SClassRecord* other) const;
    // The same test started at the base: a record is not derived from itself.
    bool IsDerivedFrom(const SClassRecord* other) const;
    // Runs the class factory; null when the class has none or allocation failed.
    CObject* CreateObject() const;
};
