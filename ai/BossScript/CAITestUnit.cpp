#include "ai/BossScript/CAITestUnit.h"

#include "ai/MirelAIScript/AIScriptNumber.h"

namespace {
// Builds text of the form "name(a,b,c)"; an empty list gives "name()".
std::string Call(const char* name, std::initializer_list<int> args)
{
    std::string s = name;
    s += '(';
    bool first = true;
    for (int a : args) {
        if (!first)
            s += ',';
        s += std::to_string(a);
        first = false;
    }
    return s + ')';
}
}  // namespace

void CAITestUnit::Record(const char* name, std::initializer_list<int> args)
{
    if (m_bRecording)
        m_Calls.push_back(Call(name, args));
}

void CAITestUnit::SetSpeed(int speed)
{
    m_nSpeed = speed;
    Record("SetSpeed", {speed});
}

void CAITestUnit::SetOrbit(int orbit)
{
    m_nOrbit = orbit;
    Record("SetOrbit", {orbit});
}

void CAITestUnit::Stand()
{
    m_nState = 2;
    Record("Stand()");
}

void CAITestUnit::JumpStart(int speed, int angle, int delay)
{
    m_nJumpLeft = m_nJumpSteps;
    Record("JumpStart", {speed, angle, delay});
}

bool CAITestUnit::JumpStep(int attack, int xmin, int xmax)
{
    Record("JumpStep", {attack, xmin, xmax});
    // Each step after JumpStart lowers the count. Example: with m_nJumpSteps at 3 the calls return
    // false, false, true and then keep returning true, and with 0 the first step already returns
    // true.
    if (m_nJumpLeft > 0)
        --m_nJumpLeft;
    return m_nJumpLeft == 0;
}

void CAITestUnit::AttackStart(int attack)
{
    m_nAttackLeft = m_nAttackSteps;
    Record("AttackStart", {attack});
}

// Counts down like JumpStep but records nothing, so polling it leaves the call log unchanged.
bool CAITestUnit::IsAttackEnd()
{
    if (m_nAttackLeft > 0)
        --m_nAttackLeft;
    return m_nAttackLeft == 0;
}

void CAITestUnit::AttackEnd()
{
    m_nAttackLeft = 0;
    Record("AttackEnd()");
}

void CAITestUnit::ChooseTarget(int kind, int policy) { Record("ChooseTarget", {kind, policy}); }

void CAITestUnit::SetGoal(int kind, int a, int b, int c, int d) { Record("SetGoal", {kind, a, b, c, d}); }

void CAITestUnit::SetGoalMode(int mode)
{
    m_nGoalMode = mode;
    Record("SetGoalMode", {mode});
}

void CAITestUnit::FaceByGoalMode() { Record("FaceByGoalMode()"); }

void CAITestUnit::SetGuardRate(int percent)
{
    m_nGuardRate = percent;
    Record("SetGuardRate", {percent});
}

void CAITestUnit::SetCounterRate(int percent)
{
    m_nCounterRate = percent;
    Record("SetCounterRate", {percent});
}

void CAITestUnit::SetInvincible(bool on)
{
    m_bInvincible = on;
    Record("SetInvincible", {on ? 1 : 0});
}

void CAITestUnit::SetRun(bool on)
{
    m_bRun = on;
    Record("SetRun", {on ? 1 : 0});
}

void CAITestUnit::SetSpeedFactor(float factor)
{
    m_fSpeedFactor = factor;
    // The check skips formatting the float when nothing is being recorded.
    if (m_bRecording)
        Record("SetSpeedFactor(" + AIScriptFormatFloat(factor) + ")");
}

void CAITestUnit::SetTrailLength(int length)
{
    m_nTrailLength = length;
    Record("SetTrailLength", {length});
}

void CAITestUnit::SetDrawMode(int mode, int speed)
{
    m_nDrawMode = mode;
    m_nColorSpeed = speed;
    Record("SetDrawMode", {mode, speed});
}

void CAITestUnit::SetSummon(int maximum, int interval, int perWave, const int* kinds, int kindCount)
{
    m_nSummonMax = maximum;
    m_nSummonInterval = interval;
    m_nSummonPerWave = perWave;
    m_nSummonKindCount = kindCount;
    // Kinds beyond kMaxSummonKinds are not stored, though m_nSummonKindCount keeps the full count
    // passed in.
    for (int i = 0; i < kindCount && i < kMaxSummonKinds; ++i)
        m_nSummonKind[i] = kinds[i];
    if (!m_bRecording)
        return;
    std::string s = Call("SetSummon", {maximum, interval, perWave});
    // Drops the closing parenthesis so the kind numbers can follow, giving text such as
    // "SetSummon(5,30,2,7,8)".
    s.pop_back();
    for (int i = 0; i < kindCount && i < kMaxSummonKinds; ++i)
        s += ',' + std::to_string(kinds[i]);
    Record(s + ")");
}

int& CAITestUnit::Counter(int k)
{
    static int s_nOutside = 0;  // never reached: counter numbers are checked at compile and load
    return k >= 0 && k < kCounters ? m_nCounter[k] : s_nOutside;
}

std::vector<std::string> CAITestUnit::TakeCalls()
{
    std::vector<std::string> calls;
    // Swapping with an empty vector returns the log and leaves m_Calls empty for the next batch.
    calls.swap(m_Calls);
    return calls;
}
