/*
 * Builds, runs and stores the "interrupt" command. It owns a condition and a block, and each time
 * it runs it hands their addresses to the owner's trace. The trace watches the condition and
 * enters the block when it holds.
 */
#include "ai/MirelAIScript/CAICmdInterrupt.h"

#include "ai/MirelAIScript/AIScriptParser.h"
#include "ai/MirelAIScript/CAICoreTrace.h"
#include "ai/MirelAIScript/CAIScriptHandle.h"

IMPLEMENT_AI_COMMAND(CAICmdInterrupt)

bool CAICmdInterrupt::Compile(const char* const* args, int count)
{
    if (count != 2)
        return false;
    CAICondition* condition = ParseCondition(args[0]);
    if (condition == nullptr)
        return false;
    m_Condition.Set(condition);
    m_pBlock = std::make_unique<CAICommandBlock>();
    return m_pBlock->Parse(args[1]);
}

bool CAICmdInterrupt::Update(CAIScriptHandle* owner) const
{
    if (CAICoreTrace* trace = owner ? owner->GetTrace() : nullptr)
        if (m_pBlock)
            trace->AddInterrupt(&m_Condition, m_pBlock.get());
    return true;
}

bool CAICmdInterrupt::Save(CAIWriter& writer) const
{
    return m_pBlock && m_Condition.Save(writer) && m_pBlock->Save(writer);
}

bool CAICmdInterrupt::Load(CAIReader& reader)
{
    m_pBlock = std::make_unique<CAICommandBlock>();
    return m_Condition.Load(reader) && m_pBlock->Load(reader);
}

void CAICmdInterrupt::FormatArguments(std::string& out) const
{
    if (const CAICondition* c = m_Condition.Get())
        c->Format(out);
    else
        out += "()";
    out += ',';
    if (m_pBlock)
        m_pBlock->FormatGroups(out);
}
