// The game's commands of looks (BossCommands.h).
#include "ai/BossScript/BossCommands.h"
#include "ai/MirelAIScript/AIScriptNumber.h"
#include "ai/MirelAIScript/CAIReader.h"
#include "ai/MirelAIScript/CAIWriter.h"

IMPLEMENT_AI_COMMAND(CAICmdShadow)

bool CAICmdShadow::Compile(const char* const* args, int count)
{
    if (count != 1)
        return false;
    // The single argument is turned into the integer trail length by AIScriptRealToInt; any other
    // argument count fails the compile.
    m_nLength = AIScriptRealToInt(args[0]);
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
// A word's index in this table is the stored and saved mode, so "normal" is 0 and "aurora" is 1;
// reordering the words changes what saved modes mean.
const char* const kColorModes[] = {"normal", "aurora"};
}

bool CAICmdColor::Compile(const char* const* args, int count)
{
    if (count != 2)
        return false;
    m_nMode = FindAIScriptWord(kColorModes, args[0]);
    m_nSpeed = AIScriptAtoi(args[1]);
    // The speed is stored even when the mode word is unknown, but a negative index from
    // FindAIScriptWord fails the compile.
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
    // Writes the mode word back and then the speed, so mode 1 with speed 4 prints as "aurora,4".
    out += AIScriptWordAt(kColorModes, m_nMode) + "," + std::to_string(m_nSpeed);
}
