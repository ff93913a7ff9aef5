/*
 * Registers the Quen boss and makes its attacks throw blades. IsAttackEnd launches blades from the
 * hand anchor on frames of "Attack-S1" and "Attack-S2". m_nLastThrowFrame allows only one throw
 * per frame, and AttackEnd resets it. Throw creates each blade through the entity manager and
 * hands it the boss's floor line and facing.
 */
#include "entities/bosses/CIEBQuen.h"

#include "ai/StdRandom.h"
#include "entities/CGEntityManager.h"
#include "entities/EntityTypes.h"
#include "entities/ornaments/CIOQuenWeapon.h"
#include "sprites/ActionName.h"

IMPLEMENT_ENTITY_CLASS(CIEBQuen, CIEBoss, ETT_QUEN)

int CIEBQuen::s_nInstances = 0;
const SBossScript CIEBQuen::kScript = {6, "Quen", 24, true, &CIEBQuen::s_nInstances};

namespace {
constexpr int kHand = 1;              // anchor point of the throwing hand
constexpr uint16_t kStraightSeq = 5;  // the weapon's straight throw
constexpr float kRange = 1000.0f;
}  // namespace

CIEBQuen::CIEBQuen() : CIEBossClass(&kScript) {}

void CIEBQuen::AttackStart(int attack)
{
    m_bFollowUp = 1;
    SendAttackMessage(attack);
}

// Back to -1 so the next attack can throw on frame 0 again.
void CIEBQuen::AttackEnd() { m_nLastThrowFrame = -1; }

int CIEBQuen::LifeQuarter() const
{
    // 64-bit, so life times 4 cannot overflow. Example: life 600 of 1000 gives 2400 / 1000 = 2.
    const int64_t max = m_nMaxHP;
    if (max <= 0)
        return 0;
    return static_cast<int>(static_cast<int64_t>(m_Param.m_nHP) * 4 / max);
}

bool CIEBQuen::IsAttackEnd()
{
    const int frame = m_Ani.m_nFrame;
    // With fewer than two anchor points the frame has no hand. A frame at or before the last
    // throw's frame, held or repeated, throws nothing.
    if (GetAnchorPoints(&m_Ani, nullptr) < 2 || frame <= m_nLastThrowFrame)
        return IsBackToStand();
    const int anim = m_Ani.m_nAnim;
    const bool single = anim == AnimOfAction(ACT_AttackS1);
    const bool fan = anim == AnimOfAction(ACT_AttackS2);
    if (!single && !fan)
        return IsBackToStand();
    const auto hand = GetHitPoint(m_Ani, m_fX, m_fY, kHand);
    if (single) {
        Throw(hand.first, hand.second, kStraightSeq, 0.0f, kRange, 20.0f, 0.0f);
        Sound(21);
    } else {
        // Full life gives 4, so one blade; life 600 of 1000 gives 2, so three blades.
        const int k = LifeQuarter();
        if (k != 5) {
            int blades = 5 - k;
            if (blades < 1)
                blades = 1;
            for (int j = 0; j < blades; ++j) {
                // Speed is 5, plus 3 per blade, plus 0 to 9 from the roll. Example: blade 2 with
                // roll 57 gives 5 + 6 + 5 = 16.
                const int speed = 5 + 3 * j + StdRand() % 100 * 10 / 100;
                // The angle falls between 0.4 and 0.796; the blade's sequence is a random 0 to 4.
                const float angle = 0.4f + static_cast<float>(StdRand() % 100) * 0.004f;
                const auto seq = static_cast<uint16_t>(StdRand() % 5);
                Throw(hand.first, hand.second, seq, angle, kRange, static_cast<float>(speed), 2.0f);
            }
        }
        Sound(10);
    }
    m_nLastThrowFrame = frame;
    return IsBackToStand();
}

void CIEBQuen::Throw(float x, float y, uint16_t seq, float angle, float range, float speed, float factor)
{
    if (g_pEntityManager == nullptr)
        return;
    SClassRecord* record = GetClassByType(ETT_QUEN_WEAPON);
    // The record is checked to be a CIOQuenWeapon before the cast below relies on it.
    if (record == nullptr || !record->IsKindOf(&CIOQuenWeapon::classCIOQuenWeapon))
        return;
    auto* blade = static_cast<CIOQuenWeapon*>(g_pEntityManager->CreateEntity(record, 0));
    if (blade != nullptr)
        blade->Launch(0, seq, x, y, m_fFloorY, angle, m_Ani.m_bFlip, range, speed, factor);
}
