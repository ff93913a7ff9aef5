#pragma once
#include "core/SClassRecord.h"

// The root of every class with a class record.
class CObject {
public:
    static SClassRecord classCObject;

    virtual SClassRecord* GetClass() const { return nullptr; }
    virtual ~CObject() = default;

    bool IsKindOf(const SClassRecord* record) const;
    bool IsDerivedFrom(const SClassRecord* record) const;
};
