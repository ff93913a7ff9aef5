/*
 * Defines the root class record, the kind tests every object inherits, and a static initialiser
 * that enters that record into the global registry.
 */
#include "core/CObject.h"

#include "core/CClassRegistry.h"

constinit SClassRecord CObject::classCObject = {"CObject", nullptr, "", static_cast<uint32_t>(sizeof(CObject)),
                                                nullptr,   -1,      0,  nullptr};

bool CObject::IsKindOf(const SClassRecord* record) const
{
    // CObject's own GetClass returns null, so a bare CObject is of no kind and derived from
    // nothing.
    const SClassRecord* own = GetClass();
    return own != nullptr && own->IsKindOf(record);
}

bool CObject::IsDerivedFrom(const SClassRecord* record) const
{
    const SClassRecord* own = GetClass();
    return own != nullptr && own->IsDerivedFrom(record);
}

namespace {

// The registry's own initialiser enters CObject's record.
struct InitObjectClass {
    InitObjectClass()
    {
        CObject::classCObject.nIndex = RegisterRuntimeClass(&CObject::classCObject);
        CObject::classCObject.nTypeId = RegisterType(&CObject::classCObject, 0, "NULL", true);
    }
} s_initObjectClass;

}  // namespace
