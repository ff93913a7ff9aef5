/*
 * Stores the optional condition behind a one-byte presence flag. Load drops any held condition
 * first, refuses a flag above 1, and keeps nothing when the condition fails to load.
 */
#include "ai/MirelAIScript/CAIConditionRef.h"

#include "ai/MirelAIScript/CAIReader.h"
#include "ai/MirelAIScript/CAIWriter.h"

bool CAIConditionRef::Save(CAIWriter& writer) const
{
    if (!m_pCondition)
        return writer.WriteU8(0);
    return writer.WriteU8(1) && CAICondition::SaveCondition(*m_pCondition, writer);
}

bool CAIConditionRef::Load(CAIReader& reader)
{
    m_pCondition.reset();
    uint8_t present;
    if (!reader.ReadU8(present) || present > 1)
        return false;
    if (present == 0)
        return true;
    m_pCondition.reset(CAICondition::LoadCondition(reader));
    return m_pCondition != nullptr;
}
