/*
 * Handles "setdest". Compile maps the first word to its index in kDestKinds, and that index
 * decides whether two numbers or one follow. Update passes all five fields to SetGoal, Save and
 * Load move them in one fixed order, and FormatArguments rebuilds the words from the stored
 * fields.
 */
#include "ai/BossScript/CAICmdSetDest.h"

#include "ai/BossScript/AIScriptUnitOf.h"
#include "ai/BossScript/AIScriptWords.h"
#include "ai/BossScript/BossScriptTypes.h"
#include "ai/MirelAIScript/AIScriptNumber.h"
#include "ai/MirelAIScript/CAIReader.h"
#include "ai/MirelAIScript/CAIWriter.h"

IMPLEMENT_AI_COMMAND(CAICmdSetDest)

namespace {
const char* const kDestKinds[] = {"a", "m", "t", "tx", "ty", "td", "ax"};
constexpr int kFirstOneNumberKind = 3;  // "tx" and after take one number
}  // namespace

bool CAICmdSetDest::Compile(const char* const* args, int count)
{
    // Reset first, so a failed or one-number compile leaves zeros in the unused fields rather than
    // earlier values.
    m_nKind = m_nA = m_nB = m_nC = m_nD = 0;
    if (count < 1)
        return false;
    m_nKind = FindAIScriptWord(kDestKinds, args[0]);
    if (m_nKind < 0)
        return false;
    // Example: "a,10,20" has count 3 and stores 10 and 20, while "tx,5" has count 2 and stores
    // only 5.
    int expected = m_nKind < kFirstOneNumberKind ? 3 : 2;
    if (count != expected)
        return false;
    m_nA = AIScriptAtoi(args[1]);
    if (expected == 3)
        m_nB = AIScriptAtoi(args[2]);
    return true;
}

bool CAICmdSetDest::Update(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->SetGoal(m_nKind, m_nA, m_nB, m_nC, m_nD);
    return true;
}

bool CAICmdSetDest::Save(CAIWriter& writer) const
{
    return writer.WriteI32(m_nKind) && writer.WriteI32(m_nA) && writer.WriteI32(m_nB) && writer.WriteI32(m_nC) &&
           writer.WriteI32(m_nD);
}

bool CAICmdSetDest::Load(CAIReader& reader)
{
    return reader.ReadI32(m_nKind) && reader.ReadI32(m_nA) && reader.ReadI32(m_nB) && reader.ReadI32(m_nC) &&
           reader.ReadI32(m_nD);
}

void CAICmdSetDest::FormatArguments(std::string& out) const
{
    out += AIScriptWordAt(kDestKinds, m_nKind) + "," + std::to_string(m_nA);
    if (m_nKind < kFirstOneNumberKind)
        out += "," + std::to_string(m_nB);
}
