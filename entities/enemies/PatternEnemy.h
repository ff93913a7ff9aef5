#pragma once
// What the common and the middle enemies share: the idle-step decision
// driven by their attack-pattern object, and their handling of the walks
// 13 to 20, damage, stand-up and the end of an action.  The enemy decides
// only while it is not busy; every decision, walk, stand-up, damage and
// chosen attack makes it busy, and the end of an action other than damage
// or dying frees it, so it decides once per finished action.
#include <cmath>

#include "ai/CUnitPatternAX.h"
#include "entities/CGEntityManager.h"
#include "entities/enemies/CIEnemy.h"
#include "sprites/CGSprManager.h"
#include "sprites/CGWorld.h"

// An idle enemy whose floor line is at or above this one steps down (a
// middle enemy is first put on it).  Blows need floor lines within
// CIUnit::FLOOR_REACH, so where a street's ground reaches higher than that
// above the first line below this one, a hero up there is out of every
// enemy's reach.
constexpr float ENEMY_FLOOR_LIMIT = 320.0f;

// The state shared by both kinds of pattern-driven enemy.
struct SPatternEnemyState {
    bool m_bBusy = false;
    int m_nDir1 = 2;  // direction code toward the first player
    int m_nDir2 = 2;  // toward the second
};

// A player as an enemy sees it: its x, floor line and state.
struct SPlayerSeen {
    bool found = false;
    float x = 0.0f, floor = 0.0f;
    int state = MSG_STAND;
};

// The first (index 0) or second player of the stage's player list; a
// handle that resolves to no entity counts as no player.
SPlayerSeen SeePlayer(int index);
// "The greater minus the smaller" of the magnitudes, truncated.
int MagnitudeGap(float a, float b);
// The direction code from the enemy toward a player (px, py its x and floor
// line), with tolerance horizontally and 32 pixels vertically; y is the
// enemy's screen y.
int DirectionCode(float x, float y, float px, float py, int dy, float tolerance);
// Messages 13 to 20, 22, 45 to 49 and the chosen attacks; everything goes
// on to CIEnemy::OnMessage unless dropped.
void PatternEnemyMessage(CIEnemy& self, CUnitPatternAX& pattern, SPatternEnemyState& st, SMessage* msg);
void PatternEnemyActionEnd(CIEnemy& self, SPatternEnemyState& st, SMessage* msg);

// One logic step: the ambush, the players, the target update, the walkable
// area, the floor limit and, when idle, the decision sent to itself; then
// the enemy base's step.  P is the pattern object's class, whose deciders
// the call takes.
template <class P>
void PatternEnemyAct(CIEnemy& self, P& pattern, SPatternEnemyState& st)
{
    // 1. A hiding enemy steps in from behind the players.
    if (self.m_bAmbush && self.m_fX <= static_cast<float>(g_rcCamera.right + 100)) {
        pattern.m_nUpdateCount = 250;
        self.m_bAmbush = 0;
        self.m_fX = static_cast<float>(g_rcCamera.left - 30);
        pattern.m_fBox[0].x += 200.0f;
        self.SendSelf(MSG_FACE_RIGHT);
    }
    // 2. The players.
    const bool two = g_pStage != nullptr && !g_pStage->OnePlayer();
    const SPlayerSeen p1 = SeePlayer(0);
    const int dx1 = MagnitudeGap(self.m_fX, p1.x), dy1 = MagnitudeGap(self.m_fFloorY, p1.floor);
    SPlayerSeen p2;
    int dy2 = 0;
    if (two) {
        p2 = SeePlayer(1);
        dy2 = MagnitudeGap(self.m_fFloorY, p2.floor);
    }
    // 3. The tracked target.
    const int players = p1.found ? (p2.found ? 2 : 1) : 0;
    if (players == 1)
        pattern.UpdateTarget(self.m_fX, self.m_fY, p1.x, p1.floor, p1.state, 0.0f, 0.0f, 0, true);
    else if (players == 2)
        pattern.UpdateTarget(self.m_fX, self.m_fY, p1.x, p1.floor, p1.state, p2.x, p2.floor, p2.state, false);
    // 4. Waiting for the end of an action.
    if (st.m_bBusy) {
        self.CIEnemy::Act();
        return;
    }
    // 5, 6. Back into the walkable area, down below the floor limit.
    int walk = 0;
    if (!self.m_bAmbush && self.m_fX < static_cast<float>(g_rcArea.left))
        walk = MSG_MOVE_RIGHT;
    else if (!self.m_bAmbush && self.m_fX > static_cast<float>(g_rcArea.right))
        walk = MSG_MOVE_LEFT;
    else if (self.m_fFloorY <= ENEMY_FLOOR_LIMIT)
        walk = MSG_MOVE_DOWN;
    if (walk != 0) {
        st.m_bBusy = true;
        self.SendSelf(walk);
        self.CIEnemy::Act();
        return;
    }
    // 7. Directions toward the players.
    const float tolerance = pattern.m_fBox[2].x;
    st.m_nDir1 = DirectionCode(self.m_fX, self.m_fY, p1.x, p1.floor, dy1, tolerance);
    if (two)
        st.m_nDir2 = DirectionCode(self.m_fX, self.m_fY, p2.x, p2.floor, dy2, tolerance);
    // 8. The decision, with the facing handed over and back.
    pattern.m_bFacing = self.m_Ani.m_bFlip != 0;
    const int next =
        two ? pattern.DecidePatternTracked(self.m_fX, self.m_fFloorY, pattern.m_bTrackSecond ? st.m_nDir2 : st.m_nDir1)
            : pattern.DecidePattern(self.m_fX, self.m_fFloorY, st.m_nDir1, dx1, dy1);
    self.m_Ani.m_bFlip = pattern.m_bFacing ? 1 : 0;
    // 9. A stand is sent only to end one of the walks 6 to 14.
    st.m_bBusy = true;
    if (next != MSG_STAND || (pattern.m_nLastMsg >= 6 && pattern.m_nLastMsg <= 14))
        self.SendSelf(next);
    pattern.m_nLastMsg = next;
    self.CIEnemy::Act();
}
