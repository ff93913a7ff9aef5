/*
 * Parses, runs, saves and prints "faceto". One word from kFaceModes becomes its index, which
 * Update stores as the unit's goal mode and applies at once through FaceByGoalMode.
 */
#include "ai/BossScript/CAICmdFaceTo.h"

#include "ai/BossScript/AIScriptUnitOf.h"
#include "ai/BossScript/AIScriptWords.h"
#include "ai/BossScript/BossScriptTypes.h"
#include "ai/MirelAIScript/CAIReader.h"
#include "ai/MirelAIScript/CAIWriter.h"

IMPLEMENT_AI_COMMAND(CAICmdFaceTo)

namespace {
const char* const kFaceModes[] = {"t", "d", "l", "r", "!", "n"};
}

bool CAICmdFaceTo::Compile(const char* const* args, int count)
{
    if (count != 1)
        return false;
    m_nMode = FindAIScriptWord(kFaceModes, args[0]);
    // A word outside the table, or any argument count other than one, fails the compile.
    return m_nMode >= 0;
}

bool CAICmdFaceTo::Update(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner)) {
        unit->SetGoalMode(m_nMode);
        unit->FaceByGoalMode();
    }
    return true;
}

bool CAICmdFaceTo::Save(CAIWriter& writer) const { return writer.WriteI32(m_nMode); }
bool CAICmdFaceTo::Load(CAIReader& reader) { return reader.ReadI32(m_nMode); }
void CAICmdFaceTo::FormatArguments(std::string& out) const { out += AIScriptWordAt(kFaceModes, m_nMode); }
