#pragma once
// Base of every AI-script command.  Commands belong to a compiled code that
// every unit of a class shares, so they keep no per-unit state: what they
// need is kept by the unit that owns the running script.
#include <cstdint>
#include <string>

#include "ai/MirelAIScript/CAIRuntimeObject.h"
#include "ai/MirelAIScript/CAIScriptObject.h"

class CAIScriptHandle;

class CAICommand : public CAIRuntimeObject, public CAIScriptObject {
public:
    const SAITypeRecord* GetTypeRecord() const override { return &g_AICommandBaseRecord; }
    // Runs when the command becomes the current one.
    virtual void Begin(CAIScriptHandle* owner) const;
    // Runs right after Begin and then once per logic step; true = finished.
    virtual bool Update(CAIScriptHandle* owner) const;
    // Runs when the executor leaves the command.
    virtual void End(CAIScriptHandle* owner) const;
    // Appends the command in source form, the inside of its group
    // ("keyword:arguments"; a nested block writes its groups).
    virtual void Format(std::string& out) const;

    // A new command of the registered type (category 0, id), or null.
    static CAICommand* Create(uint16_t id);
    // A command as stored: category (0), type id, own data.  Null on any
    // failure (the partly read object is discarded).
    static CAICommand* LoadCommand(CAIReader& reader);
    static bool SaveCommand(const CAICommand& command, CAIWriter& writer);
};
