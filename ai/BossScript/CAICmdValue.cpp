/*
 * Supplies the shared compile, save, load and text steps for commands carrying one integer, which
 * derived commands such as wait and superdefense read when they run.
 */
#include "ai/BossScript/CAICmdValue.h"

#include "ai/MirelAIScript/AIScriptNumber.h"
#include "ai/MirelAIScript/CAIReader.h"
#include "ai/MirelAIScript/CAIWriter.h"

bool CAICmdValue::Compile(const char* const* args, int count)
{
    if (count != 1)
        return false;
    m_nValue = AIScriptAtoi(args[0]);
    return true;
}

bool CAICmdValue::Save(CAIWriter& writer) const { return writer.WriteI32(m_nValue); }
bool CAICmdValue::Load(CAIReader& reader) { return reader.ReadI32(m_nValue); }
void CAICmdValue::FormatArguments(std::string& out) const { out += std::to_string(m_nValue); }
