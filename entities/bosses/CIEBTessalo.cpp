#include "entities/bosses/CIEBTessalo.h"

#include <cmath>

#include "entities/EntityTypes.h"
#include "sprites/ActionName.h"

IMPLEMENT_ENTITY_CLASS(CIEBTessalo, CIEBoss, ETT_TESSALO)

int CIEBTessalo::s_nInstances = 0;
const SBossScript CIEBTessalo::kScript = {3, "Tessalo", 12, true, &CIEBTessalo::s_nInstances};

CIEBTessalo::CIEBTessalo() : CIEBossClass(&kScript) {}

namespace {
// Grab reach: in x from the boss, and between its y and the target's floor.
constexpr float kGrabReach = 100.0f;
constexpr float kGrabDepth = 16.0f;
constexpr uint16_t kGrabFrame = 5;
constexpr uint16_t kThrowFrame = 9;
}  // namespace

void CIEBTessalo::AttackStart(int attack)
{
    if (attack == 3)
        m_nThrowStage = 0;
    SendAttackMessage(attack);
}

bool CIEBTessalo::IsAttackEnd()
{
    const int s2 = AnimOfAction(ACT_AttackS2);
    const uint16_t frame = m_Ani.m_nFrame;
    if (s2 < 0 || m_Ani.m_nAnim != s2 || frame < kGrabFrame || frame > kThrowFrame)
        return IsBackToStand();
    const int stage = frame - kGrabFrame;  // the stage this frame performs
    if (m_nThrowStage == stage + 1)
        return IsBackToStand();  // done on an earlier step of this frame
    CIUnit* t = Target();
    bool go = m_nThrowStage == stage && t != nullptr;
    if (go && stage == 0)
        go = std::fabs(t->m_fX - m_fX) <= kGrabReach && std::fabs(t->m_fFloorY - m_fY) <= kGrabDepth;
    if (!go) {
        SendSelf(MSG_STAND);
        return IsBackToStand();
    }
    // In front of the boss: to the right when it faces right.
    const float front = m_Ani.m_bFlip ? 1.0f : -1.0f;
    auto place = [&](float ahead, float up) {
        t->m_fX = Whole(m_fX + front * ahead);
        t->m_fY = Whole(m_fFloorY - up);
    };
    switch (stage) {
    case 0:
        KnockDown(t, 20);
        if (t->m_nState != MSG_DAMAGE_D) {
            // The knock-down did not reach it (a hero who ignores every
            // blow): there is nothing to lift, and a hero lifted on his
            // feet would stand where he is let go, above the street.
            SendSelf(MSG_STAND);
            return IsBackToStand();
        }
        place(80.0f, 0.0f);
        t->m_fFloorY = Whole(m_fFloorY);
        t->m_bFlying = 1;
        break;
    case 1:
        place(80.0f, 50.0f);
        break;
    case 2:
        place(40.0f, 90.0f);
        break;
    case 3:
        place(0.0f, 110.0f);
        break;
    default:
        // Over the boss's head and away behind it.
        t->m_Motion.m_fTime = 0;
        t->m_Motion.m_fSpeed = 5.0f;
        t->m_Motion.SetAngle(m_Ani.m_bFlip ? 180.0f : 0.0f);
        t->m_Motion.m_fScale = 80.0f;
        t->m_bFlying = 1;
        break;
    }
    m_nThrowStage = stage + 1;
    return IsBackToStand();
}
