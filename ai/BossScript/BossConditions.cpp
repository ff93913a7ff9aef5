// The game's conditions (BossConditions.h).
#include "ai/BossScript/BossConditions.h"

#include <cmath>

#include "ai/MirelAIScript/AIScriptNumber.h"
#include "ai/MirelAIScript/CAIReader.h"
#include "ai/MirelAIScript/CAIWriter.h"
#include "ai/StdRandom.h"

namespace {

// State numbers compared with GetState and GetTargetState by the damage conditions below.
constexpr int kStateDamageN1 = 45;  // MSG_DAMAGE_N1
constexpr int kStateDamageD = 47;   // MSG_DAMAGE_D

// The unit behind the handle when it has a target, or null.
const IAIScriptUnit* UnitWithTarget(CAIScriptHandle* owner)
{
    // Null when there is no unit or no target, which makes every target condition that uses it
    // answer false.
    const IAIScriptUnit* unit = AIScriptUnitOf(owner);
    return unit != nullptr && unit->HasTarget() ? unit : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the range base

bool CAICondRange::Compile(const char* const* args, int count)
{
    // No order is required between a and b; with a greater than b no value fits, and the condition
    // is always false.
    if (count != 2)
        return false;
    m_nA = AIScriptAtoi(args[0]);
    m_nB = AIScriptAtoi(args[1]);
    return true;
}

// False without a unit or when Measure reports no value; otherwise both ends count, so with a=0,
// b=100 a measured 100.0 matches.
bool CAICondRange::Evaluate(CAIScriptHandle* owner) const
{
    const IAIScriptUnit* unit = AIScriptUnitOf(owner);
    double value;
    if (unit == nullptr || !Measure(*unit, value))
        return false;
    return value >= m_nA && value <= m_nB;
}

// Writes a then b; Load reads them back in that order.
bool CAICondRange::Save(CAIWriter& writer) const { return writer.WriteI32(m_nA) && writer.WriteI32(m_nB); }
bool CAICondRange::Load(CAIReader& reader) { return reader.ReadI32(m_nA) && reader.ReadI32(m_nB); }

void CAICondRange::FormatArguments(std::string& out) const { out += std::to_string(m_nA) + "," + std::to_string(m_nB); }

// ---------------------------------------------------------------- the target

IMPLEMENT_AI_CONDITION(CAICondTDD)

bool CAICondTDD::Measure(const IAIScriptUnit& unit, double& value) const
{
    if (!unit.HasTarget())
        return false;
    // The floor-line gap counts three times: dx 30 and a floor gap of 10 give dz 30 and a distance
    // of about 42.4.
    float dx = unit.GetTargetX() - unit.GetX();
    float dz = 3.0f * (unit.GetTargetFloorY() - unit.GetFloorY());
    value = std::sqrt(dx * dx + dz * dz);
    return true;
}

IMPLEMENT_AI_CONDITION(CAICondTDX)

bool CAICondTDX::Measure(const IAIScriptUnit& unit, double& value) const
{
    if (!unit.HasTarget())
        return false;
    // Unit at x 100 facing right, target at 160: dx is 60 and the value -60, so a target ahead
    // reads negative.
    float dx = unit.GetTargetX() - unit.GetX();
    value = unit.FacesRight() ? -dx : dx;
    return true;
}

IMPLEMENT_AI_CONDITION(CAICondTDY)

bool CAICondTDY::Measure(const IAIScriptUnit& unit, double& value) const
{
    if (!unit.HasTarget())
        return false;
    // The sign flips on the drawn y, not the floor line: unit y 50, target y 80 and a floor gap of
    // 10 give -10.
    float dz = unit.GetTargetFloorY() - unit.GetFloorY();
    value = unit.GetY() < unit.GetTargetY() ? -dz : dz;
    return true;
}

IMPLEMENT_AI_CONDITION(CAICondTFM)

bool CAICondTFM::Evaluate(CAIScriptHandle* owner) const
{
    const IAIScriptUnit* unit = UnitWithTarget(owner);
    // At equal x both sides hold, so the condition is true whichever way the target faces.
    return unit != nullptr && ((unit->GetTargetX() >= unit->GetX() && !unit->TargetFacesRight()) ||
                               (unit->GetTargetX() <= unit->GetX() && unit->TargetFacesRight()));
}

IMPLEMENT_AI_CONDITION(CAICondTAM)

bool CAICondTAM::Evaluate(CAIScriptHandle* owner) const
{
    const IAIScriptUnit* unit = UnitWithTarget(owner);
    // Strictly greater: equal floor lines answer false.
    return unit != nullptr && unit->GetTargetFloorY() > unit->GetFloorY();
}

IMPLEMENT_AI_CONDITION(CAICondTLM)

bool CAICondTLM::Evaluate(CAIScriptHandle* owner) const
{
    const IAIScriptUnit* unit = UnitWithTarget(owner);
    // Strictly greater: equal x answers false.
    return unit != nullptr && unit->GetTargetX() > unit->GetX();
}

IMPLEMENT_AI_CONDITION(CAICondTDM)

bool CAICondTDM::Evaluate(CAIScriptHandle* owner) const
{
    const IAIScriptUnit* unit = UnitWithTarget(owner);
    return unit != nullptr && unit->GetTargetState() == kStateDamageN1;
}

IMPLEMENT_AI_CONDITION(CAICondTDW)

bool CAICondTDW::Evaluate(CAIScriptHandle* owner) const
{
    const IAIScriptUnit* unit = UnitWithTarget(owner);
    return unit != nullptr && unit->GetTargetState() == kStateDamageD;
}

IMPLEMENT_AI_CONDITION(CAICondTJP)

bool CAICondTJP::Evaluate(CAIScriptHandle* owner) const
{
    const IAIScriptUnit* unit = UnitWithTarget(owner);
    return unit != nullptr && unit->TargetInAir();
}

IMPLEMENT_AI_CONDITION(CAICondTSU)

bool CAICondTSU::Evaluate(CAIScriptHandle* owner) const
{
    const IAIScriptUnit* unit = UnitWithTarget(owner);
    // Action numbers 2 here and 4 in "tds" are passed as they stand to TargetAnimationIsAction.
    return unit != nullptr && unit->TargetAnimationIsAction(2);
}

IMPLEMENT_AI_CONDITION(CAICondTDS)

bool CAICondTDS::Evaluate(CAIScriptHandle* owner) const
{
    const IAIScriptUnit* unit = UnitWithTarget(owner);
    return unit != nullptr && unit->TargetAnimationIsAction(4);
}

IMPLEMENT_AI_CONDITION(CAICondATK)

bool CAICondATK::Evaluate(CAIScriptHandle* owner) const
{
    const IAIScriptUnit* unit = UnitWithTarget(owner);
    return unit != nullptr && std::fabs(unit->GetTargetFloorY() - unit->GetFloorY()) <= 20.0f;
}

// ---------------------------------------------------------------- the unit itself

IMPLEMENT_AI_CONDITION(CAICondPOX)

bool CAICondPOX::Measure(const IAIScriptUnit& unit, double& value) const
{
    // Measured from the area's left bound, so the value does not depend on where the play area
    // sits.
    value = unit.GetX() - unit.GetAreaLeft();
    return true;
}

IMPLEMENT_AI_CONDITION(CAICondPOY)

bool CAICondPOY::Measure(const IAIScriptUnit& unit, double& value) const
{
    // Uses the floor line, not the drawn y.
    value = unit.GetFloorY();
    return true;
}

IMPLEMENT_AI_CONDITION(CAICondMDM)

bool CAICondMDM::Evaluate(CAIScriptHandle* owner) const
{
    // Needs no target, only a unit.
    const IAIScriptUnit* unit = AIScriptUnitOf(owner);
    return unit != nullptr && unit->GetState() == kStateDamageN1;
}

IMPLEMENT_AI_CONDITION(CAICondMDW)

bool CAICondMDW::Evaluate(CAIScriptHandle* owner) const
{
    const IAIScriptUnit* unit = AIScriptUnitOf(owner);
    return unit != nullptr && unit->GetState() == kStateDamageD;
}

IMPLEMENT_AI_CONDITION(CAICondMEN)

bool CAICondMEN::Measure(const IAIScriptUnit& unit, double& value) const
{
    // Hit points as the unit reports them, compared with inclusive ends.
    value = unit.GetHitPoints();
    return true;
}

IMPLEMENT_AI_CONDITION(CAICondDDD)

bool CAICondDDD::Measure(const IAIScriptUnit& unit, double& value) const
{
    // Goal y is compared with the floor line and nothing is weighted: a gap of 3 in x and 4 in y
    // gives 5.
    float dx = unit.GetGoalX() - unit.GetX();
    float dz = unit.GetGoalY() - unit.GetFloorY();
    value = std::sqrt(dx * dx + dz * dz);
    return true;
}

// ---------------------------------------------------------------- chance and counters

IMPLEMENT_AI_CONDITION(CAICondRND)

bool CAICondRND::Compile(const char* const* args, int count)
{
    // Exactly one argument, the percent; it is not clamped.
    if (count != 1)
        return false;
    m_nPercent = AIScriptAtoi(args[0]);
    return true;
}

// Needs no unit. For non-negative draws the remainder runs 0..99, so p of 0 or less never passes,
// 100 or more always does, and p 30 passes for 30 of the 100 remainders.
bool CAICondRND::Evaluate(CAIScriptHandle*) const { return StdRand() % 100 < m_nPercent; }

bool CAICondRND::Save(CAIWriter& writer) const { return writer.WriteI32(m_nPercent); }
bool CAICondRND::Load(CAIReader& reader) { return reader.ReadI32(m_nPercent); }
void CAICondRND::FormatArguments(std::string& out) const { out += std::to_string(m_nPercent); }

IMPLEMENT_AI_CONDITION(CAICondCNT)

bool CAICondCNT::Compile(const char* const* args, int count)
{
    if (count != 2)
        return false;
    m_nCounter = AIScriptAtoi(args[0]);
    m_nValue = AIScriptAtoi(args[1]);
    // Fields are filled even when the counter number is refused.
    return IAIScriptUnit::ValidCounter(m_nCounter);
}

bool CAICondCNT::Evaluate(CAIScriptHandle* owner) const
{
    IAIScriptUnit* unit = AIScriptUnitOf(owner);
    // The counter number is checked again before Counter is called, and a missing unit answers
    // false.
    return unit != nullptr && IAIScriptUnit::ValidCounter(m_nCounter) && unit->Counter(m_nCounter) == m_nValue;
}

bool CAICondCNT::Save(CAIWriter& writer) const { return writer.WriteI32(m_nCounter) && writer.WriteI32(m_nValue); }

bool CAICondCNT::Load(CAIReader& reader)
{
    // Same counter check on load as on compile.
    return reader.ReadI32(m_nCounter) && reader.ReadI32(m_nValue) && IAIScriptUnit::ValidCounter(m_nCounter);
}

void CAICondCNT::FormatArguments(std::string& out) const
{
    out += std::to_string(m_nCounter) + "," + std::to_string(m_nValue);
}

IMPLEMENT_AI_CONDITION(CAICondCNR)

bool CAICondCNR::Compile(const char* const* args, int count)
{
    if (count != 3)
        return false;
    m_nCounter = AIScriptAtoi(args[0]);
    m_nA = AIScriptAtoi(args[1]);
    m_nB = AIScriptAtoi(args[2]);
    return IAIScriptUnit::ValidCounter(m_nCounter);
}

bool CAICondCNR::Evaluate(CAIScriptHandle* owner) const
{
    IAIScriptUnit* unit = AIScriptUnitOf(owner);
    // Both ends inclusive: a counter value of 5 with a=5, b=5 matches, and a greater than b never
    // matches.
    if (unit == nullptr || !IAIScriptUnit::ValidCounter(m_nCounter))
        return false;
    int value = unit->Counter(m_nCounter);
    return value >= m_nA && value <= m_nB;
}

bool CAICondCNR::Save(CAIWriter& writer) const
{
    return writer.WriteI32(m_nCounter) && writer.WriteI32(m_nA) && writer.WriteI32(m_nB);
}

bool CAICondCNR::Load(CAIReader& reader)
{
    // Reads counter, a and b in the order Save writes them, then rejects a refused counter number.
    return reader.ReadI32(m_nCounter) && reader.ReadI32(m_nA) && reader.ReadI32(m_nB) &&
           IAIScriptUnit::ValidCounter(m_nCounter);
}

void CAICondCNR::FormatArguments(std::string& out) const
{
    out += std::to_string(m_nCounter) + "," + std::to_string(m_nA) + "," + std::to_string(m_nB);
}
