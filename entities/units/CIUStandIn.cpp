/*
 * Drives a unit that walks itself back and forth by sending itself move messages before the common
 * unit step.
 */
#include "entities/units/CIUStandIn.h"

#include "sprites/CGWorld.h"

IMPLEMENT_RTCLASS(CIUStandIn, CIUnit)

CIUStandIn::CIUStandIn() { EnterList(&CStage::m_PlayerList, false); }

CIUStandIn::~CIUStandIn() { LeaveList(&CStage::m_PlayerList); }

void CIUStandIn::Act()
{
    if (!m_bNoClip) {
        // The turn points lie 60 pixels inside the area's edges.
        const float left = static_cast<float>(g_rcArea.left) + 60.0f;
        const float right = static_cast<float>(g_rcArea.right) - 60.0f;
        if (m_fX >= right)
            m_bLeftward = 1;
        else if (m_fX <= left)
            m_bLeftward = 0;
        // Sent every step, as input would be. CIUnit ignores a repeat of the same state except to
        // set the facing.
        SendSelf(m_bLeftward ? MSG_MOVE_LEFT : MSG_MOVE_RIGHT);
    }
    // Taken before CIUnit::Act, so a walking step that left x unchanged can be detected
    // afterwards.
    const float x = m_fX;
    const int32_t state = m_nState;
    CIUnit::Act();
    // Sets whose walking frames carry no motion (or no walking sequence):
    // it steps by itself.
    if (m_fX == x && (state == MSG_MOVE_LEFT || state == MSG_MOVE_RIGHT))
        MoveBy(-4.0f, 0.0f, m_bNoClip != 0);
}
