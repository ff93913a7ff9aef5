/*
 * Hands out entity handles from a free list, keeps each live handle on an active list, and keeps a
 * table that maps each handle to its entity and its active node. Deleted entities are destroyed
 * only in FlushDeleted, at the end of Act. CreateEntity publishes the handle, type and parameter
 * in globals that the CIEntity constructor takes over, so entities come into being only through
 * it. Draw reads the stage's lists and depth buckets and resolves every handle through GetEntity,
 * so a deleted entity stops drawing at once.
 */
#include "entities/CGEntityManager.h"

#include <cstring>

#include "core/CSortTree.h"
#include "entities/CStage.h"

IMPLEMENT_RTCLASS(CGEntityManager, CGObj)

CGEntityManager* g_pEntityManager = nullptr;
// These are set just before CreateObject; the CIEntity constructor resets the handle to 0, so a
// construction outside CreateEntity gets handle 0, which never resolves.
HENTITY g_hNewEntity = 0;
int32_t g_nNewEntityType = 0;
uint32_t g_nNewEntityParam = 0;

CGEntityManager::CGEntityManager()
{
    ClearTable();
    g_pEntityManager = this;
}

CGEntityManager::~CGEntityManager()
{
    // The global is cleared only while it still points at this manager.
    if (g_pEntityManager == this)
        g_pEntityManager = nullptr;
}

void CGEntityManager::ClearTable() { std::memset(m_Table, 0, sizeof m_Table); }

bool CGEntityManager::Init()
{
    m_FreeList.RemoveAll();
    m_ActiveList.RemoveAll();
    m_DeleteList.RemoveAll();
    ClearTable();
    // Handle 0 is left out because GetEntity treats it as no entity; the loop stops at the first
    // handle the list has no room for.
    for (HENTITY h = 1; h < MAX_ENTITY; ++h)
        if (!m_FreeList.Add(h))
            break;
    return true;
}

void CGEntityManager::Forget()
{
    m_FreeList.Abandon();
    m_ActiveList.Abandon();
    m_DeleteList.Abandon();
    ClearTable();
}

CIEntity* CGEntityManager::CreateEntity(SClassRecord* record, uint32_t param)
{
    if (record == nullptr || !record->IsKindOf(&CIEntity::classCIEntity))
        return nullptr;
    CHandleNode* freeNode = m_FreeList.Head();
    if (freeNode == nullptr)
        return nullptr;
    CHandleNode* active = m_ActiveList.PushBack();
    if (active == nullptr)
        return nullptr;
    // The entry stays null until the constructor returns, so the new entity cannot resolve its own
    // handle while it is being built; pActiveNode lets FlushDeleted unlink the handle without a
    // search.
    const HENTITY h = freeNode->value;
    m_FreeList.Remove(freeNode);
    active->value = h;
    m_Table[h].pActiveNode = active;
    m_Table[h].pEntity = nullptr;

    // These must be set right before CreateObject, because the constructor reads them.
    g_hNewEntity = h;
    g_nNewEntityParam = param;
    g_nNewEntityType = record->nTypeId;
    CIEntity* e = static_cast<CIEntity*>(record->CreateObject());
    m_Table[h].pEntity = e;
    return e;
}

void CGEntityManager::DeleteEntity(CIEntity* entity)
{
    if (entity == nullptr || GetEntity(entity->m_nId) != entity)
        return;  // already queued (or not ours): never destroyed twice
    // Clearing the entry first makes a second call fail the GetEntity test, and Act skips the
    // entity for the rest of the step.
    m_Table[entity->m_nId].pEntity = nullptr;
    m_DeleteList.Add(entity);
}

void CGEntityManager::Act()
{
    for (CHandleNode* n = m_ActiveList.Head(); n != nullptr; n = n->next) {
        CIEntity* e = m_Table[n->value].pEntity;
        if (e != nullptr) {
            e->Act();
            ++e->m_nAge;
        }
    }
    // Deletions made by any Act in this step are carried out here, after every entity has acted.
    FlushDeleted();
}

