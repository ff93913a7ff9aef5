#include "entities/CIOrnament.h"

#include "game/CPMission.h"

IMPLEMENT_RTCLASS(CIOrnament, CIEntity)

CIOrnament::CIOrnament()
{
    m_dwFlags |= EF_ORNAMENT;
    if (g_pMission != nullptr) {
        m_pListNode = g_pMission->m_OrnamentList.PushBack();
        if (m_pListNode != nullptr)
            m_pListNode->value = m_nId;
    }
}

CIOrnament::~CIOrnament()
{
    if (m_pListNode != nullptr && g_pMission != nullptr)
        g_pMission->m_OrnamentList.Remove(m_pListNode);
    m_pListNode = nullptr;
}
