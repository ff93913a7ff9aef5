#include "entities/CIEntity.h"

#include "core/CMemory.h"
#include "game/CGEntityManager.h"
#include "game/CPMission.h"

IMPLEMENT_RTCLASS_ABSTRACT(CIEntity, CObjChild)

CIEntity::CIEntity()
{
    m_nId = g_hNewEntity;
    g_hNewEntity = 0;
    m_nType = static_cast<uint32_t>(g_nNewEntityType);
}

CIEntity::~CIEntity()
{
    if (m_pDepthNode != nullptr && g_pMission != nullptr)
        g_pMission->m_DepthList[m_nDepth - DEPTH_MIN].Remove(m_pDepthNode);
    m_pDepthNode = nullptr;
}

void* CIEntity::operator new(std::size_t size) noexcept { return g_SceneMemory.ReceiveSafe(size); }

void CIEntity::operator delete(void* p) noexcept { g_SceneMemory.ConferSafe(p); }

void CIEntity::UpdateDepth()
{
    if (g_pMission == nullptr)
        return;
    float f = m_fFloorY;
    if (!(f >= static_cast<float>(DEPTH_MIN)))  // also a NaN floor line
        f = static_cast<float>(DEPTH_MIN);
    if (f > static_cast<float>(DEPTH_MAX))
        f = static_cast<float>(DEPTH_MAX);
    if (m_pDepthNode != nullptr && static_cast<float>(m_nDepth) == f)
        return;
    if (m_pDepthNode != nullptr) {
        g_pMission->m_DepthList[m_nDepth - DEPTH_MIN].Remove(m_pDepthNode);
        m_pDepthNode = nullptr;
    }
    m_nDepth = static_cast<int32_t>(f);
    CHandleNode* n = g_pMission->m_DepthList[m_nDepth - DEPTH_MIN].PushBack();
    if (n != nullptr)
        n->value = m_nId;
    m_pDepthNode = n;
}

void CIEntity::DeleteSelf()
{
    if (g_pEntityManager != nullptr && g_pEntityManager->GetEntity(m_nId) == this)
        g_pEntityManager->DeleteEntity(this);
}
