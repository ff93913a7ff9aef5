/*
 * Compiles, stores and runs the "call" command: one numeric argument becomes a 16-bit pattern
 * number, which Update hands to the owner's trace as a subroutine call and Save/Load write as a
 * single u16.
 */
#include "ai/MirelAIScript/CAICmdCall.h"

#include "ai/MirelAIScript/AIScriptNumber.h"
#include "ai/MirelAIScript/CAICoreTrace.h"
#include "ai/MirelAIScript/CAIReader.h"
#include "ai/MirelAIScript/CAIScriptHandle.h"
#include "ai/MirelAIScript/CAIWriter.h"

IMPLEMENT_AI_COMMAND(CAICmdCall)

bool CAICmdCall::Compile(const char* const* args, int count)
{
    if (count != 1)
        return false;
    // The value is cut to 16 bits, so an argument of 65537 stores as pattern 1.
    m_nPattern = static_cast<uint16_t>(AIScriptAtoi(args[0]));
    return true;
}

bool CAICmdCall::Update(CAIScriptHandle* owner) const
{
    if (CAICoreTrace* trace = owner ? owner->GetTrace() : nullptr)
        trace->CallPattern(m_nPattern);
    return true;
}

bool CAICmdCall::Save(CAIWriter& writer) const { return writer.WriteU16(m_nPattern); }
bool CAICmdCall::Load(CAIReader& reader) { return reader.ReadU16(m_nPattern); }
void CAICmdCall::FormatArguments(std::string& out) const { out += std::to_string(m_nPattern); }
