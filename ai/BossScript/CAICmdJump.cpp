/*
 * Parses, runs, saves and prints "jump". Begin starts the jump with speed, angle and delay, and
 * Update then passes the attack and the x range to JumpStep on each step until it returns true.
 */
#include "ai/BossScript/CAICmdJump.h"

#include "ai/BossScript/AIScriptUnitOf.h"
#include "ai/BossScript/BossScriptTypes.h"
#include "ai/MirelAIScript/AIScriptNumber.h"
#include "ai/MirelAIScript/CAIReader.h"
#include "ai/MirelAIScript/CAIWriter.h"

IMPLEMENT_AI_COMMAND(CAICmdJump)

bool CAICmdJump::Compile(const char* const* args, int count)
{
    // Only two or six arguments compile; with two, delay is 0 and attack, xmin and xmax are -1.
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
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->JumpStart(m_nSpeed, m_nAngle, m_nDelay);
}

bool CAICmdJump::Update(CAIScriptHandle* owner) const
{
    IAIScriptUnit* unit = AIScriptUnitOf(owner);
    return unit == nullptr || unit->JumpStep(m_nAttack, m_nXMin, m_nXMax);
}

bool CAICmdJump::Save(CAIWriter& writer) const
{
    return writer.WriteI32(m_nSpeed) && writer.WriteI32(m_nAngle) && writer.WriteI32(m_nDelay) &&
           writer.WriteI32(m_nAttack) && writer.WriteI32(m_nXMin) && writer.WriteI32(m_nXMax);
}

bool CAICmdJump::Load(CAIReader& reader)
{
    // Reads the six fields in the order Save writes them and stops at the first failed read.
    return reader.ReadI32(m_nSpeed) && reader.ReadI32(m_nAngle) && reader.ReadI32(m_nDelay) &&
           reader.ReadI32(m_nAttack) && reader.ReadI32(m_nXMin) && reader.ReadI32(m_nXMax);
}

void CAICmdJump::FormatArguments(std::string& out) const
{
    out += std::to_string(m_nSpeed) + "," + std::to_string(m_nAngle);
    // The extra values are printed only when one differs from its default, so "jump
    // 8,45,0,-1,-1,-1" prints as "8,45".
    if (m_nDelay != 0 || m_nAttack != -1 || m_nXMin != -1 || m_nXMax != -1)
        out += "," + std::to_string(m_nDelay) + "," + std::to_string(m_nAttack) + "," + std::to_string(m_nXMin) + "," +
               std::to_string(m_nXMax);
}
