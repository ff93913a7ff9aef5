/*
 * Evaluates, stores and prints the "!" condition. With no operand it evaluates false and prints
 * "!()", and a stored not is just its operand as stored.
 */
#include "ai/MirelAIScript/CAICondNot.h"

#include "ai/MirelAIScript/AIScriptAssert.h"

IMPLEMENT_AI_CONDITION(CAICondNot)

bool CAICondNot::Compile(const char* const*, int)
{
    AI_ASSERT(false, "0", "mirelconditionhelper");
    return false;
}

bool CAICondNot::Evaluate(CAIScriptHandle* owner) const { return m_pCondition && !m_pCondition->Evaluate(owner); }

bool CAICondNot::Save(CAIWriter& writer) const { return m_pCondition && SaveCondition(*m_pCondition, writer); }

bool CAICondNot::Load(CAIReader& reader)
{
    m_pCondition.reset(LoadCondition(reader));
    return m_pCondition != nullptr;
}

void CAICondNot::Format(std::string& out) const
{
    out += '!';
    if (!m_pCondition) {
        out += "()";
    } else if (m_pCondition->GetTypeRecord() == &s_TypeRecord) {
        // "!!(x)" does not parse; a negated negation needs its own brackets.
        out += '(';
        m_pCondition->Format(out);
        out += ')';
    } else {
        m_pCondition->Format(out);
    }
}
