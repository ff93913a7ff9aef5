/*
 * Shared parsing, saving and printing for the counter commands: the counter index comes first and
 * the value second, in that order in both Save and Load.
 */
#include "ai/BossScript/CAICmdCounterValue.h"

#include "ai/BossScript/IAIScriptUnit.h"
#include "ai/MirelAIScript/AIScriptNumber.h"
#include "ai/MirelAIScript/CAIReader.h"
#include "ai/MirelAIScript/CAIWriter.h"

bool CAICmdCounterValue::Compile(const char* const* args, int count)
{
    if (count != 2)
        return false;
    m_nCounter = AIScriptAtoi(args[0]);
    m_nValue = AIScriptAtoi(args[1]);
    // Both numbers are stored before the index is checked, so a failed compile still leaves them
    // set.
    return IAIScriptUnit::ValidCounter(m_nCounter);
}

bool CAICmdCounterValue::Save(CAIWriter& writer) const
{
    return writer.WriteI32(m_nCounter) && writer.WriteI32(m_nValue);
}

bool CAICmdCounterValue::Load(CAIReader& reader)
{
    return reader.ReadI32(m_nCounter) && reader.ReadI32(m_nValue) && IAIScriptUnit::ValidCounter(m_nCounter);
}

void CAICmdCounterValue::FormatArguments(std::string& out) const
{
    out += std::to_string(m_nCounter) + "," + std::to_string(m_nValue);
}
