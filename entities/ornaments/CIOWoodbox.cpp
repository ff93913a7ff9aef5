#include "entities/ornaments/CIOWoodbox.h"

#include "entities/EntityTypes.h"

// Registers the wooden box under ETT_WOODBOX as a depth-sorted ornament that deletes itself on
// MSG_DYING.
IMPLEMENT_ENTITY_CLASS(CIOWoodbox, CIOrnament, ETT_WOODBOX)

CIOWoodbox::CIOWoodbox() { m_dwFlags |= EF_DEPTH_SORTED; }

void CIOWoodbox::Init(uint32_t param)
{
    CIOrnament::Init(param);
    // Set after the base Init, so this value replaces whatever that set.
    m_nDurability = 1;
}

void CIOWoodbox::OnMessage(SMessage* msg)
{
    if (msg != nullptr && msg->m_nMsg == MSG_DYING)
        DeleteSelf();
}
