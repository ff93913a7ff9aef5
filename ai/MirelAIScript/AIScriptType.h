#pragma once
// Declaring and registering an AI-script command or condition class:
//     class CAICmdWait : public CAICommand {
//         DECLARE_AI_SCRIPT_TYPE(CAICmdWait)
//     public: ...
//     };
//     IMPLEMENT_AI_COMMAND(CAICmdWait)     // in the .cpp
// A class of a set's table (AIScriptTypeIds.h) registers under the id its
// row gives it; a class of no table (a test's own) names its id:
//     IMPLEMENT_AI_COMMAND(CTestCommand, 900)
// The record is constant data; a static initialiser enters it into
// g_ScriptTypeTable before main.
#include <new>
#include <type_traits>

#include "ai/MirelAIScript/AIScriptTypeIds.h"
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

// IMPLEMENT_AI_COMMAND(Cls) or (Cls, id), IMPLEMENT_AI_CONDITION likewise:
// by its set's row, or, for a class in no table, by the id named.
#define AI_PICK_IMPLEMENT_(_1, _2, Which, ...) Which

#define IMPLEMENT_AI_COMMAND_ROW_(Cls)                                                                   \
    static_assert(kAIScriptTypeId<Cls> >= 0, #Cls " has no row in its set's table (AIScriptTypeIds.h)"); \
    IMPLEMENT_AI_SCRIPT_TYPE_(Cls, AI_CATEGORY_COMMAND, g_AICommandBaseRecord, CAICommand, kAIScriptTypeId<Cls>)
#define IMPLEMENT_AI_COMMAND_ID_(Cls, typeId)                                                       \
    static_assert(kAIScriptTypeId<Cls> < 0, #Cls " takes its id from its set's table: name no id"); \
    IMPLEMENT_AI_SCRIPT_TYPE_(Cls, AI_CATEGORY_COMMAND, g_AICommandBaseRecord, CAICommand, typeId)
#define IMPLEMENT_AI_CONDITION_ROW_(Cls)                                                                 \
    static_assert(kAIScriptTypeId<Cls> >= 0, #Cls " has no row in its set's table (AIScriptTypeIds.h)"); \
    IMPLEMENT_AI_SCRIPT_TYPE_(Cls, AI_CATEGORY_CONDITION, g_AIConditionBaseRecord, CAICondition, kAIScriptTypeId<Cls>)
#define IMPLEMENT_AI_CONDITION_ID_(Cls, typeId)                                                     \
    static_assert(kAIScriptTypeId<Cls> < 0, #Cls " takes its id from its set's table: name no id"); \
    IMPLEMENT_AI_SCRIPT_TYPE_(Cls, AI_CATEGORY_CONDITION, g_AIConditionBaseRecord, CAICondition, typeId)

#define IMPLEMENT_AI_COMMAND(...) \
    AI_PICK_IMPLEMENT_(__VA_ARGS__, IMPLEMENT_AI_COMMAND_ID_, IMPLEMENT_AI_COMMAND_ROW_, )(__VA_ARGS__)
#define IMPLEMENT_AI_CONDITION(...) \
    AI_PICK_IMPLEMENT_(__VA_ARGS__, IMPLEMENT_AI_CONDITION_ID_, IMPLEMENT_AI_CONDITION_ROW_, )(__VA_ARGS__)
