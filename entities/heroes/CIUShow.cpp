#include "entities/heroes/CIUShow.h"

#include "ai/StdRandom.h"
#include "sprites/ActionName.h"

IMPLEMENT_RTCLASS(CIUShow, CIUnit)

namespace {
constexpr float SHOW_FLOOR = 457.0f;  // the figures never sink below this y
}

void CIUShow::Init(uint32_t param)
{
    CIUnit::Init(param);
    m_fZ = m_fX;
    m_fFloorY = m_fY;
    SetAction(ACT_AttackN1, 0);
    m_nMoreSeqs = 0;
    m_bChosen = 0;
    SendSelf(MSG_STAND);  // already standing: "Attack-N1" goes on playing
}

void CIUShow::Act()
{
    auto [dx, dy] = m_Ani.GetMotion();
    if (m_Ani.m_bFlip)
        dx = -dx;
    if (m_bChosen)
        m_fX += dx;
    m_fY += dy;
    if (m_fY > SHOW_FLOOR)
        m_fY = SHOW_FLOOR;
    if (!m_Ani.Advance())
        return;
    if (!m_bChosen) {
        if (m_fY > SHOW_FLOOR)
            m_fY = SHOW_FLOOR;
        NextMove();
    } else if (m_Ani.m_nFrameCount > 0) {
        m_Ani.SetFrame(static_cast<uint16_t>(m_Ani.m_nFrameCount - 1));
        m_Ani.m_fPos = static_cast<float>(m_Ani.m_nFrameCount - 1);
    }
}

void CIUShow::NextMove()
{
    if (m_nMoreSeqs > 0) {
        m_Ani.SetSequence(static_cast<uint16_t>(m_Ani.m_nSeq + 1), 0);
        --m_nMoreSeqs;
        return;
    }
    // The C library's generator, as the bosses draw from it (0 to 32767).
    const int r = StdRand() % 10;
    static const uint16_t kMove[4] = {ACT_AttackCA, ACT_AttackS1, ACT_AttackS2, ACT_AttackDA};
    if (r < 4) {
        SetAction(kMove[r], 0);
        m_nMoreSeqs = 0;
    } else {
        SetAction(ACT_AttackN1, 0);
        m_nMoreSeqs = 5;  // all six combo sequences
    }
}
