/*
 * Compiles the "shadow" command's real-valued argument into a 32-bit trail length and applies it
 * to the unit in one step, while Save, Load and FormatArguments keep that single integer.
 */
#include "ai/BossScript/CAICmdShadow.h"

#include <cmath>

#include "ai/BossScript/AIScriptUnitOf.h"
#include "ai/BossScript/BossScriptTypes.h"
#include "ai/MirelAIScript/AIScriptNumber.h"
#include "ai/MirelAIScript/CAIReader.h"
#include "ai/MirelAIScript/CAIWriter.h"

IMPLEMENT_AI_COMMAND(CAICmdShadow)

bool CAICmdShadow::Compile(const char* const* args, int count)
{
    if (count != 1)
        return false;
    double length = AIScriptAtof(args[0]);
    if (std::isnan(length))
        m_nLength = 0;
    else if (length >= 2147483647.0)
        m_nLength = INT32_MAX;
    else if (length <= -2147483648.0)
        m_nLength = INT32_MIN;
    else
        m_nLength = static_cast<int32_t>(length);
    return true;
}

bool CAICmdShadow::Update(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->SetTrailLength(m_nLength);
    return true;
}

bool CAICmdShadow::Save(CAIWriter& writer) const { return writer.WriteI32(m_nLength); }
bool CAICmdShadow::Load(CAIReader& reader) { return reader.ReadI32(m_nLength); }
void CAICmdShadow::FormatArguments(std::string& out) const { out += std::to_string(m_nLength); }
