/*
 * Supplies the player positions, gaps and direction codes that PatternEnemyAct feeds to the
 * pattern deciders, and filters messages and action ends so that st.m_bBusy is set when a walk,
 * damage, stand-up or listed attack arrives and cleared when an action other than damage or dying
 * ends. What is not dropped goes on to CIEnemy's handlers, called non-virtually so these helpers
 * are not re-entered.
 */
#include "entities/enemies/PatternEnemy.h"

#include "sprites/ActionName.h"

SPlayerSeen SeePlayer(int index)
{
    SPlayerSeen seen;
    if (g_pStage == nullptr || g_pEntityManager == nullptr)
        return seen;
    CHandleNode* n = g_pStage->m_PlayerList.Head();
    // The second counts only when the first exists.
    for (int i = 0; i < index && n != nullptr; ++i) {
        if (g_pEntityManager->GetEntity(n->value) == nullptr)
            return seen;
        n = n->next;
    }
    // A stale handle for the wanted player gives no player.
    CIEntity* e = n != nullptr ? g_pEntityManager->GetEntity(n->value) : nullptr;
    if (e == nullptr)
        return seen;
    seen.found = true;
    seen.x = e->m_fX;
    seen.floor = e->m_fFloorY;
    // A non-unit entity keeps the default state MSG_STAND.
    if (e->GetClass()->IsKindOf(&CIUnit::classCIUnit))
        seen.state = static_cast<CIUnit*>(e)->m_nState;
    return seen;
}

int MagnitudeGap(float a, float b)
{
    const float ma = std::fabs(a), mb = std::fabs(b);
    const float gap = ma > mb ? ma - mb : mb - ma;
    // Gaps of 2^30 or more, infinity included, give 1073741824; NaN gives 0.
    if (!(gap < 1073741824.0f))  // also NaN
        return std::isnan(gap) ? 0 : 1073741824;
    // Example: a = -10.5, b = 3 gives 10.5 - 3 = 7.5, truncated to 7.
    return static_cast<int>(gap);
}

int DirectionCode(float x, float y, float px, float py, int dy, float tolerance)
{
    // Example: x 100, tolerance 20, px 70 is left since 70 <= 80; dy 40 is not level, and y 200 <=
    // py 250 gives 5.
    const bool level = dy <= 32;
    if (px <= x - tolerance)
        return level ? 2 : (y <= py ? 5 : 4);
    if (px >= x + tolerance)
        return level ? 3 : (y <= py ? 7 : 6);
    return level ? 8 : (y <= py ? 1 : 0);
}

void PatternEnemyMessage(CIEnemy& self, CUnitPatternAX& pattern, SPatternEnemyState& st, SMessage* msg)
{
    if (msg == nullptr)
        return;
    const int32_t id = msg->m_nMsg;
    if (id >= MSG_MOVE_UP_RIGHT && id <= MSG_MOVE_D5_LEFT) {
        st.m_bBusy = true;
        // The busy mark comes before these checks, so a walk dropped while standing up, hurt or
        // attacking still leaves the enemy busy.
        if (self.m_nState == MSG_STAND_UP || self.m_bHurt || self.m_bAttacking)
            return;
        const bool right = id == MSG_MOVE_UP_RIGHT || id == MSG_MOVE_DOWN_RIGHT || id == MSG_MOVE_D6_RIGHT ||
                           id == MSG_MOVE_D7_RIGHT || id == MSG_MOVE_D5_RIGHT;
        // Facing follows the walk even when that walk is already in progress.
        self.m_Ani.m_bFlip = right ? 1 : 0;
        if (self.m_nState == id)
            return;
        // Move-N sequences of the walks 13 to 20.
        static const uint16_t kSeq[8] = {1, 3, 6, 6, 7, 5, 7, 5};
        // Example: message 15 is the third walk, kSeq[2], Move-N sequence 6.
        self.SetAction(ACT_MoveN, kSeq[id - MSG_MOVE_UP_RIGHT]);
        self.Enter(id);
        // Called non-virtually so the subclass handler, and with it this function, is not entered
        // again.
        self.CIEnemy::OnMessage(msg);
        return;
    }
    if (id == MSG_STAND_UP || (id >= MSG_DAMAGE_N1 && id <= MSG_DAMAGE_SD2)) {
        // Damage and stand-up set the update count to 250, as the ambush does.
        pattern.m_nUpdateCount = 250;
        st.m_bBusy = true;
    } else if (id == MSG_ATTACK_N1 || id == MSG_ATTACK_N2 || id == MSG_ATTACK_S1 || id == MSG_ATTACK_JA1) {
        st.m_bBusy = true;
    }
    self.CIEnemy::OnMessage(msg);
}

void PatternEnemyActionEnd(CIEnemy& self, SPatternEnemyState& st, SMessage* msg)
{
    // Unflagged ends are ignored and leave the busy mark as it was.
    if (msg == nullptr || msg->m_bFlag == 0)
        return;
    const int32_t s = msg->m_nMsg;
    if (s >= MSG_DAMAGE_N1 && s <= MSG_DAMAGE_SD2) {
        // The end of damage leaves the enemy busy.
        self.CIEnemy::OnActionEnd(msg);
    } else if (s == MSG_DYING) {
        // The end of dying asks for removal and skips the base handling.
        self.SendSelf(MSG_REMOVE);
    } else {
        st.m_bBusy = false;
        self.CIEnemy::OnActionEnd(msg);
    }
}
