/*
 * Shared parsing and storage for the on/off commands. The argument is reduced to 0 or 1, so "5"
 * and "-1" both store 1, which is written as one byte.
 */
#include "ai/BossScript/CAICmdFlag.h"

#include "ai/MirelAIScript/AIScriptNumber.h"
#include "ai/MirelAIScript/CAIReader.h"
#include "ai/MirelAIScript/CAIWriter.h"

bool CAICmdFlag::Compile(const char* const* args, int count)
{
    if (count != 1)
        return false;
    m_bFlag = AIScriptAtoi(args[0]) != 0 ? 1 : 0;
    return true;
}

bool CAICmdFlag::Save(CAIWriter& writer) const { return writer.WriteU8(m_bFlag); }
bool CAICmdFlag::Load(CAIReader& reader) { return reader.ReadU8(m_bFlag); }
void CAICmdFlag::FormatArguments(std::string& out) const { out += std::to_string(m_bFlag); }
