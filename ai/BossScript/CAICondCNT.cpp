/*
 * Tests whether a unit counter equals a fixed value. Save and Load write and read the counter
 * number first and the value second, and Load, like Compile, fails on a number that ValidCounter
 * refuses.
 */
#include "ai/BossScript/CAICondCNT.h"

#include "ai/BossScript/AIScriptUnitOf.h"
#include "ai/BossScript/BossScriptTypes.h"
#include "ai/MirelAIScript/AIScriptNumber.h"
#include "ai/MirelAIScript/CAIReader.h"
#include "ai/MirelAIScript/CAIWriter.h"

IMPLEMENT_AI_CONDITION(CAICondCNT)

bool CAICondCNT::Compile(const char* const* args, int count)
{
    if (count != 2)
        return false;
    m_nCounter = AIScriptAtoi(args[0]);
    m_nValue = AIScriptAtoi(args[1]);
    return IAIScriptUnit::ValidCounter(m_nCounter);
}

bool CAICondCNT::Evaluate(CAIScriptHandle* owner) const
{
    IAIScriptUnit* unit = AIScriptUnitOf(owner);
    // The short-circuit order keeps Counter from being called without a unit or with a refused
    // counter number.
    return unit != nullptr && IAIScriptUnit::ValidCounter(m_nCounter) && unit->Counter(m_nCounter) == m_nValue;
}

bool CAICondCNT::Save(CAIWriter& writer) const { return writer.WriteI32(m_nCounter) && writer.WriteI32(m_nValue); }

bool CAICondCNT::Load(CAIReader& reader)
{
    return reader.ReadI32(m_nCounter) && reader.ReadI32(m_nValue) && IAIScriptUnit::ValidCounter(m_nCounter);
}

void CAICondCNT::FormatArguments(std::string& out) const
{
    out += std::to_string(m_nCounter) + "," + std::to_string(m_nValue);
}
