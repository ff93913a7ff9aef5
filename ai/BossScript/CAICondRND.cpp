/*
 * Passes with a chance of about m_nPercent in a hundred by reducing StdRand modulo 100, so 0 or
 * less never passes and 100 or more always passes. The owner is not consulted, so this condition
 * does not depend on a unit.
 */
#include "ai/BossScript/CAICondRND.h"

#include "ai/BossScript/BossScriptTypes.h"
#include "ai/MirelAIScript/AIScriptNumber.h"
#include "ai/MirelAIScript/CAIReader.h"
#include "ai/MirelAIScript/CAIWriter.h"
#include "ai/StdRandom.h"

IMPLEMENT_AI_CONDITION(CAICondRND)

bool CAICondRND::Compile(const char* const* args, int count)
{
    if (count != 1)
        return false;
    m_nPercent = AIScriptAtoi(args[0]);
    return true;
}

bool CAICondRND::Evaluate(CAIScriptHandle*) const { return StdRand() % 100 < m_nPercent; }

bool CAICondRND::Save(CAIWriter& writer) const { return writer.WriteI32(m_nPercent); }
bool CAICondRND::Load(CAIReader& reader) { return reader.ReadI32(m_nPercent); }
void CAICondRND::FormatArguments(std::string& out) const { out += std::to_string(m_nPercent); }
