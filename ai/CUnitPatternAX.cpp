/*
 * Gives common enemies their moves from an AX file. Load fills per-range boxes, move weights,
 * attack thresholds and propensities, and UpdateTarget chooses which player is tracked. A decision
 * finds the range whose box holds the distance, copies that range's weights into m_Cur and takes a
 * propensity as the routine number; DoPattern then sets the facing and RunRoutine calls one of
 * Pattern0 to Pattern9. The routines read m_Cur, m_ptTarget, m_nTargetState and m_nLastMsg, and
 * each draws all its rolls at its start, so a routine always takes the same number of random draws
 * whatever it returns.
 */
#include "ai/CUnitPatternAX.h"

#include <cmath>
#include <cstdint>

#include "ai/CPatternFileReader.h"
#include "core/Random.h"

namespace {

// The source name the file's boxes report.
constexpr const char* SOURCE = "UnitPatternAX";

// Message ids the routines use by number.
constexpr int STAND = 2;
constexpr int ATTACK_N1 = 25;
constexpr int ATTACK_N2 = 26;
constexpr int ATTACK_JA1 = 29;
constexpr int ATTACK_S1 = 27;

bool Odd(int r) { return (r & 1) != 0; }

// Airborne states: jumps, jump attacks and the dash attack.
bool InAir(int s) { return s == 23 || s == 24 || s == 29 || s == 30 || s == 31; }
// The same, and running.
bool Rushing(int s) { return s == 21 || InAir(s); }
// Knocked down or getting up.
bool Floored(int s) { return s == 47 || s == 22; }
bool AfterAttack(int last) { return last == ATTACK_N1 || last == ATTACK_N2; }

// The file's weights may be any int: their sums and differences are taken
// in 64 bits.
int64_t Wide(int v) { return v; }

// A float truncated toward zero; values beyond the int range saturate and a
// NaN reads as 0.
int Trunc(float v)
{
    if (!(v == v))
        return 0;
    // 2147483648 is 2 to the 31st; a float at or beyond it cannot be cast to int, so it saturates
    // before the cast.
    if (v >= 2147483648.0f)
        return INT32_MAX;
    if (v <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int>(v);
}

// Greater minus smaller of the two magnitudes.
int MagnitudeGap(float a, float b)
{
    float ma = std::fabs(a), mb = std::fabs(b);
    // Magnitudes, not positions: a = -30 and b = 50 give 50 - 30 = 20, not 80.
    return Trunc(ma > mb ? ma - mb : mb - ma);
}

int64_t Distance(const SPatternPoint& enemy, const SPatternPoint& p)
{
    // Coordinates are truncated first and the root is truncated after, so (0,0) to (3.9,4.2) reads
    // as (3,4) and gives 5.
    int64_t dx = static_cast<int64_t>(Trunc(enemy.x)) - Trunc(p.x);
    int64_t dy = static_cast<int64_t>(Trunc(enemy.y)) - Trunc(p.y);
    return static_cast<int64_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

// m, or its twin two ids on (the same step toward the other side) when
// other holds.
int Turn(int m, bool other) { return other ? m + 2 : m; }

}  // namespace

// Loading

bool CUnitPatternAX::ReadBoxes(CPatternFileReader& file, int boxLine)
{
    static const char* const keys[6] = {"R1X", "R1Y", "R2X", "R2Y", "R3X", "R3Y"};
    int v[6];
    if (!file.ReadLine(keys, 6, boxLine, v))
        return false;
    // Box n is the reach of range n+1: R1X and R1Y go to m_fBox[0], R3X and R3Y to m_fBox[2].
    for (int n = 0; n < 3; ++n) {
        m_fBox[n].x = static_cast<float>(v[2 * n]);
        m_fBox[n].y = static_cast<float>(v[2 * n + 1]);
    }
    return true;
}

bool CUnitPatternAX::ReadMoves(CPatternFileReader& file, int boxLine)
{
    static const char* const keys[9] = {"R1_FRONT", "R1_SIDE",  "R1_BACK", "R2_FRONT", "R2_SIDE",
                                        "R2_BACK",  "R3_FRONT", "R3_SIDE", "R3_BACK"};
    int v[9];
    if (!file.ReadLine(keys, 9, boxLine, v))
        return false;
    // The nine values fill the 3 by 3 table row by row, so v[4], R2_SIDE, lands in m_nMove[1][1].
    for (int i = 0; i < 9; ++i)
        m_nMove[i / 3][i % 3] = v[i];
    return true;
}

bool CUnitPatternAX::ReadAttacks(CPatternFileReader& file, int boxLine)
{
    static const char* const keys[9] = {"R1_ATT",  "R2_ATT",  "R3_ATT",  "R1_AT_A", "R1_AT_B",
                                        "R2_AT_A", "R2_AT_B", "R3_AT_A", "R3_AT_B"};
    int v[9];
    if (!file.ReadLine(keys, 9, boxLine, v))
        return false;
    // The three ATT values come first, then an A and B pair per range, so range n=1 takes v[5] and
    // v[6]; the jump and special thresholds are left as they were.
    for (int n = 0; n < 3; ++n) {
        m_nAtt[n] = v[n];
        m_nAtA[n] = v[3 + 2 * n];
        m_nAtB[n] = v[4 + 2 * n];
    }
    return true;
}

bool CUnitPatternAX::ReadPropensities(CPatternFileReader& file, int boxLine)
{
    static const char* const keys[6] = {"R1_Propensity_M", "R1_Propensity_S", "R2_Propensity_M",
                                        "R2_Propensity_S", "R3_Propensity_M", "R3_Propensity_S"};
    int v[6];
    if (!file.ReadLine(keys, 6, boxLine, v))
        return false;
    for (int n = 0; n < 3; ++n) {
        m_nPropM[n] = v[2 * n];
        m_nPropS[n] = v[2 * n + 1];
    }
    return true;
}

std::string CUnitPatternAX::PatternPath(const char* folder, const char* name, int difficulty)
{
    static const char* const suffix[3] = {"_E.txt", "_N.txt", "_H.txt"};
    std::string path = folder;
    path += name != nullptr ? name : "";
    // A difficulty outside 0..2 adds no suffix; name X at difficulty 1 gives
    // AX_DATA\COMMONMOB\X_N.txt.
    if (difficulty >= 0 && difficulty <= 2)
        path += suffix[difficulty];
    return path;
}

int CUnitPatternAX::Load(const char* name, int difficulty)
{
    // Each number passed is the line the first key's box reports, four more for every key after
    // it; the result is 1 whether or not the file opened.
    CPatternFileReader file(SOURCE);
    // A missing line leaves its values and those of the lines after it.
    if (file.Open(PatternPath("AX_DATA\\COMMONMOB\\", name, difficulty).c_str()))
        (void)(ReadBoxes(file, 89) && ReadMoves(file, 117) && ReadAttacks(file, 157) && ReadPropensities(file, 197));
    return 1;
}

// Targets

int CUnitPatternAX::UpdateTarget(float x, float y, float p1x, float p1y, int p1State, float p2x, float p2y, int p2State,
                                 bool force)
{
    // The count grows on forced calls too, but only a non-forced call at 80 or more compares the
    // two distances and restarts the count.
    ++m_nUpdateCount;
    m_ptCand1 = {p1x, p1y};
    m_nCand1State = p1State;
    m_ptCand2 = {p2x, p2y};
    m_nCand2State = p2State;
    if (force) {
        TrackFirst();
        return 1;
    }
    if (m_nUpdateCount >= 80) {
        m_nUpdateCount = 0;
        SPatternPoint enemy{x, y};
        // The second player is tracked only when strictly nearer, so a tie keeps the first.
        m_bTrackSecond = Distance(enemy, m_ptCand1) > Distance(enemy, m_ptCand2);
    }
    if (m_bTrackSecond) {
        m_ptTarget = m_ptCand2;
        m_nTargetState = m_nCand2State;
    } else {
        TrackFirst();
    }
    return 1;
}

void CUnitPatternAX::TrackFirst()
{
    m_ptTarget = m_ptCand1;
    m_nTargetState = m_nCand1State;
}

void CUnitPatternAX::TrackedDistances(float x, float y, int* dx, int* dy) const
{
    *dx = MagnitudeGap(x, m_ptTarget.x);
    *dy = MagnitudeGap(y, m_ptTarget.y);
}

// Decisions

int CUnitPatternAX::WalkMessage(int direction) { return direction == 8 ? STAND : direction + 7; }

// Every roll of the decisions is Random() % 100, compared with the file's weights.
int CUnitPatternAX::Roll() { return Random() % 100; }

int CUnitPatternAX::AttackPick(int r, int d) const
{
    // The thresholds are cumulative: with A 30, B 60, J 60 and S 70, a roll of 65 gives the
    // special attack, 75 gives d, and no roll reaches the jump attack.
    if (r < m_Cur.nAtA)
        return ATTACK_N1;
    if (r < m_Cur.nAtB)
        return ATTACK_N2;
    if (r < m_Cur.nAtJ)
        return ATTACK_JA1;
    if (r < m_Cur.nAtS)
        return ATTACK_S1;
    return d;
}

void CUnitPatternAX::SelectRange(int dx, int dy)
{
    float fx = static_cast<float>(dx), fy = static_cast<float>(dy);
    // Boxes are tried from range 3 down, so the highest-numbered box holding both gaps wins: boxes
    // R1 (300,100), R2 (150,60) and R3 (50,20) with gaps (100,30) give range 2, and gaps outside
    // all three give 0.
    m_nRange = 0;
    for (int n = 3; n >= 1 && m_nRange == 0; --n)
        if (fx <= m_fBox[n - 1].x && fy <= m_fBox[n - 1].y)
            m_nRange = n;
}

bool CUnitPatternAX::PrepareDecision(int dx, int dy, int sideEvery, bool allWeights, int* pattern)
{
    SelectRange(dx, dy);
    // The roll is drawn before the range is checked, so a decision outside every range still takes
    // one draw.
    int r = Roll();
    if (m_nRange == 0)
        return false;
    // The same roll later picks the propensity: with sideEvery 10, r 30 takes the side one and r
    // 31 the main one.
    int n = m_nRange - 1;
    m_Cur.nFront = m_nMove[n][0];
    m_Cur.nSide = m_nMove[n][1];
    m_Cur.nBack = m_nMove[n][2];
    m_Cur.nAtt = m_nAtt[n];
    m_Cur.nAtA = m_nAtA[n];
    m_Cur.nAtB = m_nAtB[n];
    // Without allWeights the jump and special thresholds are 0, so AttackPick never returns those
    // two for a roll of 0 or more.
    m_Cur.nAtJ = allWeights ? m_nAtJ[n] : 0;
    m_Cur.nAtS = allWeights ? m_nAtS[n] : 0;
    *pattern = r % sideEvery == 0 ? m_nPropS[n] : m_nPropM[n];
    return true;
}

int CUnitPatternAX::DecidePattern(float x, float y, int direction, int dx, int dy)
{
    // The first player is tracked here whatever UpdateTarget chose, while dx and dy come from the
    // caller.
    TrackFirst();
    int pattern = 0;
    if (!PrepareDecision(dx, dy, 10, false, &pattern))
        return WalkMessage(direction);
    return DoPattern(x, y, direction, dx, dy, pattern, m_nRange);
}

int CUnitPatternAX::DecidePatternTracked(float x, float y, int direction)
{
    int dx = 0, dy = 0;
    // Here the gaps are measured to the tracked target, and the side propensity comes on every
    // fourth roll value.
    TrackedDistances(x, y, &dx, &dy);
    int pattern = 0;
    if (!PrepareDecision(dx, dy, 4, false, &pattern))
        return WalkMessage(direction);
    return DoPattern(x, y, direction, dx, dy, pattern, m_nRange);
}

int CUnitPatternAX::DoPattern(float x, float y, int direction, int dx, int dy, int pattern, int range)
{
    if (pattern < 0 || pattern > 9)
        return STAND;
    if (pattern != 3)
        m_bFacing = x <= m_ptTarget.x;
    return RunRoutine(x, y, direction, dx, dy, pattern, range);
}

int CUnitPatternAX::RunRoutine(float x, float y, int direction, int dx, int dy, int pattern, int range)
{
    using Routine = int (CUnitPatternAX::*)(float, float, int, int, int, int);
    static constexpr Routine routines[10] = {
        &CUnitPatternAX::Pattern0, &CUnitPatternAX::Pattern1, &CUnitPatternAX::Pattern2, &CUnitPatternAX::Pattern3,
        &CUnitPatternAX::Pattern4, &CUnitPatternAX::Pattern5, &CUnitPatternAX::Pattern6, &CUnitPatternAX::Pattern7,
        &CUnitPatternAX::Pattern8, &CUnitPatternAX::Pattern9};
    // The check keeps the table index in 0..9 for any caller, not only DoPattern.
    if (pattern < 0 || pattern > 9)
        return STAND;
    return (this->*routines[pattern])(x, y, direction, dx, dy, range);
}

// The routines.  T is the tracked target, L the last decision.

int CUnitPatternAX::Pattern0(float x, float y, int direction, int, int, int)
{
    int r1 = Roll(), r2 = Roll();
    const SPatternPoint& t = m_ptTarget;
    int a = r1 < m_Cur.nAtt ? AttackPick(r2, STAND) : STAND;
    // Below the side weight it walks on, at the back weight or above it gives a, and between the
    // two a vertical step 17 or 18, moved to 19 or 20 when the enemy is right of the target.
    if (r2 < m_Cur.nSide)
        return WalkMessage(direction);
    if (r2 >= m_Cur.nBack)
        return a;
    return Turn(y >= t.y ? 17 : 18, x > t.x);
}

int CUnitPatternAX::Pattern1(float x, float y, int, int, int, int)
{
    int r1 = Roll(), r2 = Roll(), r3 = Roll();
    const SPatternPoint& t = m_ptTarget;
    // The close range's weights in every range.
    int front = m_nMove[2][0], side = m_nMove[2][1], back = m_nMove[2][2];
    int s = m_nTargetState;
    // Thirty is added to the attack chance while the target jumps or jump-attacks (23, 24, 29, 30,
    // not the dash 31), so an ATT of 40 becomes 70.
    int64_t a = Wide(m_nAtt[2]) + (s == 23 || s == 24 || s == 29 || s == 30 ? 30 : 0);
    bool down = y <= t.y;
    if (r1 < a) {
        // It attacks unless the last decision was a normal attack and the target is down; then it
        // moves instead of striking again.
        if (!AfterAttack(m_nLastMsg) || !Floored(s))
            return AttackPick(r2, STAND);
        if (r2 >= front)
            return x > t.x ? 16 : 15;
        // The side slice is a difference: front 20 and side 50 make an r3 below 30 take the
        // diagonal.
        if (r3 >= Wide(side) - front)
            return down ? 8 : 7;
        return x > t.x ? (down ? 14 : 13) : (down ? 12 : 11);
    }
    if (r2 < front) {
        if (r3 < Wide(side) - front)
            return x < t.x ? (down ? 14 : 13) : (down ? 12 : 11);
        return down ? 8 : 7;
    }
    if (r3 >= Wide(back) - side)
        return STAND;
    return x > t.x ? 16 : 15;
}

int CUnitPatternAX::Pattern2(float x, float y, int, int, int, int range)
{
    int r1 = Roll(), r2 = Roll(), r3 = Roll();
    // All three rolls are drawn before this check, so the other ranges also use up three draws.
    if (range != 3)
        return STAND;
    const SPatternPoint& t = m_ptTarget;
    const SPatternWeights& w = m_Cur;
    bool down = y <= t.y;
    int m = 0;
    if (r1 < w.nAtt) {
        if (!AfterAttack(m_nLastMsg) || !Floored(m_nTargetState))
            return AttackPick(r2, STAND);
        if (r1 % 10 == 0)
            m = down ? 12 : 11;
        else if (r2 >= w.nSide)
            return x <= t.x ? 15 : 16;
        else if (r3 >= Wide(w.nBack) - w.nSide)
            return down ? 7 : 8;
        else
            m = down ? 17 : 18;
    } else if (r1 % 10 == 0) {
        return x <= t.x ? (down ? 12 : 11) : (down ? 14 : 13);
    } else {
        if (r2 >= w.nSide)
            return x <= t.x ? 15 : 16;
        if (r3 >= Wide(w.nBack) - w.nSide)
            return down ? 7 : 8;
        m = down ? 17 : 18;
    }
    return Turn(m, x > t.x);
}

int CUnitPatternAX::Pattern3(float x, float, int, int dx, int, int)
{
    int r1 = Roll(), r2 = Roll(), r3 = Roll();
    const SPatternPoint& t = m_ptTarget;
    const SPatternWeights& w = m_Cur;
    bool targetRight = x <= t.x;
    int a = STAND;
    // Two thirds of the way from range 3's width to range 2's: widths 50 and 200 give 50 + 150 *
    // 0.667 = 150.
    float reach = m_fBox[2].x + (m_fBox[1].x - m_fBox[2].x) * 0.6666667f;
    // Turned away from a target that is near enough: turn round and strike.
    if (static_cast<float>(dx) < reach && m_bFacing != targetRight && r1 % 5 != 0) {
        m_bFacing = targetRight;
        // The same r1 that passed r1 % 5 now picks the attack, which is kept as the fallback for
        // the checks below.
        a = AttackPick(r1, STAND);
    }
    if (r1 < w.nAtt) {
        m_bFacing = targetRight;
        return AttackPick(r2, a);
    }
    if (r2 < w.nFront)
        return x > t.x ? 9 : 10;
    if (r2 >= w.nSide) {
        if (r2 >= w.nBack)
            return a;
        return x <= t.x ? 9 : 10;
    }
    bool u = Odd(r3);
    if (r3 < w.nFront)
        return x > t.x ? (u ? 11 : 12) : (u ? 13 : 14);
    if (r3 < w.nSide || r3 >= w.nBack)
        return u ? 7 : 8;
    return x < t.x ? (u ? 11 : 12) : (u ? 13 : 14);
}

namespace {
// The diagonal that carries on a walk upward (first) or downward (second),
// by the last decision L; -1 when L was neither.
int KeepDiagonal(int last, int diagonal, int up, int down)
{
    // With diagonal 11, a last 7, 11, 17 or 19 keeps going up, and a last 8, 12, 18 or 20 keeps
    // going down.
    if (last == 7 || last == diagonal || last == 17 || last == 19)
        return up;
    if (last == 8 || last == diagonal + 1 || last == 18 || last == 20)
        return down;
    return -1;
}
}  // namespace

int CUnitPatternAX::Pattern4(float x, float, int, int, int, int range)
{
    int r1 = Roll(), r2 = Roll(), r3 = Roll();
    const SPatternPoint& t = m_ptTarget;
    const SPatternWeights& w = m_Cur;
    int L = m_nLastMsg;
    int a = STAND;
    // In range 3 the target's state scales the attack chance: half of ATT for states 21 to 31, a
    // quarter for the others, and state 32 gives one of four steps by r1 % 4.
    if (range == 3) {
        int s = m_nTargetState;
        if (s >= 21 && s <= 31) {
            // With ATT 60 and state 21, an r1 of 30 or more steps up or down by its parity, and a
            // lower r1 sets a and then attacks below.
            if (r1 >= w.nAtt / 2)
                return Odd(r1) ? 7 : 8;
            a = AttackPick(r2, STAND);
        } else if (s == 32) {
            switch (r1 % 4) {
            case 0:
                return 7;
            case 1:
                return 8;
            case 2:
                return x > t.x ? 19 : 17;
            default:
                return x < t.x ? 19 : 17;
            }
        } else {
            if (r1 >= w.nAtt / 4)
                return Odd(r1) ? 7 : 8;
            a = AttackPick(r2, STAND);
        }
    }
    if (r1 < w.nAtt)
        return AttackPick(r2, a);
    bool u = Odd(r3);
    bool right = x >= t.x;
    if (r2 < w.nFront) {
        if (r3 >= w.nSide)
            return right ? 9 : 10;
        int m = right ? KeepDiagonal(L, 11, 11, 12) : KeepDiagonal(L, 13, 13, 14);
        if (m >= 0)
            return m;
        return right ? (u ? 11 : 12) : (u ? 13 : 14);
    }
    if (r2 < w.nSide)
        return L == 7 || L == 8 ? L : (u ? 7 : 8);
    if (r2 < w.nBack) {
        if (r3 >= w.nSide)
            return right ? 16 : 15;
        int m = right ? KeepDiagonal(L, 11, 19, 20) : KeepDiagonal(L, 13, 17, 18);
        if (m >= 0)
            return m;
        return right ? (u ? 19 : 20) : (u ? 17 : 18);
    }
    return a;
}

int CUnitPatternAX::Pattern5(float x, float y, int, int, int dy, int range)
{
    int r1 = Roll(), r2 = Roll(), r3 = Roll(), r4 = Roll(), r5 = Roll(), r6 = Roll();
    const SPatternPoint& t = m_ptTarget;
    const SPatternWeights& w = m_Cur;
    // A quick second normal attack on one r1 value in four, when an airborne target is within 20
    // vertically in ranges 1 or 2.
    if (dy <= 20 && (range == 1 || range == 2) && InAir(m_nTargetState) && r1 % 4 == 0)
        return ATTACK_N2;
    if (r1 < w.nAtt)
        return AttackPick(r2, STAND);
    bool f = r4 < w.nFront, g = r5 < Wide(w.nSide) - w.nFront, h = r6 < Wide(w.nBack) - w.nSide;
    // Front and back cannot both hold: an even r2 drops back, an odd one drops front.
    if (f && h) {
        if (!Odd(r2))
            h = false;
        else
            f = false;
    }
    if (!f && !g && !h) {
        // With none of the three, m is one of 7..14 for a non-negative r3; toward a target on the
        // right 9, 11 and 12 become 15, 17 and 18, and toward one on the left 10, 13 and 14 become
        // 16, 19 and 20.
        int m = 7 + r3 % 8;
        if (x <= t.x) {
            if (m == 11)
                m = 17;
            else if (m == 12)
                m = 18;
            else if (m == 9)
                m = 15;
        } else {
            if (m == 13)
                m = 19;
            else if (m == 14)
                m = 20;
            else if (m == 10)
                m = 16;
        }
        return m;
    }
    if (r3 < w.nFront) {
        if (!g)
            return x >= t.x ? 9 : 10;
        return Turn(y <= t.y ? 12 : 11, x < t.x);
    }
    if (r3 >= Wide(w.nSide) - w.nFront) {
        if (r3 >= Wide(w.nBack) - w.nSide)
            return STAND;
        if (g)
            return Turn(y >= t.y ? 18 : 17, x > t.x);
        return x <= t.x ? 15 : 16;
    }
    if (f)
        return Turn(y <= t.y ? 12 : 11, x < t.x);
    if (!h)
        return Odd(r2) ? 7 : 8;
    return Turn(y >= t.y ? 18 : 17, x > t.x);
}

int CUnitPatternAX::Pattern6(float x, float y, int, int, int dy, int range)
{
    int r1 = Roll(), r2 = Roll(), r3 = Roll();
    const SPatternPoint& t = m_ptTarget;
    const SPatternWeights& w = m_Cur;
    // An odd r1 strikes at once at an airborne target close in height in ranges 1 or 2.
    if (dy <= 20 && (range == 1 || range == 2) && InAir(m_nTargetState) && Odd(r1))
        return ATTACK_N1;
    if (r1 < w.nAtt)
        return AttackPick(r2, STAND);
    if (r3 <= w.nBack) {
        if (Wide(w.nFront) + r3 < w.nSide)
            return y >= t.y ? 8 : 7;
        return x <= t.x ? 15 : 16;
    }
    if (r2 % 10 != 0)
        return STAND;
    return Turn(y >= t.y ? 18 : 17, x > t.x);
}

int CUnitPatternAX::Pattern7(float x, float y, int, int, int dy, int)
{
    int r1 = Roll(), r2 = Roll(), r3 = Roll(), r4 = Roll();
    const SPatternPoint& t = m_ptTarget;
    const SPatternWeights& w = m_Cur;
    if (dy < 21 && InAir(m_nTargetState) && Odd(r4))
        return ATTACK_N1;
    if (r1 < 20)
        return STAND;
    if (r2 < w.nAtt)
        return AttackPick(r3, STAND);
    if (r3 % 10 == 0)
        return x >= t.x ? 9 : 10;
    int m = 0;
    if (r3 <= w.nBack) {
        if (Wide(w.nFront) + r3 < w.nSide)
            return Odd(r1) ? 7 : 8;
        if (r3 >= w.nSide && r3 < w.nBack)
            return x >= t.x ? 16 : 15;
        if (r3 >= w.nFront)
            return STAND;
        m = y <= t.y ? 12 : 11;
    } else {
        if (r2 % 5 != 0)
            return STAND;
        m = y >= t.y ? 18 : 17;
    }
    return Turn(m, x > t.x);
}

namespace {
// Step aside from a running or airborne target: straight up or down when
// the roll reaches q, else diagonally away.
int Sidestep(float x, float y, const SPatternPoint& t, int r1, int64_t q)
{
    // Up when above the target in y, down otherwise; x > t.x picks 19 or 20 over 17 or 18.
    if (y < t.y)
        return r1 >= q ? 7 : (x > t.x ? 19 : 17);
    return r1 >= q ? 8 : (x > t.x ? 20 : 18);
}
}  // namespace

int CUnitPatternAX::Pattern8(float x, float y, int, int, int dy, int)
{
    int r1 = Roll(), r2 = Roll(), r3 = Roll();
    Random();  // one more step, not used
    const SPatternPoint& t = m_ptTarget;
    const SPatternWeights& w = m_Cur;
    // Within 40 vertically of a running or airborne target it always steps aside, with q = back -
    // side + front, so back 80, side 50 and front 20 give q 50.
    if (dy < 41 && Rushing(m_nTargetState))
        return Sidestep(x, y, t, r1, Wide(w.nBack) - w.nSide + w.nFront);
    if (r2 < w.nAtt / 2)
        return AttackPick(r3, STAND);
    if (r3 % 10 == 0)
        return x >= t.x ? 9 : 10;
    int m = 0;
    if (r3 <= w.nBack) {
        if (Wide(w.nFront) + r3 < w.nSide)
            return Odd(r1) ? 7 : 8;
        if (r3 >= w.nFront)
            return STAND;
        m = y >= t.y ? 12 : 11;
    } else {
        if (r2 % 5 != 0)
            return STAND;
        m = y >= t.y ? 18 : 17;
    }
    return Turn(m, x > t.x);
}

int CUnitPatternAX::Pattern9(float x, float y, int, int, int dy, int)
{
    int r1 = Roll(), r2 = Roll(), r3 = Roll();
    const SPatternPoint& t = m_ptTarget;
    const SPatternWeights& w = m_Cur;
    // Against a rushing target, r2 below 30 steps aside and 30..79 attacks; from 80 it falls
    // through.
    if (dy < 41 && Rushing(m_nTargetState)) {
        if (r2 < 30)
            return Sidestep(x, y, t, r1, Wide(w.nBack) - w.nSide + w.nFront);
        if (r2 < 80)
            return AttackPick(r3, STAND);
    }
    // Any r1 not ending in 0 goes straight to the two normal attacks by A and B, standing past
    // them, without checking ATT.
    if (r1 % 10 != 0)
        return r3 < w.nAtA ? ATTACK_N1 : r3 < w.nAtB ? ATTACK_N2 : STAND;
    if (r2 < w.nAtt)
        return AttackPick(r3, STAND);
    int m = 0;
    if (r3 >= w.nSide) {
        if (r3 >= w.nBack)
            return STAND;
        m = y >= t.y ? 18 : 17;
    } else if (r3 >= w.nFront) {
        return Odd(r1) ? 7 : 8;
    } else if (Odd(r3)) {
        return y >= t.y ? 9 : 10;
    } else {
        // The parity of r2 decides whether lower means y at or below the target's or at or above
        // it.
        bool lower = Odd(r2) ? y >= t.y : y <= t.y;
        m = lower ? 12 : 11;
    }
    return Turn(m, x > t.x);
}
