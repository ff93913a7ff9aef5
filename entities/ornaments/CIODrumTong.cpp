/*
 * Registers the drum under ETT_DRUMTONG as a depth-sorted ornament that deletes itself on
 * MSG_DYING.
 */
#include "entities/ornaments/CIODrumTong.h"

#include "entities/EntityTypes.h"

IMPLEMENT_ENTITY_CLASS(CIODrumTong, CIOrnament, ETT_DRUMTONG)

CIODrumTong::CIODrumTong() { m_dwFlags |= EF_DEPTH_SORTED; }

void CIODrumTong::Init(uint32_t param)
{
    CIOrnament::Init(param);
    // Set after the base Init, so this value replaces whatever that set.
    m_nDurability = 1;
}

void CIODrumTong::OnMessage(SMessage* msg)
{
    if (msg != nullptr && msg->m_nMsg == MSG_DYING)
        DeleteSelf();
}
