#pragma once
// The game's own commands of the AI-script language (their keywords and
// numbers are BossScriptTypes.h), by theme: movement and facing
// (BossMoveCommands.cpp), attacks and guard (BossAttackCommands.cpp),
// counters and flags (BossCounterCommands.cpp) and looks
// (BossLookCommands.cpp), on the argument forms several of them share
// (BossCommandArguments.cpp).  Each reaches the unit that runs the script
// through IAIScriptUnit; an instant command does its work in Update and
// answers finished in the step it begins.
#include <cstdint>
#include <cstring>
#include <string>

#include "ai/BossScript/BossScriptTypes.h"
#include "ai/BossScript/IAIScriptUnit.h"
#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICommand.h"

// ---------------------------------------------------------------- argument forms

// Argument words of the game's commands: the stored number is the word's
// position in its list.
template <size_t N>
int FindAIScriptWord(const char* const (&words)[N], const char* text)
{
    for (size_t i = 0; i < N; ++i)
        if (std::strcmp(words[i], text) == 0)
            return static_cast<int>(i);
    return -1;
}

template <size_t N>
std::string AIScriptWordAt(const char* const (&words)[N], int index)
{
    if (index >= 0 && static_cast<size_t>(index) < N)
        return words[index];
    return '?' + std::to_string(index);
}

// Base of the commands taking one integer argument.
class CAICmdValue : public CAICommand {
public:
    // Exactly 1 argument, read as a decimal integer.
    bool Compile(const char* const* args, int count) override;
    // Own data: the 32-bit value.
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    int32_t m_nValue = 0;
};

// Base of the commands taking one on/off argument: stored as one byte, 1
// when the number is not 0.
class CAICmdFlag : public CAICommand {
public:
    bool Compile(const char* const* args, int count) override;
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    uint8_t m_bFlag = 0;
};

// Base of "setcount" and "addcount": counter k (0..99) and a value.  A
// counter number outside 0..99 is refused when compiled and when loaded.
class CAICmdCounterValue : public CAICommand {
public:
    bool Compile(const char* const* args, int count) override;
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    int32_t m_nCounter = 0;
    int32_t m_nValue = 0;
};

// ---------------------------------------------------------------- movement and facing

// "run": keep going for n logic steps, the unit's own
// motion untouched; a negative n counts as 0.
class CAICmdRun : public CAICmdValue {
    DECLARE_AI_SCRIPT_TYPE(CAICmdRun)
public:
    void Begin(CAIScriptHandle* owner) const override;
    bool Update(CAIScriptHandle* owner) const override;
    void End(CAIScriptHandle* owner) const override;
};

// "wait": stand still for n logic steps.  A negative n never
// finishes (the unit waits until something restarts its script).
class CAICmdWait : public CAICmdValue {
    DECLARE_AI_SCRIPT_TYPE(CAICmdWait)
public:
    void Begin(CAIScriptHandle* owner) const override;
    bool Update(CAIScriptHandle* owner) const override;
    void End(CAIScriptHandle* owner) const override;
};

// "moveline": the walking speed toward the goal. (instant)
class CAICmdMoveLine : public CAICmdValue {
    DECLARE_AI_SCRIPT_TYPE(CAICmdMoveLine)
public:
    bool Update(CAIScriptHandle* owner) const override;
};

// "moverotate": the sideways circling about the goal. (instant)
class CAICmdMoveRotate : public CAICmdValue {
    DECLARE_AI_SCRIPT_TYPE(CAICmdMoveRotate)
public:
    bool Update(CAIScriptHandle* owner) const override;
};

// "jump": speed, angle; or speed, angle, delay, attack, xmin, xmax.  Lasts
// until the unit has landed; with two arguments it never attacks in the air.
class CAICmdJump : public CAICommand {
    DECLARE_AI_SCRIPT_TYPE(CAICmdJump)
public:
    bool Compile(const char* const* args, int count) override;
    void Begin(CAIScriptHandle* owner) const override;
    bool Update(CAIScriptHandle* owner) const override;
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    int32_t m_nSpeed = 0;
    int32_t m_nAngle = 0;
    int32_t m_nDelay = 0;
    int32_t m_nAttack = -1;
    int32_t m_nXMin = -1;
    int32_t m_nXMax = -1;
};

// "setdest": the goal point.  "a" x, y (relative to the play area), "m" dx,
// dy (ahead of the unit), "t" dx, dy (beside the target); "tx" d, "ty" d,
// "td" d (from the target), "ax" x (relative to the play area, own floor
// line) (instant).  c and d are stored as 0; nothing reads them.
class CAICmdSetDest : public CAICommand {
    DECLARE_AI_SCRIPT_TYPE(CAICmdSetDest)
public:
    bool Compile(const char* const* args, int count) override;
    bool Update(CAIScriptHandle* owner) const override;
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    int32_t m_nKind = 0;
    int32_t m_nA = 0;
    int32_t m_nB = 0;
    int32_t m_nC = 0;
    int32_t m_nD = 0;
};

