#include "core/SClassRecord.h"

#include "core/CClassRegistry.h"

namespace {

// Walks base links from rec looking for other.  The walk is bounded so that
// a damaged (circular) chain cannot hang a kinship test.
bool ChainContains(const SClassRecord* rec, const SClassRecord* other)
{
    if (other == nullptr)
        return false;
    for (int steps = 0; rec != nullptr && steps <= MAX_TABLE; ++steps, rec = rec->pBaseClass)
        if (rec == other)
            return true;
    return false;
}

}  // namespace

bool SClassRecord::IsKindOf(const SClassRecord* other) const { return ChainContains(this, other); }

bool SClassRecord::IsDerivedFrom(const SClassRecord* other) const { return ChainContains(pBaseClass, other); }

CObject* SClassRecord::CreateObject() const { return pfnCreateObject != nullptr ? pfnCreateObject() : nullptr; }
