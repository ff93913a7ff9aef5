#pragma once
#include "core/CObject.h"
#include "core/RuntimeClass.h"

// Common base of CGObj, entities, scenes and the game object; its objects
// come from the general heap.
class CObjChild : public CObject {
public:
    static SClassRecord classCObjChild;
    static CObject* CreateInstance();
    SClassRecord* GetClass() const override { return &classCObjChild; }
    ~CObjChild() override = default;
    virtual SClassRecord* GetBaseClass() const { return classCObjChild.pBaseClass; }
};
