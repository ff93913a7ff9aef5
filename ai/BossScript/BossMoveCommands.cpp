// The game's commands of movement and facing (BossCommands.h).
#include "ai/BossScript/BossCommands.h"
#include "ai/MirelAIScript/AIScriptNumber.h"
#include "ai/MirelAIScript/CAIReader.h"
#include "ai/MirelAIScript/CAIWriter.h"

IMPLEMENT_AI_COMMAND(CAICmdRun)

void CAICmdRun::Begin(CAIScriptHandle* owner) const
{
    // Run loads the unit's shared command counter with a non-negative count and marks it active;
    // for example, a value of -5 becomes 0.
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->CommandCounter() = SAICommandCounter{m_nValue > 0 ? m_nValue : 0, true};
}

bool CAICmdRun::Update(CAIScriptHandle* owner) const
{
    IAIScriptUnit* unit = AIScriptUnitOf(owner);
    // With no unit the command ends at once; otherwise it ends when the counter's Tick reports
    // done.
    return unit == nullptr || unit->CommandCounter().Tick();
}

void CAICmdRun::End(CAIScriptHandle* owner) const
{
    // End puts the shared counter back to its default-constructed state, so it no longer holds
    // this command's count once the command is over.
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->CommandCounter() = SAICommandCounter{};
}

IMPLEMENT_AI_COMMAND(CAICmdWait)

void CAICmdWait::Begin(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner)) {
        // Wait first halts the unit: it stands, and its walking speed and circling are set to
        // zero, so what an earlier moveline or moverotate set stops during the wait.
        unit->Stand();
        unit->SetSpeed(0);
        unit->SetOrbit(0);
        // Unlike run, the count is stored as given, with no clamp on negatives.
        unit->CommandCounter() = SAICommandCounter{m_nValue, true};
    }
}

bool CAICmdWait::Update(CAIScriptHandle* owner) const
{
    IAIScriptUnit* unit = AIScriptUnitOf(owner);
    return unit == nullptr || unit->CommandCounter().Tick();
}

void CAICmdWait::End(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->CommandCounter() = SAICommandCounter{};
}

IMPLEMENT_AI_COMMAND(CAICmdMoveLine)

bool CAICmdMoveLine::Update(CAIScriptHandle* owner) const
{
    // Moveline and moverotate only store a value on the unit and finish in the same step.
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->SetSpeed(m_nValue);
    return true;
}

IMPLEMENT_AI_COMMAND(CAICmdMoveRotate)

bool CAICmdMoveRotate::Update(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->SetOrbit(m_nValue);
    return true;
}

IMPLEMENT_AI_COMMAND(CAICmdJump)

bool CAICmdJump::Compile(const char* const* args, int count)
{
    // Jump takes two or six arguments, and the four optional ones default to delay 0 and attack,
    // xmin and xmax -1. So "jump 8,45" gives 8, 45, 0, -1, -1, -1.
    if (count != 2 && count != 6)
        return false;
    m_nSpeed = AIScriptAtoi(args[0]);
    m_nAngle = AIScriptAtoi(args[1]);
    m_nDelay = 0;
    m_nAttack = m_nXMin = m_nXMax = -1;
    if (count == 6) {
        m_nDelay = AIScriptAtoi(args[2]);
        m_nAttack = AIScriptAtoi(args[3]);
        m_nXMin = AIScriptAtoi(args[4]);
        m_nXMax = AIScriptAtoi(args[5]);
    }
    return true;
}

void CAICmdJump::Begin(CAIScriptHandle* owner) const
{
    // The jump starts once with speed, angle and delay; the attack and the x range are used later,
    // on each step.
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->JumpStart(m_nSpeed, m_nAngle, m_nDelay);
}

bool CAICmdJump::Update(CAIScriptHandle* owner) const
{
    IAIScriptUnit* unit = AIScriptUnitOf(owner);
    // The command lasts while JumpStep returns false and gets the attack and the x range on every
    // step; with no unit it ends at once.
    return unit == nullptr || unit->JumpStep(m_nAttack, m_nXMin, m_nXMax);
}

