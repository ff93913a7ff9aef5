/*
 * Each answer first checks the global it needs: the entity manager, the mission or the interface.
 * When that global is null it does nothing or reports failure.
 */
#include "game/CMissionLinks.h"

#include "entities/CGEntityManager.h"
#include "game/CGInterface.h"
#include "game/CGMissionCfg.h"
#include "game/CPMission.h"

bool CMissionLinks::SpawnEntity(SClassRecord* record, float x, float y, bool entitySpawn, uint8_t ambush)
{
    if (g_pEntityManager == nullptr)
        return false;
    CIEntity* e = g_pEntityManager->CreateEntity(record, 0);
    if (e == nullptr)
        return false;
    e->m_fX = x;
    e->m_fY = y;
    // Position is set before Init so Init sees it; the ambush value is applied only to entity
    // spawns.
    e->Init(0);
    if (entitySpawn)
        e->m_bAmbush = ambush;
    return true;
}

void CMissionLinks::GetPlayers(bool* has1, float* x1, bool* has2, float* x2)
{
    *has1 = *has2 = false;
    if (g_pMission == nullptr || g_pEntityManager == nullptr)
        return;
    // Only the first two nodes of the player list are read. A handle whose entity no longer exists
    // leaves that player absent.
    CHandleNode* n = g_pMission->m_PlayerList.Head();
    if (n == nullptr)
        return;
    if (CIEntity* e = g_pEntityManager->GetEntity(n->value)) {
        *has1 = true;
        *x1 = e->m_fX;
    }
    if (n->next != nullptr)
        if (CIEntity* e = g_pEntityManager->GetEntity(n->next->value)) {
            *has2 = true;
            *x2 = e->m_fX;
        }
}

void CMissionLinks::DrawEntities()
{
    if (g_pEntityManager != nullptr)
        g_pEntityManager->Draw(0);
}

void CMissionLinks::DrawInterface()
{
    if (g_pInterface != nullptr)
        g_pInterface->Draw(0);
}
