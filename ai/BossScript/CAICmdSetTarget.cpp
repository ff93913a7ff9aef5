/*
 * Handles "settarget". Compile turns both words into indexes in kTargetKinds and kPolicies, Update
 * hands those indexes to the unit's ChooseTarget, and Save, Load and FormatArguments carry the
 * same two fields in the same order.
 */
#include "ai/BossScript/CAICmdSetTarget.h"

#include "ai/BossScript/AIScriptUnitOf.h"
#include "ai/BossScript/AIScriptWords.h"
#include "ai/BossScript/BossScriptTypes.h"
#include "ai/MirelAIScript/CAIReader.h"
#include "ai/MirelAIScript/CAIWriter.h"

IMPLEMENT_AI_COMMAND(CAICmdSetTarget)

namespace {
const char* const kTargetKinds[] = {"u"};
const char* const kPolicies[] = {"w", "s", "r", "n", "f", "1", "2"};
}  // namespace

bool CAICmdSetTarget::Compile(const char* const* args, int count)
{
    if (count != 2)
        return false;
    m_nKind = FindAIScriptWord(kTargetKinds, args[0]);
    m_nPolicy = FindAIScriptWord(kPolicies, args[1]);
    // Both words are looked up before the check, so an unknown word in either place fails
    // compilation; e.g. "u,n" gives kind 0 and policy 3.
    return m_nKind >= 0 && m_nPolicy >= 0;
}

bool CAICmdSetTarget::Update(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->ChooseTarget(m_nKind, m_nPolicy);
    return true;
}

bool CAICmdSetTarget::Save(CAIWriter& writer) const { return writer.WriteI32(m_nKind) && writer.WriteI32(m_nPolicy); }
bool CAICmdSetTarget::Load(CAIReader& reader) { return reader.ReadI32(m_nKind) && reader.ReadI32(m_nPolicy); }

void CAICmdSetTarget::FormatArguments(std::string& out) const
{
    out += AIScriptWordAt(kTargetKinds, m_nKind) + "," + AIScriptWordAt(kPolicies, m_nPolicy);
}
