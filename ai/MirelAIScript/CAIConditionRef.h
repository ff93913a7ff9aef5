#pragma once
// Holder of one optional owned condition.  An absent condition evaluates as
// false.
#include <memory>

#include "ai/MirelAIScript/CAICondition.h"

class CAIReader;
class CAIWriter;

class CAIConditionRef {
public:
    const CAICondition* Get() const { return m_pCondition.get(); }
    void Set(CAICondition* condition) { m_pCondition.reset(condition); }
    bool Evaluate(CAIScriptHandle* owner) const { return m_pCondition && m_pCondition->Evaluate(owner); }

    // Stored as 1 byte (1 present, 0 absent), then the condition when present.
    bool Save(CAIWriter& writer) const;
    bool Load(CAIReader& reader);

private:
    std::unique_ptr<CAICondition> m_pCondition;
};
