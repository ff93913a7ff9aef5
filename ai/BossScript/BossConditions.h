#pragma once
// The game's own conditions of the AI-script language (their keywords and
// numbers are BossScriptTypes.h): of the target, of the unit itself, and of
// chance and the counters (BossConditions.cpp).  Each is evaluated afresh
// every time; one that needs a target answers false while the unit has
// none, and every one but "rnd" answers false for a handle without a unit.
#include <cstdint>
#include <string>

#include "ai/BossScript/BossScriptTypes.h"
#include "ai/BossScript/IAIScriptUnit.h"
#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICondition.h"

// ---------------------------------------------------------------- the range base

// Base of the conditions "a value lies in [a, b]" (both ends included): the
// derived class measures the value, or answers that it has none (no
// target).
class CAICondRange : public CAICondition {
public:
    // Exactly 2 arguments: a, b.
    bool Compile(const char* const* args, int count) override;
    bool Evaluate(CAIScriptHandle* owner) const override;
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    int32_t m_nA = 0;
    int32_t m_nB = 0;

protected:
    virtual bool Measure(const IAIScriptUnit& unit, double& value) const = 0;
};

// ---------------------------------------------------------------- the target

// "tdd": the distance to the target, with the floor-line difference
// weighted 3, lies in [a, b].
class CAICondTDD : public CAICondRange {
    DECLARE_AI_SCRIPT_TYPE(CAICondTDD)
protected:
    bool Measure(const IAIScriptUnit& unit, double& value) const override;
};

// "tdx": target x minus own x, negated when the unit faces right (a
// target in front gives negative values), lies in [a, b].
class CAICondTDX : public CAICondRange {
    DECLARE_AI_SCRIPT_TYPE(CAICondTDX)
protected:
    bool Measure(const IAIScriptUnit& unit, double& value) const override;
};

// "tdy": target floor line minus own floor line, negated when the unit is
// drawn higher up than the target (smaller y), lies in [a, b].
class CAICondTDY : public CAICondRange {
    DECLARE_AI_SCRIPT_TYPE(CAICondTDY)
protected:
    bool Measure(const IAIScriptUnit& unit, double& value) const override;
};

// "tfm": the target faces the unit: it stands at or right of the unit
// facing left, or at or left of it facing right.
class CAICondTFM : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CAICondTFM)
public:
    bool Evaluate(CAIScriptHandle* owner) const override;
};

// "tam": the target's floor line is greater than the unit's.
class CAICondTAM : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CAICondTAM)
public:
    bool Evaluate(CAIScriptHandle* owner) const override;
};

// "tlm": the target's x is greater than the unit's.
class CAICondTLM : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CAICondTLM)
public:
    bool Evaluate(CAIScriptHandle* owner) const override;
};

// "tdm": the target is in the light-damage state (45).
class CAICondTDM : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CAICondTDM)
public:
    bool Evaluate(CAIScriptHandle* owner) const override;
};

// "tdw": the target is in the knock-down state (47).
class CAICondTDW : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CAICondTDW)
public:
    bool Evaluate(CAIScriptHandle* owner) const override;
};

// "tjp": the target is in the air.
class CAICondTJP : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CAICondTJP)
public:
    bool Evaluate(CAIScriptHandle* owner) const override;
};

// "tsu": the target plays its "Stand-Up" animation (action 2).
class CAICondTSU : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CAICondTSU)
public:
    bool Evaluate(CAIScriptHandle* owner) const override;
};

// "tds": the target plays its "Move-D" animation (action 4).
class CAICondTDS : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CAICondTDS)
public:
    bool Evaluate(CAIScriptHandle* owner) const override;
};

// "atk": the floor lines of unit and target differ by at most 20.
class CAICondATK : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CAICondATK)
public:
    bool Evaluate(CAIScriptHandle* owner) const override;
};

// ---------------------------------------------------------------- the unit itself

// "pox": own x minus the left bound of the play area lies in [a, b].
class CAICondPOX : public CAICondRange {
    DECLARE_AI_SCRIPT_TYPE(CAICondPOX)
protected:
    bool Measure(const IAIScriptUnit& unit, double& value) const override;
};

// "poy": own floor line lies in [a, b].
class CAICondPOY : public CAICondRange {
    DECLARE_AI_SCRIPT_TYPE(CAICondPOY)
protected:
    bool Measure(const IAIScriptUnit& unit, double& value) const override;
};

// "mdm": the unit is in the light-damage state (45).
class CAICondMDM : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CAICondMDM)
public:
    bool Evaluate(CAIScriptHandle* owner) const override;
};

// "mdw": the unit is in the knock-down state (47).
class CAICondMDW : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CAICondMDW)
public:
    bool Evaluate(CAIScriptHandle* owner) const override;
};

// "men": own hit points lie in [a, b].
class CAICondMEN : public CAICondRange {
    DECLARE_AI_SCRIPT_TYPE(CAICondMEN)
protected:
    bool Measure(const IAIScriptUnit& unit, double& value) const override;
};

// "ddd": the unweighted distance from (own x, own floor line) to the goal
// point lies in [a, b].
class CAICondDDD : public CAICondRange {
    DECLARE_AI_SCRIPT_TYPE(CAICondDDD)
protected:
    bool Measure(const IAIScriptUnit& unit, double& value) const override;
};

// ---------------------------------------------------------------- chance and counters

// "rnd": a draw of the C library generator (StdRand), modulo 100, is below p.
class CAICondRND : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CAICondRND)
public:
    bool Compile(const char* const* args, int count) override;
    bool Evaluate(CAIScriptHandle* owner) const override;
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    int32_t m_nPercent = 0;
};

// "cnt": counter k (0..99) equals v.  A counter number outside 0..99 is
// refused when compiled and when loaded.
class CAICondCNT : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CAICondCNT)
public:
    bool Compile(const char* const* args, int count) override;
    bool Evaluate(CAIScriptHandle* owner) const override;
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    int32_t m_nCounter = 0;
    int32_t m_nValue = 0;
};

// "cnr": counter k (0..99) lies in [a, b].  A counter number outside 0..99
// is refused when compiled and when loaded.
class CAICondCNR : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CAICondCNR)
public:
    bool Compile(const char* const* args, int count) override;
    bool Evaluate(CAIScriptHandle* owner) const override;
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    int32_t m_nCounter = 0;
    int32_t m_nA = 0;
    int32_t m_nB = 0;
};
