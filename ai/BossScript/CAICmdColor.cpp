/*
 * Parses, runs, saves and prints the "color" command. A mode word looked up in kColorModes and a
 * speed are both passed to SetDrawMode, and the command finishes in the same step.
 */
#include "ai/BossScript/CAICmdColor.h"

#include "ai/BossScript/AIScriptUnitOf.h"
#include "ai/BossScript/AIScriptWords.h"
#include "ai/BossScript/BossScriptTypes.h"
#include "ai/MirelAIScript/AIScriptNumber.h"
#include "ai/MirelAIScript/CAIReader.h"
#include "ai/MirelAIScript/CAIWriter.h"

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
    // An unknown mode word gives a negative index and fails the compile, even though the speed is
    // already stored.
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
    // Prints the mode word and then the speed, as in "aurora,4".
    out += AIScriptWordAt(kColorModes, m_nMode) + "," + std::to_string(m_nSpeed);
}