bool CAICmdJump::Save(CAIWriter& writer) const
{
    return writer.WriteI32(m_nSpeed) && writer.WriteI32(m_nAngle) && writer.WriteI32(m_nDelay) &&
           writer.WriteI32(m_nAttack) && writer.WriteI32(m_nXMin) && writer.WriteI32(m_nXMax);
}

bool CAICmdJump::Load(CAIReader& reader)
{
    return reader.ReadI32(m_nSpeed) && reader.ReadI32(m_nAngle) && reader.ReadI32(m_nDelay) &&
           reader.ReadI32(m_nAttack) && reader.ReadI32(m_nXMin) && reader.ReadI32(m_nXMax);
}

void CAICmdJump::FormatArguments(std::string& out) const
{
    out += std::to_string(m_nSpeed) + "," + std::to_string(m_nAngle);
    // The extra four values are written only when one of them differs from its default. So a
    // six-argument jump of 0, -1, -1, -1 prints as two arguments, which compile back to the same
    // fields.
    if (m_nDelay != 0 || m_nAttack != -1 || m_nXMin != -1 || m_nXMax != -1)
        out += ',' + std::to_string(m_nDelay) + "," + std::to_string(m_nAttack) + "," + std::to_string(m_nXMin) + "," +
               std::to_string(m_nXMax);
}

IMPLEMENT_AI_COMMAND(CAICmdSetDest)

namespace {
// Kind words by index: "a", "m" and "t" (0 to 2) take two numbers and the rest take one; the saved
// value is the index.
const char* const kDestKinds[] = {"a", "m", "t", "tx", "ty", "td", "ax"};
constexpr int kFirstOneNumberKind = 3;  // "tx" and after take one number
}  // namespace

bool CAICmdSetDest::Compile(const char* const* args, int count)
{
    // Every field is zeroed first, so m_nB stays 0 for one-number kinds; m_nC and m_nD are never
    // set by Compile.
    m_nKind = m_nA = m_nB = m_nC = m_nD = 0;
    if (count < 1)
        return false;
    m_nKind = FindAIScriptWord(kDestKinds, args[0]);
    if (m_nKind < 0)
        return false;
    // The expected count includes the kind word. "setdest t,10,20" gives kind 2, A 10 and B 20,
    // while "setdest tx,5" gives kind 3 and A 5.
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
        out += ',' + std::to_string(m_nB);
}

IMPLEMENT_AI_COMMAND(CAICmdFaceTo)

namespace {
// Facing words by index, 0 to 5; the index is the stored and saved mode.
const char* const kFaceModes[] = {"t", "d", "l", "r", "!", "n"};
}

bool CAICmdFaceTo::Compile(const char* const* args, int count)
{
    if (count != 1)
        return false;
    m_nMode = FindAIScriptWord(kFaceModes, args[0]);
    return m_nMode >= 0;
}

bool CAICmdFaceTo::Update(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner)) {
        // The rule is stored on the unit and applied at once, so faceto finishes in the same step.
        unit->SetGoalMode(m_nMode);
        unit->FaceByGoalMode();
    }
    return true;
}

bool CAICmdFaceTo::Save(CAIWriter& writer) const { return writer.WriteI32(m_nMode); }
bool CAICmdFaceTo::Load(CAIReader& reader) { return reader.ReadI32(m_nMode); }
void CAICmdFaceTo::FormatArguments(std::string& out) const { out += AIScriptWordAt(kFaceModes, m_nMode); }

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

bool CAICmdHyperSpeed::Save(CAIWriter& writer) const { return writer.WriteF32(m_fFactor); }
bool CAICmdHyperSpeed::Load(CAIReader& reader) { return reader.ReadF32(m_fFactor); }
void CAICmdHyperSpeed::FormatArguments(std::string& out) const { out += AIScriptFormatFloat(m_fFactor); }
