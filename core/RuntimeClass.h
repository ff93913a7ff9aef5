#pragma once
// Per-class declarations of the class registry.
//
//   class CGWorld : public CGObj {
//       DECLARE_RTCLASS(CGWorld)
//       ...
//   };
//   IMPLEMENT_RTCLASS(CGWorld, CGObj)                        // in CGWorld.cpp
//   IMPLEMENT_RTCLASS_TYPE(CSpawn, CGObj, 497, "ETT_Spawn")  // with a type number and name
//   IMPLEMENT_RTCLASS_ABSTRACT(CIUnit, CIEntity)             // no factory
// (The entity classes name their number only, IMPLEMENT_ENTITY_CLASS of
// entities/EntityTypes.h, which takes the name from the entity type table.)
//
// The record is constant-initialised; a static initialiser in the class's own
// source enters it into g_Registry before main.  The game's libraries are
// linked whole, so no such initialiser is dropped by the linker.
#include "core/CClassRegistry.h"
#include "core/SClassRecord.h"

// Runs one class's registration: slot, type number and factory.
struct CClassInit {
    CClassInit(SClassRecord* record, int type, const char* typeName, PfnCreateObject factory)
    {
        record->nIndex = RegisterRuntimeClass(record);
        record->nTypeId = RegisterType(record, type, typeName != nullptr ? typeName : "NULL", true);
        record->pfnCreateObject = factory;
    }
};

#define DECLARE_RTCLASS(Cls)                                                      \
public:                                                                           \
    static SClassRecord class##Cls;                                               \
    static CObject* CreateInstance();                                             \
    SClassRecord* GetClass() const override { return &class##Cls; }               \
    SClassRecord* GetBaseClass() const override { return class##Cls.pBaseClass; } \
                                                                                  \
private:

#define TAVU_RTCLASS_RECORD(Cls, Base)         \
    constinit SClassRecord Cls::class##Cls = { \
        #Cls, nullptr, #Base, static_cast<uint32_t>(sizeof(Cls)), &Base::class##Base, -1, 0, nullptr};

#define IMPLEMENT_RTCLASS_TYPE(Cls, Base, type, typeName) \
    TAVU_RTCLASS_RECORD(Cls, Base)                        \
    CObject* Cls::CreateInstance() { return new Cls; }    \
    static CClassInit s_classInit##Cls(&Cls::class##Cls, (type), (typeName), &Cls::CreateInstance);

#define IMPLEMENT_RTCLASS(Cls, Base) IMPLEMENT_RTCLASS_TYPE(Cls, Base, 0, nullptr)

#define IMPLEMENT_RTCLASS_ABSTRACT(Cls, Base)          \
    TAVU_RTCLASS_RECORD(Cls, Base)                     \
    CObject* Cls::CreateInstance() { return nullptr; } \
    static CClassInit s_classInit##Cls(&Cls::class##Cls, 0, nullptr, nullptr);
