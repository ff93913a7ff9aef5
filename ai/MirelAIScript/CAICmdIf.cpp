/*
 * Builds, runs and stores the "if" command. Compile parses the condition text and one or two block
 * texts. Update evaluates the condition each time it runs and pushes the chosen block onto the
 * owner's trace. Save/Load write the condition, the then-block, a 0/1 else flag and then the
 * else-block.
 */
#include "ai/MirelAIScript/CAICmdIf.h"

#include "ai/MirelAIScript/AIScriptParser.h"
#include "ai/MirelAIScript/CAICoreTrace.h"
#include "ai/MirelAIScript/CAIReader.h"
#include "ai/MirelAIScript/CAIScriptHandle.h"
#include "ai/MirelAIScript/CAIWriter.h"

IMPLEMENT_AI_COMMAND(CAICmdIf)

bool CAICmdIf::Compile(const char* const* args, int count)
{
    if (count < 2 || count > 4)
        return false;
    CAICondition* condition = ParseCondition(args[0]);
    if (condition == nullptr)
        return false;
    m_Condition.Set(condition);
    m_pThen = std::make_unique<CAICommandBlock>();
    if (!m_pThen->Parse(args[1]))
        return false;
    if (count == 3) {
        m_pElse = std::make_unique<CAICommandBlock>();
        if (!m_pElse->Parse(args[2]))
            return false;
    }
    return true;
}

bool CAICmdIf::Update(CAIScriptHandle* owner) const
{
    CAICoreTrace* trace = owner ? owner->GetTrace() : nullptr;
    // An absent condition evaluates false; with no else-block the command just finishes and
    // execution goes on with the next command.
    if (m_Condition.Evaluate(owner)) {
        if (trace && m_pThen)
            trace->EnterBlock(m_pThen.get());
    } else if (trace && m_pElse) {
        trace->EnterBlock(m_pElse.get());
    }
    return true;
}

bool CAICmdIf::Save(CAIWriter& writer) const
{
    if (!m_pThen || !m_Condition.Save(writer) || !m_pThen->Save(writer))
        return false;
    if (!writer.WriteU8(m_pElse ? 1 : 0))
        return false;
    return !m_pElse || m_pElse->Save(writer);
}

bool CAICmdIf::Load(CAIReader& reader)
{
    // The else-block is dropped first, so a stored flag of 0 or a failure never leaves a block
    // from an earlier load.
    m_pElse.reset();
    m_pThen = std::make_unique<CAICommandBlock>();
    if (!m_Condition.Load(reader) || !m_pThen->Load(reader))
        return false;
    uint8_t hasElse;
    // Only 0 and 1 are accepted as the flag.
    if (!reader.ReadU8(hasElse) || hasElse > 1)
        return false;
    if (hasElse == 0)
        return true;
    m_pElse = std::make_unique<CAICommandBlock>();
    return m_pElse->Load(reader);
}

void CAICmdIf::FormatArguments(std::string& out) const
{
    if (const CAICondition* c = m_Condition.Get())
        c->Format(out);
    else
        out += "()";
    out += ',';
    if (m_pThen)
        m_pThen->FormatGroups(out);
    if (m_pElse) {
        out += ',';
        m_pElse->FormatGroups(out);
    }
}