void CGEntityManager::FlushDeleted()
{
    // Destructors may create and delete entities in turn: the list is worked
    // until it is empty.
    while (CPoolList<CIEntity*>::Node* n = m_DeleteList.Head()) {
        CIEntity* e = n->value;
        // The node is removed before Exit and delete, so entities deleted by those calls are
        // queued behind it and the loop ends once nothing new is queued.
        m_DeleteList.Remove(n);
        const HENTITY h = e->m_nId;
        if (h != 0 && h < MAX_ENTITY) {
            // The handle goes back to the free list before the entity is destroyed; DeleteEntity
            // has already cleared its table entry.
            m_FreeList.Add(h);
            if (m_Table[h].pActiveNode != nullptr) {
                m_ActiveList.Remove(m_Table[h].pActiveNode);
                m_Table[h].pActiveNode = nullptr;
            }
        }
        e->Exit();
        delete e;
    }
    // Depth filing runs after all destructions, so only surviving entities are filed again.
    for (CHandleNode* n = m_ActiveList.Head(); n != nullptr; n = n->next) {
        CIEntity* e = m_Table[n->value].pEntity;
        if (e != nullptr && (e->m_dwFlags & EF_DEPTH_SORTED) != 0)
            e->UpdateDepth();
    }
}

bool CGEntityManager::Exit()
{
    // Live entities get Exit here but are not deleted; entities still queued get their Exit and
    // deletion in FlushDeleted.
    for (CHandleNode* n = m_ActiveList.Head(); n != nullptr; n = n->next)
        if (CIEntity* e = m_Table[n->value].pEntity)
            e->Exit();
    FlushDeleted();
    m_FreeList.RemoveAll();
    m_ActiveList.RemoveAll();
    m_DeleteList.RemoveAll();
    // The entities left go with the scene arena; nothing may resolve them.
    ClearTable();
    return true;
}

void CGEntityManager::DrawEntity(CIEntity* entity)
{
    if (entity != nullptr)
        entity->Draw(0);
}

void CGEntityManager::DrawList(const CHandleList& list, uint32_t mask) const
{
    for (CHandleNode* n = list.Head(); n != nullptr; n = n->next) {
        CIEntity* e = GetEntity(n->value);
        if (e != nullptr && (e->m_dwFlags & mask) == 0)
            e->Draw(0);
    }
}

// Mask 0 shares no bit with any flags, so every live entity of the list is drawn.
void CGEntityManager::DrawList(const CHandleList& list) const { DrawList(list, 0); }

namespace {
struct SDrawContext {
    const CGEntityManager* manager;
};
void DrawHandle(uint32_t value, void* context)
{
    auto* c = static_cast<SDrawContext*>(context);
    CGEntityManager::DrawEntity(c->manager->GetEntity(value));
}
}  // namespace

void CGEntityManager::Draw(int mode)
{
    if (mode != 0 || g_pStage == nullptr)
        return;
    // Ornaments carrying EF_DEPTH_SORTED are left out here, because the depth buckets draw them.
    DrawList(g_pStage->m_OrnamentList, EF_DEPTH_SORTED);

    SDrawContext context{this};
    for (int b = 0; b < DEPTH_BUCKETS; ++b) {
        CSortTree tree;
        tree.SetCallback(&DrawHandle, &context);
        CSortTree::Node* root = nullptr;
        // Each bucket gets its own tree holding only handles that still resolve, keyed by the
        // handle; Walk calls DrawHandle for each node.
        for (CHandleNode* n = g_pStage->m_DepthList[b].Head(); n != nullptr; n = n->next) {
            if (GetEntity(n->value) == nullptr)
                continue;
            // Handles stay below 65535, so the key fits in int32_t unchanged.
            const int32_t key = static_cast<int32_t>(n->value);
            if (root == nullptr) {
                root = tree.MakeNode(key, n->value);
                tree.SetRoot(root);
            } else {
                tree.Insert(root, key, n->value);
            }
        }
        if (root != nullptr) {
            tree.Walk(root);
            // The tree is freed and its root cleared before the next bucket builds a new one.
            tree.FreeSubtree(root);
            tree.SetRoot(nullptr);
        }
    }

    DrawList(g_pStage->m_EffectList);
}
