/*
 * Runs the shared part of a stage event. Init loads the event sprite set, prepares both banners
 * and the dialogue frame, and starts the title phase with banner A. Each Act advances banner A,
 * plays banner B to its end and then unfreezes the mission, and counts the title steps before
 * opening the dialogue. Draw puts everything at the screen centre, the page lower at (320, 430),
 * and shows no dialogue while banner B plays.
 */
#include "game/CGEvent.h"

#include <cmath>

#include "game/CPMission.h"
#include "game/SceneSprites.h"

IMPLEMENT_RTCLASS(CGEvent, CGObj)

bool CGEvent::Init()
{
    m_nDialogue = 0;
    scene::LoadSet("SPR\\Event\\Iif-2.spr");
    scene::SetUp(m_BannerA, ANIM_BANNER_A);
    m_BannerA.m_bHold = 1;
    scene::SetUp(m_BannerB, ANIM_BANNER_B);
    scene::SetUp(m_Frame, ANIM_FRAME);
    m_BannerA.m_bFlip = m_BannerB.m_bFlip = m_Frame.m_bFlip = 0;
    m_bTitle = 1;
    m_bBannerA = 1;
    return true;
}

bool CGEvent::AdvanceBannerB()
{
    // A sequence that cannot move (no step in the picture file) would keep
    // the mission frozen for good: it counts as played at once.
    if (!(m_BannerB.m_fStep > 0.0f) || !std::isfinite(m_BannerB.m_fStep) || !(m_BannerB.m_fSpeed > 0.0f))
        return true;
    return m_BannerB.Advance();
}

void CGEvent::Act()
{
    if (m_bBannerA)
        m_BannerA.Advance();
    if (m_bBannerB) {
        m_bDialogue = 0;
        if (AdvanceBannerB()) {
            m_bBannerB = 0;
            if (g_pMission != nullptr)
                g_pMission->m_bFreeze = 0;
        }
    }
    if (m_bTitle) {
        // The counter is read before it is incremented: the title ends on the Act that sees 51,
        // the 52nd call, and the counter restarts at 0.
        const int16_t before = m_nCounter++;
        if (before > TITLE_STEPS - 2) {
            m_nCounter = 0;
            m_bTitle = 0;
            m_bDialogue = 1;
        }
    }
}

void CGEvent::Draw(int)
{
    if (m_bBannerA)
        scene::Draw(m_BannerA, 320, 240);
    if (m_bBannerB)
        scene::Draw(m_BannerB, 320, 240);
    // The title shows only while the dialogue is at 0, the opening.
    if (m_bTitle && m_nDialogue == 0)
        scene::Draw(m_Title, 320, 240);
    if (m_bDialogue && !m_bBannerB) {
        scene::Draw(m_Frame, 320, 240);
        scene::Draw(m_Page, 320, 430);
    }
}
