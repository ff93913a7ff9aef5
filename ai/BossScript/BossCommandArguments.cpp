// The argument forms several of the game's commands share: one integer,
// one flag, a counter and a value.
#include "ai/BossScript/BossCommands.h"
#include "ai/MirelAIScript/AIScriptNumber.h"
#include "ai/MirelAIScript/CAIReader.h"
#include "ai/MirelAIScript/CAIWriter.h"

bool CAICmdValue::Compile(const char* const* args, int count)
{
    // Exactly one argument; any other count refuses the command.
    if (count != 1)
        return false;
    m_nValue = AIScriptAtoi(args[0]);
    return true;
}

bool CAICmdValue::Save(CAIWriter& writer) const { return writer.WriteI32(m_nValue); }
bool CAICmdValue::Load(CAIReader& reader) { return reader.ReadI32(m_nValue); }
void CAICmdValue::FormatArguments(std::string& out) const { out += std::to_string(m_nValue); }

bool CAICmdFlag::Compile(const char* const* args, int count)
{
    if (count != 1)
        return false;
    // Any non-zero number is stored as 1, so "5" and "-2" both give 1 and only 0 gives 0.
    m_bFlag = AIScriptAtoi(args[0]) != 0 ? 1 : 0;
    return true;
}

// One byte on disk; Load takes the byte as written, with no reduction to 0 or 1.
bool CAICmdFlag::Save(CAIWriter& writer) const { return writer.WriteU8(m_bFlag); }
bool CAICmdFlag::Load(CAIReader& reader) { return reader.ReadU8(m_bFlag); }
void CAICmdFlag::FormatArguments(std::string& out) const { out += std::to_string(m_bFlag); }

bool CAICmdCounterValue::Compile(const char* const* args, int count)
{
    if (count != 2)
        return false;
    m_nCounter = AIScriptAtoi(args[0]);
    m_nValue = AIScriptAtoi(args[1]);
    // Both fields are filled before the check, so a refused command still holds the parsed
    // numbers; only the counter number is validated.
    return IAIScriptUnit::ValidCounter(m_nCounter);
}

bool CAICmdCounterValue::Save(CAIWriter& writer) const
{
    return writer.WriteI32(m_nCounter) && writer.WriteI32(m_nValue);
}

bool CAICmdCounterValue::Load(CAIReader& reader)
{
    // Load applies the same counter check as Compile, after both values are read.
    return reader.ReadI32(m_nCounter) && reader.ReadI32(m_nValue) && IAIScriptUnit::ValidCounter(m_nCounter);
}

void CAICmdCounterValue::FormatArguments(std::string& out) const
{
    out += std::to_string(m_nCounter) + "," + std::to_string(m_nValue);
}
