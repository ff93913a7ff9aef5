/*
 * Runs the shared [a, b] test. Evaluate asks the derived Measure for a value and compares it as a
 * double against both ends, inclusive, while Compile, Save, Load and FormatArguments all handle a
 * before b.
 */
#include "ai/BossScript/CAICondRange.h"

#include "ai/BossScript/AIScriptUnitOf.h"
#include "ai/MirelAIScript/AIScriptNumber.h"
#include "ai/MirelAIScript/CAIReader.h"
#include "ai/MirelAIScript/CAIWriter.h"

bool CAICondRange::Compile(const char* const* args, int count)
{
    if (count != 2)
        return false;
    m_nA = AIScriptAtoi(args[0]);
    m_nB = AIScriptAtoi(args[1]);
    return true;
}

bool CAICondRange::Evaluate(CAIScriptHandle* owner) const
{
    const IAIScriptUnit* unit = AIScriptUnitOf(owner);
    double value;
    if (unit == nullptr || !Measure(*unit, value))
        return false;
    // With a above b nothing passes.
    return value >= m_nA && value <= m_nB;
}

bool CAICondRange::Save(CAIWriter& writer) const { return writer.WriteI32(m_nA) && writer.WriteI32(m_nB); }
bool CAICondRange::Load(CAIReader& reader) { return reader.ReadI32(m_nA) && reader.ReadI32(m_nB); }

void CAICondRange::FormatArguments(std::string& out) const { out += std::to_string(m_nA) + "," + std::to_string(m_nB); }
