/*
 * Enemy base behaviour: construction files the object in the stage's enemy list and destruction
 * takes it out. Each step runs the unit step, then tests the current body boxes against players'
 * and, unless a boss, ornaments' attacks. Attack messages start or continue an attack action, and
 * action ends decide from m_bHitLanded and m_bFollowUp whether the next sequence is played or the
 * enemy stands; m_bAttacking links the two.
 */
#include "entities/enemies/CIEnemy.h"

#include "entities/CGEntityManager.h"
#include "sprites/ActionName.h"
#include "sprites/CGSprManager.h"

IMPLEMENT_RTCLASS_ABSTRACT(CIEnemy, CIUnit)

CIEnemy::CIEnemy()
{
    m_dwFlags |= EF_ENEMY;
    EnterList(&CStage::m_EnemyList, true);
}

CIEnemy::~CIEnemy() { LeaveList(&CStage::m_EnemyList); }

void CIEnemy::Init(uint32_t param)
{
    CIUnit::Init(param);
    m_fZ = m_fX;
    m_fFloorY = m_fY;
}

void CIEnemy::Act()
{
    CIUnit::Act();
    // Without a stage there are no lists to test against, so only the unit step runs.
    if (g_pStage == nullptr)
        return;
    SSprBox* body = nullptr;
    // The body boxes of the current frame are fetched once and used for both hit tests.
    const int n = GetBodyBoxes(&m_Ani, &body);
    TakeHits(n, body, g_pStage->m_PlayerList);
    if (!IsBoss())
        TakeOrnamentHits(n, body, g_pStage->m_OrnamentList);
}

void CIEnemy::Draw(uint32_t mode) { CIUnit::Draw(mode); }

void CIEnemy::ForgetOrnament()
{
    m_hLastOrnament = 0;
    m_nLastOrnamentSeq = m_nLastOrnamentAnim = -1;
}

void CIEnemy::TakeOrnamentHits(int count, const SSprBox* boxes, const CHandleList& list)
{
    if (g_pEntityManager == nullptr || count <= 0 || boxes == nullptr)
        return;
    for (CHandleNode* n = list.Head(); n != nullptr; n = n->next) {
        CIEntity* o = g_pEntityManager->GetEntity(n->value);
        if (o == nullptr)
            continue;
        SSprBox* attack = nullptr;
        const int na = GetAttackBoxes(&o->m_Ani, &attack);
        // An ornament hits only when it has attack boxes, they overlap the body boxes and the two
        // floor lines are near.
        if (na <= 0 || !BoxesMeet(o, na, attack, this, count, boxes) || !FloorsNear(o, this))
            continue;
        // The record is cleared by ForgetOrnament at every action end, so the same ornament
        // animation and sequence can strike again only after the enemy's action changes.
        if (m_hLastOrnament == o->m_nId && m_nLastOrnamentAnim == o->m_Ani.m_nAnim &&
            m_nLastOrnamentSeq == o->m_Ani.m_nSeq)
            continue;
        m_hLastOrnament = o->m_nId;
        m_nLastOrnamentAnim = o->m_Ani.m_nAnim;
        m_nLastOrnamentSeq = o->m_Ani.m_nSeq;
        SMessage m{};
        m.m_nMsg = MSG_DAMAGE_D;
        m.m_pSender = o;
        m.m_nValue = 20;
        m.m_wArg = o->m_Ani.m_nSeq != 1 ? 1 : 0;
        // The call is virtual, so the damage reaches the subclass's handler, which for pattern
        // enemies marks the enemy busy.
        OnMessage(&m);
    }
}

void CIEnemy::OnMessage(SMessage* msg)
{
    if (msg == nullptr)
        return;
    const int32_t id = msg->m_nMsg;
    // Every attack message clears m_bHitLanded; one arriving while hurt or already attacking is
    // dropped.
    if (id >= MSG_ATTACK_N1 && id <= MSG_ATTACK_CA) {
        m_bHitLanded = 0;
        if (m_bHurt || m_bAttacking)
            return;
        const bool air = m_bFlying != 0;
        // A non-boss starts a jump attack only on the ground and a boss only in the air; every
        // other attack needs the ground.
        if (id == MSG_ATTACK_JA1 || id == MSG_ATTACK_JA2) {
            if (IsBoss() ? !air : air)
                return;
        } else if (air) {
            return;
        }
        // The actions of the attack messages 25 to 32.
        static const uint16_t kAction[8] = {ACT_AttackN1,  ACT_AttackN2,  ACT_AttackS1, ACT_AttackS2,
                                            ACT_AttackJA1, ACT_AttackJA2, ACT_AttackDA, ACT_AttackCA};
        // Example: with the attacks numbered 25 to 32, MSG_ATTACK_JA1 as 29 gives index 4,
        // ACT_AttackJA1.
        const uint16_t action = kAction[id - MSG_ATTACK_N1];
        // The same attack again, as resent by OnActionEnd, plays the next sequence; a different
        // one starts at sequence 0 and enters its state.
        if (m_nState == id) {
            SetAction(action, static_cast<uint16_t>(m_Ani.m_nSeq + 1));
        } else {
            SetAction(action, 0);
            Enter(id);
        }
        m_bAttacking = 1;
        return;
    }
    if (id >= MSG_DAMAGE_N1 && id <= MSG_DAMAGE_SD2) {
        // Damage is ignored while hiding.
        if (m_bAmbush)
            return;
        m_bHitLanded = m_bFollowUp = 0;
        CIUnit::OnMessage(msg);
        return;
    }
    if (id == MSG_HIT_CONFIRM) {
        // Read by OnActionEnd to decide whether the attack goes on.
        m_bHitLanded = 1;
        return;
    }
    m_bHitLanded = m_bFollowUp = 0;
    CIUnit::OnMessage(msg);
}

void CIEnemy::OnActionEnd(SMessage* msg)
{
    // Runs even for a null or unflagged message.
    ForgetOrnament();
    if (msg == nullptr || msg->m_bFlag == 0)
        return;
    const int32_t s = msg->m_nMsg;
    // This covers N1, N2, S1, S2, JA1 and DA; JA2 and CA go to the unit's handling.
    if ((s >= MSG_ATTACK_N1 && s <= MSG_ATTACK_JA1) || s == MSG_ATTACK_DA) {
        // Without the sprite manager the count is 0, so the attack always ends in a stand.
        const int seqs = g_pSprManager != nullptr ? g_pSprManager->GetSeqCount(&m_Ani) : 0;
        // m_bAttacking is cleared first because OnMessage drops attacks while it is set. Example:
        // a three-sequence attack at sequence 0 whose blow landed resends itself and plays
        // sequence 1; at sequence 2 the enemy stands.
        if (m_Ani.m_nSeq + 1 < seqs && (m_bHitLanded || m_bFollowUp)) {
            m_bAttacking = 0;
            SendSelf(s);
        } else {
            m_bHitLanded = m_bFollowUp = 0;
            m_bAttacking = 0;
            SendSelf(MSG_STAND);
        }
        return;
    }
    if (s >= MSG_DAMAGE_N1 && s <= MSG_DAMAGE_SD2)
        m_bHitLanded = m_bFollowUp = 0;
    CIUnit::OnActionEnd(msg);
}
