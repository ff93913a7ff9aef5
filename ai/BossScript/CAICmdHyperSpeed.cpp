/*
 * Parses, runs, saves and prints "hyperspeed". The real factor from AIScriptAtof is handed to
 * SetSpeedFactor each time Update runs, and Update finishes at once.
 */
#include "ai/BossScript/CAICmdHyperSpeed.h"

#include "ai/BossScript/AIScriptUnitOf.h"
#include "ai/BossScript/BossScriptTypes.h"
#include "ai/MirelAIScript/AIScriptNumber.h"
#include "ai/MirelAIScript/CAIReader.h"
#include "ai/MirelAIScript/CAIWriter.h"

IMPLEMENT_AI_COMMAND(CAICmdHyperSpeed)

bool CAICmdHyperSpeed::Compile(const char* const* args, int count)
{
    if (count != 1)
        return false;
    m_fFactor = AIScriptAtof(args[0]);
    return true;
}

bool CAICmdHyperSpeed::Update(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->SetSpeedFactor(m_fFactor);
    return true;
}

// Saved as a 32-bit float to match the field's type, and printed back with AIScriptFormatFloat.
bool CAICmdHyperSpeed::Save(CAIWriter& writer) const { return writer.WriteF32(m_fFactor); }
bool CAICmdHyperSpeed::Load(CAIReader& reader) { return reader.ReadF32(m_fFactor); }
void CAICmdHyperSpeed::FormatArguments(std::string& out) const { out += AIScriptFormatFloat(m_fFactor); }
