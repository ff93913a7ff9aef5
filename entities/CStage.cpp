/*
 * Registers the stage as g_pStage and empties its handle lists. ClearLists removes nodes normally,
 * while AbandonLists forgets them without touching them, as CGEntityManager::Forget does.
 */
#include "entities/CStage.h"

CStage* g_pStage = nullptr;

CStage::CStage() { g_pStage = this; }

CStage::~CStage()
{
    ClearLists();
    if (g_pStage == this)
        g_pStage = nullptr;
}

void CStage::ClearLists()
{
    for (CHandleList* l : {&m_PlayerList, &m_EnemyList, &m_WeaponList, &m_ItemList, &m_EffectList, &m_OrnamentList})
        l->RemoveAll();
    for (CHandleList& l : m_DepthList)
        l.RemoveAll();
}

void CStage::AbandonLists()
{
    for (CHandleList* l : {&m_PlayerList, &m_EnemyList, &m_WeaponList, &m_ItemList, &m_EffectList, &m_OrnamentList})
        l->Abandon();
    for (CHandleList& l : m_DepthList)
        l.Abandon();
}
