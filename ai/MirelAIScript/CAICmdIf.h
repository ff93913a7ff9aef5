#pragma once
// "if": condition, then-block, optional else-block.
#include <memory>

#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICommand.h"
#include "ai/MirelAIScript/CAICommandBlock.h"
#include "ai/MirelAIScript/CAIConditionRef.h"

class CAICmdIf : public CAICommand {
    DECLARE_AI_SCRIPT_TYPE(CAICmdIf)
public:
    // 2 to 4 arguments; an else-block only with exactly 3.
    bool Compile(const char* const* args, int count) override;
    // True: enter the then-block; false: the else-block when there is one.
    bool Update(CAIScriptHandle* owner) const override;
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    CAIConditionRef m_Condition;
    std::unique_ptr<CAICommandBlock> m_pThen;
    std::unique_ptr<CAICommandBlock> m_pElse;
};
