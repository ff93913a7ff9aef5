// The game's commands of attacks and guard (BossCommands.h).
#include "ai/BossScript/BossCommands.h"
#include "ai/MirelAIScript/AIScriptNumber.h"
#include "ai/MirelAIScript/CAIReader.h"
#include "ai/MirelAIScript/CAIWriter.h"

IMPLEMENT_AI_COMMAND(CAICmdAttack)

void CAICmdAttack::Begin(CAIScriptHandle* owner) const
{
    // Starts the numbered attack in the step the command begins; without a unit nothing happens.
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->AttackStart(m_nValue);
}

bool CAICmdAttack::Update(CAIScriptHandle* owner) const
{
    // Reports finished at once when the handle has no unit, so the script moves on instead of
    // waiting forever; otherwise it is finished only once the unit says the attack has ended.
    IAIScriptUnit* unit = AIScriptUnitOf(owner);
    return unit == nullptr || unit->IsAttackEnd();
}

void CAICmdAttack::End(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->AttackEnd();
}

IMPLEMENT_AI_COMMAND(CAICmdSetTarget)

namespace {
// The stored number is the position in these lists: with one entry a compiled kind is always 0,
// and policy "n", for example, is stored as 3.
const char* const kTargetKinds[] = {"u"};
const char* const kPolicies[] = {"w", "s", "r", "n", "f", "1", "2"};
}  // namespace

bool CAICmdSetTarget::Compile(const char* const* args, int count)
{
    // Both words are looked up even when the first fails, and either unknown word (-1) refuses the
    // command.
    if (count != 2)
        return false;
    m_nKind = FindAIScriptWord(kTargetKinds, args[0]);
    m_nPolicy = FindAIScriptWord(kPolicies, args[1]);
    return m_nKind >= 0 && m_nPolicy >= 0;
}

bool CAICmdSetTarget::Update(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->ChooseTarget(m_nKind, m_nPolicy);
    // Answers finished in every case, unit or not, so the script never stalls here.
    return true;
}

bool CAICmdSetTarget::Save(CAIWriter& writer) const { return writer.WriteI32(m_nKind) && writer.WriteI32(m_nPolicy); }
// Reads kind then policy in the order Save writes them; the numbers are not checked against the
// lists, and FormatArguments prints one outside a list as "?" followed by the number.
bool CAICmdSetTarget::Load(CAIReader& reader) { return reader.ReadI32(m_nKind) && reader.ReadI32(m_nPolicy); }

void CAICmdSetTarget::FormatArguments(std::string& out) const
{
    out += AIScriptWordAt(kTargetKinds, m_nKind) + "," + AIScriptWordAt(kPolicies, m_nPolicy);
}

IMPLEMENT_AI_COMMAND(CAICmdDefense)

bool CAICmdDefense::Update(CAIScriptHandle* owner) const
{
    // Clamps to 0..100 at run time: -5 becomes 0, 150 becomes 100, 40 stays 40.
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->SetGuardRate(m_nValue < 0 ? 0 : m_nValue > 100 ? 100 : m_nValue);
    return true;
}

IMPLEMENT_AI_COMMAND(CAICmdSuperDefense)

bool CAICmdSuperDefense::Update(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->SetCounterRate(m_nValue < 0 ? 0 : m_nValue > 100 ? 100 : m_nValue);
    return true;
}

IMPLEMENT_AI_COMMAND(CAICmdRegen)

bool CAICmdRegen::Compile(const char* const* args, int count)
{
    // Three fixed numbers plus at least one kind: five arguments, for example, give two kinds, and
    // more kinds than the array holds are refused.
    if (count < 4 || count > 3 + IAIScriptUnit::kMaxSummonKinds)
        return false;
    m_nMaximum = AIScriptAtoi(args[0]);
    m_nInterval = AIScriptAtoi(args[1]);
    m_nPerWave = AIScriptAtoi(args[2]);
    m_nKindCount = count - 3;
    // Slots past the kind count are zeroed so the whole array is defined when it is passed to
    // SetSummon.
    for (int i = 0; i < IAIScriptUnit::kMaxSummonKinds; ++i)
        m_nKinds[i] = i < m_nKindCount ? AIScriptAtoi(args[3 + i]) : 0;
    return true;
}

bool CAICmdRegen::Update(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->SetSummon(m_nMaximum, m_nInterval, m_nPerWave, m_nKinds, m_nKindCount);
    return true;
}

bool CAICmdRegen::Save(CAIWriter& writer) const
{
    // Refuses to write a kind count the array could not hold, so every saved record can be loaded
    // back.
    if (m_nKindCount < 1 || m_nKindCount > IAIScriptUnit::kMaxSummonKinds)
        return false;
    if (!writer.WriteI32(m_nMaximum) || !writer.WriteI32(m_nInterval) || !writer.WriteI32(m_nPerWave) ||
        !writer.WriteI32(m_nKindCount))
        return false;
    for (int i = 0; i < m_nKindCount; ++i)
        if (!writer.WriteI32(m_nKinds[i]))
            return false;
    return true;
}

bool CAICmdRegen::Load(CAIReader& reader)
{
    // Clears every slot first, so after a load the unused slots are 0, as Compile leaves them.
    for (int32_t& kind : m_nKinds)
        kind = 0;
    if (!reader.ReadI32(m_nMaximum) || !reader.ReadI32(m_nInterval) || !reader.ReadI32(m_nPerWave) ||
        !reader.ReadI32(m_nKindCount))
        return false;
    // The count is checked before any kind is read, keeping the reads inside the array.
    if (m_nKindCount < 1 || m_nKindCount > IAIScriptUnit::kMaxSummonKinds)
        return false;
    for (int i = 0; i < m_nKindCount; ++i)
        if (!reader.ReadI32(m_nKinds[i]))
            return false;
    return true;
}

void CAICmdRegen::FormatArguments(std::string& out) const
{
    out += std::to_string(m_nMaximum) + "," + std::to_string(m_nInterval) + "," + std::to_string(m_nPerWave);
    // Bounded by both the count and the array size, so a bad count cannot read past the end.
    for (int i = 0; i < m_nKindCount && i < IAIScriptUnit::kMaxSummonKinds; ++i)
        out += ',' + std::to_string(m_nKinds[i]);
}
