/*
 * Evaluates, stores and prints the "&"/"|" condition that the parser builds from two operands. The
 * stored form is the left operand, a 32-bit operator code, then the right operand.
 */
#include "ai/MirelAIScript/CAICondLogic.h"

#include "ai/MirelAIScript/AIScriptAssert.h"
#include "ai/MirelAIScript/CAIReader.h"
#include "ai/MirelAIScript/CAIWriter.h"

IMPLEMENT_AI_CONDITION(CAICondLogic)

namespace {
constexpr const char* kConditionSource = "mirelconditionhelper";
}

bool CAICondLogic::Compile(const char* const*, int)
{
    AI_ASSERT(false, "0", kConditionSource);
    return false;
}

bool CAICondLogic::Evaluate(CAIScriptHandle* owner) const
{
    // A missing operand makes the whole condition false, whatever the operator.
    if (!m_pCondition1 || !m_pCondition2)
        return false;
    switch (m_nLogic) {
    case kAnd:
        return m_pCondition1->Evaluate(owner) && m_pCondition2->Evaluate(owner);
    case kOr:
        return m_pCondition1->Evaluate(owner) || m_pCondition2->Evaluate(owner);
    default:
        AI_ASSERT(false, "0", kConditionSource);
        return false;
    }
}

bool CAICondLogic::Save(CAIWriter& writer) const
{
    return m_pCondition1 && m_pCondition2 && SaveCondition(*m_pCondition1, writer) && writer.WriteI32(m_nLogic) &&
           SaveCondition(*m_pCondition2, writer);
}

bool CAICondLogic::Load(CAIReader& reader)
{
    // Both operands are replaced or dropped first, so a failed load keeps none from an earlier
    // one.
    m_pCondition2.reset();
    m_pCondition1.reset(LoadCondition(reader));
    if (!m_pCondition1 || !reader.ReadI32(m_nLogic) || (m_nLogic != kAnd && m_nLogic != kOr))
        return false;
    m_pCondition2.reset(LoadCondition(reader));
    return m_pCondition2 != nullptr;
}

void CAICondLogic::Format(std::string& out) const
{
    out += '(';
    if (m_pCondition1)
        m_pCondition1->Format(out);
    // Any operator other than kOr prints as '&', so a default-built object prints "(&)".
    out += m_nLogic == kOr ? '|' : '&';
    if (m_pCondition2)
        m_pCondition2->Format(out);
    out += ')';
}
