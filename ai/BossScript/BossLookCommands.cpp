// The game's commands of looks (BossCommands.h).
#include <cmath>

#include "ai/BossScript/BossCommands.h"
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

IMPLEMENT_AI_COMMAND(CAICmdColor)

namespace {
const char* const kColorModes[] = {"normal", "aurora"};
}

bool CAICmdColor::Compile(const char* const* args, int count)
{
    if (count != 2)
        return false;
    m_nMode = FindAIScriptWord(kColorModes, args[0]);
    m_nSpeed = AIScriptAtoi(args[1]);
    return m_nMode >= 0;
}

bool CAICmdColor::Update(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->SetDrawMode(m_nMode, m_nSpeed);
    return true;
}

bool CAICmdColor::Save(CAIWriter& writer) const { return writer.WriteI32(m_nMode) && writer.WriteI32(m_nSpeed); }
bool CAICmdColor::Load(CAIReader& reader) { return reader.ReadI32(m_nMode) && reader.ReadI32(m_nSpeed); }

void CAICmdColor::FormatArguments(std::string& out) const
{
    out += AIScriptWordAt(kColorModes, m_nMode) + "," + std::to_string(m_nSpeed);
}