// "faceto": the turning rule, "t" toward the target, "d" toward the goal,
// "l" left, "r" right, "!" turn around, "n" no turning; applied at once
// (instant).
class CAICmdFaceTo : public CAICommand {
    DECLARE_AI_SCRIPT_TYPE(CAICmdFaceTo)
public:
    bool Compile(const char* const* args, int count) override;
    bool Update(CAIScriptHandle* owner) const override;
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    int32_t m_nMode = 0;
};

// "hyperspeed": the unit's speed factor, a real number (instant).
class CAICmdHyperSpeed : public CAICommand {
    DECLARE_AI_SCRIPT_TYPE(CAICmdHyperSpeed)
public:
    bool Compile(const char* const* args, int count) override;
    bool Update(CAIScriptHandle* owner) const override;
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    float m_fFactor = 0.0f;
};

// ---------------------------------------------------------------- attacks and guard

// "attack": start a numbered attack and wait for its end.
class CAICmdAttack : public CAICmdValue {
    DECLARE_AI_SCRIPT_TYPE(CAICmdAttack)
public:
    void Begin(CAIScriptHandle* owner) const override;
    bool Update(CAIScriptHandle* owner) const override;
    void End(CAIScriptHandle* owner) const override;
};

// "settarget": "u", then the policy "w" fewer hit points, "s" more, "r"
// random, "n" nearer, "f" farther, "1" the first hero, "2" the second
// (instant).
class CAICmdSetTarget : public CAICommand {
    DECLARE_AI_SCRIPT_TYPE(CAICmdSetTarget)
public:
    bool Compile(const char* const* args, int count) override;
    bool Update(CAIScriptHandle* owner) const override;
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    int32_t m_nKind = 0;
    int32_t m_nPolicy = 0;
};

// "defense": the guard chance in percent, the stored value
// clamped to 0..100 when it runs. (instant)
class CAICmdDefense : public CAICmdValue {
    DECLARE_AI_SCRIPT_TYPE(CAICmdDefense)
public:
    bool Update(CAIScriptHandle* owner) const override;
};

// "superdefense": the chance in percent to shrug a hit off,
// the stored value clamped to 0..100 when it runs. (instant)
class CAICmdSuperDefense : public CAICmdValue {
    DECLARE_AI_SCRIPT_TYPE(CAICmdSuperDefense)
public:
    bool Update(CAIScriptHandle* owner) const override;
};

// "regen": minion waves: maximum, interval, per wave, then 1 to 6 enemy
// kinds (instant).  More kinds than the unit has room for are refused when
// compiled, and a stored kind count outside 1..6 when loaded.
class CAICmdRegen : public CAICommand {
    DECLARE_AI_SCRIPT_TYPE(CAICmdRegen)
public:
    bool Compile(const char* const* args, int count) override;
    bool Update(CAIScriptHandle* owner) const override;
    // Own data: maximum, interval, per wave, kind count, then that many kinds.
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    int32_t m_nMaximum = 0;
    int32_t m_nInterval = 0;
    int32_t m_nPerWave = 0;
    int32_t m_nKindCount = 0;
    int32_t m_nKinds[IAIScriptUnit::kMaxSummonKinds] = {};
};

// ---------------------------------------------------------------- counters and flags

// "setcount": counter k := value. (instant)
class CAICmdSetCount : public CAICmdCounterValue {
    DECLARE_AI_SCRIPT_TYPE(CAICmdSetCount)
public:
    bool Update(CAIScriptHandle* owner) const override;
};

// "addcount": counter k += value, wrapping at the 32-bit
// range. (instant)
class CAICmdAddCount : public CAICmdCounterValue {
    DECLARE_AI_SCRIPT_TYPE(CAICmdAddCount)
public:
    bool Update(CAIScriptHandle* owner) const override;
};

// "invincible": damage is ignored while on. (instant)
class CAICmdInvincible : public CAICmdFlag {
    DECLARE_AI_SCRIPT_TYPE(CAICmdInvincible)
public:
    bool Update(CAIScriptHandle* owner) const override;
};

// "dash": run instead of walk while on. (instant)
class CAICmdDash : public CAICmdFlag {
    DECLARE_AI_SCRIPT_TYPE(CAICmdDash)
public:
    bool Update(CAIScriptHandle* owner) const override;
};

// ---------------------------------------------------------------- looks

// "shadow": the after-image trail length, a real number truncated toward
// zero (instant).
class CAICmdShadow : public CAICommand {
    DECLARE_AI_SCRIPT_TYPE(CAICmdShadow)
public:
    // Numbers beyond the 32-bit range saturate; "nan" gives 0.
    bool Compile(const char* const* args, int count) override;
    bool Update(CAIScriptHandle* owner) const override;
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    int32_t m_nLength = 0;
};

// "color": the draw mode, "normal" or "aurora", and the aurora's phase step
// per logic step (instant).
class CAICmdColor : public CAICommand {
    DECLARE_AI_SCRIPT_TYPE(CAICmdColor)
public:
    bool Compile(const char* const* args, int count) override;
    bool Update(CAIScriptHandle* owner) const override;
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    int32_t m_nMode = 0;
    int32_t m_nSpeed = 0;
};
