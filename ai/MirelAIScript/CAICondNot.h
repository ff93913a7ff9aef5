#pragma once
// A leading "!": the negation of its operand.
#include <memory>

#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICondition.h"

class CAICondNot : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CAICondNot)
public:
    CAICondNot() = default;
    explicit CAICondNot(CAICondition* operand) : m_pCondition(operand) {}

    // Built by the condition parser, never from keyword text: "0" and fails.
    bool Compile(const char* const* args, int count) override;
    bool Evaluate(CAIScriptHandle* owner) const override;
    // Own data: the operand as stored (category, type id, own data).
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void Format(std::string& out) const override;

    std::unique_ptr<CAICondition> m_pCondition;
};
