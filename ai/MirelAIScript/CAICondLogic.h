#pragma once
// "&" or "|" between two operands.  And evaluates the right operand only
// when the left holds, or only when the left fails.
#include <cstdint>
#include <memory>

#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICondition.h"

class CAICondLogic : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CAICondLogic)
public:
    static constexpr int32_t kAnd = 0;
    static constexpr int32_t kOr = 1;

    CAICondLogic() = default;
    CAICondLogic(CAICondition* left, CAICondition* right, int32_t logic)
        : m_pCondition1(left), m_pCondition2(right), m_nLogic(logic)
    {
    }

    // Built by the condition parser, never from keyword text: "0" and fails.
    bool Compile(const char* const* args, int count) override;
    bool Evaluate(CAIScriptHandle* owner) const override;
    // Own data: left operand as stored, 32-bit operator, right operand.  A
    // stored operator other than 0 or 1 is refused.
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void Format(std::string& out) const override;

    std::unique_ptr<CAICondition> m_pCondition1;
    std::unique_ptr<CAICondition> m_pCondition2;
    int32_t m_nLogic = -1;
};
