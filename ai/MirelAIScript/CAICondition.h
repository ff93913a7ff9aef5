#pragma once
// Base of every AI-script condition.  Like commands, conditions are shared
// by every unit running the code and are evaluated fresh each time.
#include <cstdint>
#include <string>

#include "ai/MirelAIScript/CAIRuntimeObject.h"
#include "ai/MirelAIScript/CAIScriptObject.h"

class CAIScriptHandle;

class CAICondition : public CAIRuntimeObject, public CAIScriptObject {
public:
    const SAITypeRecord* GetTypeRecord() const override { return &g_AIConditionBaseRecord; }
    virtual bool Evaluate(CAIScriptHandle* owner) const = 0;
    // Appends the condition in source form: "(xyz:arguments)"; not and
    // logic write their operands.
    virtual void Format(std::string& out) const;

    // A new condition of the registered type (category 1, id), or null.
    static CAICondition* Create(uint16_t id);
    // A condition as stored: category (1), type id, own data; one nesting
    // level.  Null on any failure.
    static CAICondition* LoadCondition(CAIReader& reader);
    static bool SaveCondition(const CAICondition& condition, CAIWriter& writer);
};
