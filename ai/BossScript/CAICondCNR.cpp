/*
 * Tests whether one of the unit's counters lies in [a, b], both ends included. Compile and Load
 * both reject counter numbers that ValidCounter refuses, so a saved script with a bad number fails
 * to load. Evaluate checks the number again and answers false when there is no unit.
 */
#include "ai/BossScript/CAICondCNR.h"

#include "ai/BossScript/AIScriptUnitOf.h"
#include "ai/BossScript/BossScriptTypes.h"
#include "ai/MirelAIScript/AIScriptNumber.h"
#include "ai/MirelAIScript/CAIReader.h"
#include "ai/MirelAIScript/CAIWriter.h"

IMPLEMENT_AI_CONDITION(CAICondCNR)

bool CAICondCNR::Compile(const char* const* args, int count)
{
    if (count != 3)
        return false;
    m_nCounter = AIScriptAtoi(args[0]);
    m_nA = AIScriptAtoi(args[1]);
    m_nB = AIScriptAtoi(args[2]);
    return IAIScriptUnit::ValidCounter(m_nCounter);
}

bool CAICondCNR::Evaluate(CAIScriptHandle* owner) const
{
    IAIScriptUnit* unit = AIScriptUnitOf(owner);
    if (unit == nullptr || !IAIScriptUnit::ValidCounter(m_nCounter))
        return false;
    int value = unit->Counter(m_nCounter);
    // If a is greater than b, no value passes. Example: "3,5,9" is true while counter 3 holds any
    // value from 5 through 9.
    return value >= m_nA && value <= m_nB;
}

bool CAICondCNR::Save(CAIWriter& writer) const
{
    return writer.WriteI32(m_nCounter) && writer.WriteI32(m_nA) && writer.WriteI32(m_nB);
}

bool CAICondCNR::Load(CAIReader& reader)
{
    return reader.ReadI32(m_nCounter) && reader.ReadI32(m_nA) && reader.ReadI32(m_nB) &&
           IAIScriptUnit::ValidCounter(m_nCounter);
}

void CAICondCNR::FormatArguments(std::string& out) const
{
    out += std::to_string(m_nCounter) + "," + std::to_string(m_nA) + "," + std::to_string(m_nB);
}
