#pragma once
// The attack-pattern object of a common enemy.  Filled once from the
// enemy's AX file ("AX_DATA\COMMONMOB\<name>_E.txt" and so on), it answers
// each request of an idle enemy with the id of the next message the enemy
// sends itself: a walk, a stand or an attack.  It also keeps track of which
// of two players the enemy follows.
//
// Positions and unit states come in as plain numbers: x is the enemy's x,
// y its floor line (its screen y for UpdateTarget), a player's y its floor
// line; a unit's state is the id of the message that started its action.
// Every roll is one step of the shared Random taken modulo 100, so the
// number of draws each decision takes is part of the behaviour.
#include <string>

struct SPatternPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// The weights of one range, copied for one decision.
struct SPatternWeights {
    int nFront = 0;
    int nSide = 0;
    int nBack = 0;
    int nAtt = 0;
    int nAtA = 0;
    int nAtB = 0;
    int nAtJ = 0;
    int nAtS = 0;
};

class CPatternFileReader;

class CUnitPatternAX {
public:
    CUnitPatternAX() = default;
    virtual ~CUnitPatternAX() = default;

    // Reads the common AX file of the name and difficulty (0 Easy, 1 Normal,
    // 2 Hard; any other adds no suffix) from the main pack.  A file that
    // cannot be read leaves every value as it was.  Always 1.
    int Load(const char* name, int difficulty);

    // Stores both players and keeps the tracked target current; force (only
    // one player present) tracks the first one.  The choice between two
    // players is made again on the call that finds m_nUpdateCount at 80 or
    // more.  Always 1.
    int UpdateTarget(float x, float y, float p1x, float p1y, int p1State, float p2x, float p2y, int p2State,
                     bool force);
    // One-player decision; dx, dy: the distances to the first player.
    int DecidePattern(float x, float y, int direction, int dx, int dy);
    // Two-player decision against the tracked target.
    int DecidePatternTracked(float x, float y, int direction);
    void SelectRange(int dx, int dy);
    int DoPattern(float x, float y, int direction, int dx, int dy, int pattern, int range);

    int Pattern0(float x, float y, int direction, int dx, int dy, int range);
    int Pattern1(float x, float y, int direction, int dx, int dy, int range);
    int Pattern2(float x, float y, int direction, int dx, int dy, int range);
    int Pattern3(float x, float y, int direction, int dx, int dy, int range);
    int Pattern4(float x, float y, int direction, int dx, int dy, int range);
    int Pattern5(float x, float y, int direction, int dx, int dy, int range);
    int Pattern6(float x, float y, int direction, int dx, int dy, int range);
    int Pattern7(float x, float y, int direction, int dx, int dy, int range);
    int Pattern8(float x, float y, int direction, int dx, int dy, int range);
    int Pattern9(float x, float y, int direction, int dx, int dy, int range);

    // The walk message of a direction code (code + 7), a stand for code 8.
    static int WalkMessage(int direction);
    // One roll: Random() % 100.
    static int Roll();
    // The attack whose cumulative threshold the roll falls under, else d.
    int AttackPick(int roll, int d) const;

    int m_nLastMsg = 2;
    SPatternPoint m_fBox[3];
    int m_nMove[3][3] = {};  // FRONT, SIDE, BACK of ranges 1 to 3
    int m_nAtt[3] = {};
    int m_nAtA[3] = {};
    int m_nAtB[3] = {};
    int m_nAtJ[3] = {};  // filled by the middle file only
    int m_nAtS[3] = {};
    bool m_bTrackSecond = false;
    bool m_bFacing = false;  // true = right
    SPatternWeights m_Cur;
    int m_nPropM[3] = {};
    int m_nPropS[3] = {};
    SPatternPoint m_ptCand1;
    SPatternPoint m_ptCand2;
    SPatternPoint m_ptTarget;
    int m_nCand1State = 2;
    int m_nCand2State = 2;
    int m_nTargetState = 2;
    int m_nRange = 0;
    int m_nUpdateCount = 0;

protected:
    // The folder (such as "AX_DATA\COMMONMOB\"), the name and the suffix of
    // the difficulty.
    static std::string PatternPath(const char* folder, const char* name, int difficulty);
    // The lines the common and the middle file share; each false when the
    // file has no further line.  boxLine: the box line of the first pair.
    bool ReadBoxes(CPatternFileReader& file, int boxLine);
    bool ReadMoves(CPatternFileReader& file, int boxLine);
    bool ReadAttacks(CPatternFileReader& file, int boxLine);
    bool ReadPropensities(CPatternFileReader& file, int boxLine);

    void TrackFirst();
    // The two-player distances to the tracked target.
    void TrackedDistances(float x, float y, int* dx, int* dy) const;
    // Selects the range, draws the choice of routine and copies the range's
    // weights into m_Cur (AT_J and AT_S only with allWeights), the routine
    // to run into pattern.  False when the target lies outside every box.
    bool PrepareDecision(int dx, int dy, int sideEvery, bool allWeights, int* pattern);
    // Runs routine number pattern (0 to 9).
    int RunRoutine(float x, float y, int direction, int dx, int dy, int pattern, int range);
};
