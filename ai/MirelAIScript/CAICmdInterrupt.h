/*
 * Declares the "interrupt" command, which pairs a condition with a block. Compiling takes the
 * condition text and the block text, and the stored form is the condition reference followed by
 * the block.
 */
#pragma once
// "interrupt": registers a (condition, block) pair with the executor.
#include <memory>

#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICommand.h"
#include "ai/MirelAIScript/CAICommandBlock.h"
#include "ai/MirelAIScript/CAIConditionRef.h"

class CAICmdInterrupt : public CAICommand {
    DECLARE_AI_SCRIPT_TYPE(CAICmdInterrupt)
public:
    // Exactly 2 arguments: condition, block.
    bool Compile(const char* const* args, int count) override;
    bool Update(CAIScriptHandle* owner) const override;
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    CAIConditionRef m_Condition;
    std::unique_ptr<CAICommandBlock> m_pBlock;
};
