#include "entities/units/CIUStandIn.h"

#include "sprites/CGWorld.h"

IMPLEMENT_RTCLASS(CIUStandIn, CIUnit)

CIUStandIn::CIUStandIn() { EnterList(&CStage::m_PlayerList, false); }

CIUStandIn::~CIUStandIn() { LeaveList(&CStage::m_PlayerList); }

void CIUStandIn::Act()
{
    if (!m_bNoClip) {
        const float left = static_cast<float>(g_rcArea.left) + 60.0f;
        const float right = static_cast<float>(g_rcArea.right) - 60.0f;
        if (m_fX >= right)
            SendSelf(MSG_MOVE_LEFT);
        else if (m_fX <= left || m_nState == MSG_STAND)
            SendSelf(MSG_MOVE_RIGHT);
    }
    CIUnit::Act();
}
