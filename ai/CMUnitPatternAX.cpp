#include "ai/CMUnitPatternAX.h"

#include "ai/CPatternFileReader.h"
#include "core/Random.h"

namespace {
// The source name the file's boxes report, and the message ids it uses by
// number.
constexpr const char* kSource = "MUnitPatternAX";
constexpr int kMsgStand = 2;
constexpr int kMsgAttackJA1 = 29;
}  // namespace

int CMUnitPatternAX::Load(const char* name, int kind, int difficulty)
{
    static const char* const attKeys[15] = {"R1_ATT",  "R2_ATT",  "R3_ATT",  "R1_AT_A", "R1_AT_B",
                                            "R1_AT_J", "R1_AT_S", "R2_AT_A", "R2_AT_B", "R2_AT_J",
                                            "R2_AT_S", "R3_AT_A", "R3_AT_B", "R3_AT_J", "R3_AT_S"};
    static const char* const reachKeys[2] = {"AT_S_R", "AT_J_R"};
    m_nKind = kind;
    CPatternFileReader file(kSource);
    if (!file.Open(PatternPath("AX_DATA\\MIDDLEMOB\\", name, difficulty).c_str()))
        return 1;
    // A missing line leaves its values and those of the lines after it.
    if (!ReadBoxes(file, 73) || !ReadMoves(file, 101))
        return 1;
    int v[15];
    if (!file.ReadLine(attKeys, 15, 141, v))
        return 1;
    for (int n = 0; n < 3; ++n) {
        m_nAtt[n] = v[n];
        m_nAtA[n] = v[3 + 4 * n];
        m_nAtB[n] = v[4 + 4 * n];
        m_nAtJ[n] = v[5 + 4 * n];
        m_nAtS[n] = v[6 + 4 * n];
    }
    if (!ReadPropensities(file, 206) || !file.ReadLine(reachKeys, 2, 234, v))
        return 1;
    m_nAtSR = v[0];
    m_nAtJR = v[1];
    return 1;
}

int CMUnitPatternAX::DecidePattern(float x, float y, int direction, int dx, int dy)
{
    int pattern = 0;
    if (!PrepareDecision(dx, dy, 10, true, &pattern))
        return WalkMessage(direction);
    return DoPattern(x, y, direction, dx, dy, pattern, m_nRange);
}

int CMUnitPatternAX::DecidePatternTracked(float x, float y, int direction)
{
    int dx = 0, dy = 0;
    TrackedDistances(x, y, &dx, &dy);
    int pattern = 0;
    if (!PrepareDecision(dx, dy, 4, true, &pattern))
        return WalkMessage(direction);
    return DoPattern(x, y, direction, dx, dy, pattern, m_nRange);
}

int CMUnitPatternAX::DoPattern(float x, float y, int direction, int dx, int dy, int pattern, int range)
{
    // The fighter and the pipe man jump at a first player who runs or dashes
    // at them, one time in five.
    bool counter = m_nKind == KIND_FIGHTER || m_nKind == KIND_PIPE;
    if (counter && (m_nCand1State == 21 || m_nCand1State == 31) && dx < m_nAtJR && dy <= 16 && Random() % 5 == 0) {
        m_bFacing = x <= m_ptCand1.x;
        return kMsgAttackJA1;
    }
    if (pattern < 0 || pattern > 9)
        return kMsgStand;
    // The facing follows the first player, whichever player is tracked.
    if (pattern != 3)
        m_bFacing = x <= m_ptCand1.x;
    return RunRoutine(x, y, direction, dx, dy, pattern, range);
}
