#pragma once
// Declaring and registering an AI-script command or condition class:
//     class CAICmdWait : public CAICommand {
//         DECLARE_AI_SCRIPT_TYPE(CAICmdWait)
//     public: ...
//     };
//     IMPLEMENT_AI_COMMAND(CAICmdWait, 4)     // in the .cpp
// The record is constant data; a static initialiser enters it into
// g_ScriptTypeTable before main.
#include <new>
#include <type_traits>

#include "ai/MirelAIScript/CAIScriptTypeTable.h"
#include "ai/MirelAIScript/SAITypeRecord.h"

#define DECLARE_AI_SCRIPT_TYPE(Cls)                      \
public:                                                  \
    static const SAITypeRecord s_TypeRecord;             \
    static CAIRuntimeObject* CreateObject();             \
    const SAITypeRecord* GetTypeRecord() const override; \
                                                         \
private:

#define IMPLEMENT_AI_SCRIPT_TYPE_(Cls, category, base, Base, typeId)                                    \
    static_assert(std::is_base_of_v<Base, Cls>, #Cls " must derive from " #Base);                       \
    constinit const SAITypeRecord Cls::s_TypeRecord{(category), (typeId), &(base), &Cls::CreateObject}; \
    CAIRuntimeObject* Cls::CreateObject() { return new (std::nothrow) Cls(); }                          \
    const SAITypeRecord* Cls::GetTypeRecord() const { return &s_TypeRecord; }                           \
    namespace {                                                                                         \
    [[maybe_unused]] const uint16_t s_n##Cls##Registered =                                              \
        RegisterScriptType((category), (typeId), &Cls::s_TypeRecord);                                   \
    }

#define IMPLEMENT_AI_COMMAND(Cls, typeId) \
    IMPLEMENT_AI_SCRIPT_TYPE_(Cls, AI_CATEGORY_COMMAND, g_AICommandBaseRecord, CAICommand, typeId)
#define IMPLEMENT_AI_CONDITION(Cls, typeId) \
    IMPLEMENT_AI_SCRIPT_TYPE_(Cls, AI_CATEGORY_CONDITION, g_AIConditionBaseRecord, CAICondition, typeId)
