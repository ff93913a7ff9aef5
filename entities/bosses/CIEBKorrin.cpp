#include "entities/bosses/CIEBKorrin.h"

#include "entities/EntityTypes.h"
#include "sprites/ActionName.h"

IMPLEMENT_ENTITY_CLASS(CIEBKorrin, CIEBoss, ETT_KORRIN)

int CIEBKorrin::s_nInstances = 0;
const SBossScript CIEBKorrin::kScript = {5, "Korrin", 20, true, &CIEBKorrin::s_nInstances};

namespace {
constexpr int kDive = 1;
constexpr uint16_t kLeapFrame = 2;    // of "Jump-N"
constexpr uint16_t kStrikeFrame = 4;  // "Attack-JA1" holds here
constexpr float kBehind = 100.0f;     // the hero ends up this far in front
}  // namespace

CIEBKorrin::CIEBKorrin() : CIEBossClass(&kScript) {}

void CIEBKorrin::AttackStart(int attack)
{
    if (attack != kDive) {
        SendAttackMessage(attack);
        return;
    }
    Enter(MSG_JUMP);
    SetAction(ACT_JumpN, 0);
    m_Ani.m_bHold = 1;
}

bool CIEBKorrin::IsAttackEnd()
{
    if (m_nState == MSG_JUMP) {
        // The leap, on frame 2 of the crouch (on its last frame when it is
        // shorter, so that a short crouch cannot hold the dive for ever).
        const uint16_t last = m_Ani.m_nFrameCount > 0 ? static_cast<uint16_t>(m_Ani.m_nFrameCount - 1) : 0;
        const uint16_t leap = kLeapFrame < last ? kLeapFrame : last;
        if (!m_bFlying && m_Ani.m_nFrame >= leap) {
            m_Motion.m_fTime = 0;
            m_Motion.m_fSpeed = 5.0f;
            m_Motion.SetAngle(90.0f);
            m_Motion.m_fScale = 320.0f;
            m_bFlying = 1;
        } else if (m_bFlying && m_bFalling) {
            Enter(MSG_ATTACK_JA1);
            SetAction(ACT_AttackJA1, 0);
            m_Ani.m_bHold = 1;
            if (CIEntity* hero = SelectTarget(kRandomPolicy)) {
                const float height = m_fFloorY - m_fY;
                m_fX = hero->m_fX + (m_Ani.m_bFlip ? -kBehind : kBehind);
                m_fFloorY = hero->m_fFloorY;
                m_fY = m_fFloorY - height;
            }
        }
        return false;
    }
    if (m_nState == MSG_ATTACK_JA1) {
        if (m_Ani.m_nFrame > kStrikeFrame)
            m_Ani.SetFrame(kStrikeFrame);
        return !m_bFalling;
    }
    return IsBackToStand();
}

void CIEBKorrin::OnMessage(SMessage* msg)
{
    if (msg == nullptr)
        return;
    if (msg->m_nMsg == MSG_STAND && m_nState == MSG_ATTACK_JA1) {
        // Landed from the dive: it rises from its crouch.
        m_bFalling = 0;
        m_Ani.m_bHold = 0;
        SetAction(ACT_StandUp, 1);
        m_nState = MSG_STAND_UP;
        m_nPrevState = MSG_STAND;
        return;
    }
    // A blow that lands while the boss runs (its script's dash) knocks the
    // fighter it struck down.
    if (msg->m_nMsg == MSG_HIT_CONFIRM && m_bRun && msg->m_pSender != nullptr &&
        msg->m_pSender->GetClass()->IsKindOf(&CIUnit::classCIUnit)) {
        KnockDown(static_cast<CIUnit*>(msg->m_pSender), 30);
    }
    CIEBoss::OnMessage(msg);
}
