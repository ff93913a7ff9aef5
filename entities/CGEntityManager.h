#pragma once
// Owns every entity of a stage under a handle (1 to 65534), runs each live
// entity once per logic step, destroys deleted entities at the end of the
// step and draws them in depth order.
#include <cstdint>

#include "core/CGObj.h"
#include "core/CPoolList.h"
#include "entities/CIEntity.h"

constexpr uint32_t MAX_ENTITY = 65535;

// Published for the constructor of the entity being created.
extern HENTITY g_hNewEntity;
extern int32_t g_nNewEntityType;
extern uint32_t g_nNewEntityParam;

class CGEntityManager : public CGObj {
    DECLARE_RTCLASS(CGEntityManager)

public:
    CGEntityManager();
    ~CGEntityManager() override;

    // Every handle free (rising order), every entry clear.
    bool Init() override;
    // Acts every live entity in creation order, then FlushDeleted.
    void Act() override;
    // Ornaments not depth-sorted, then the depth buckets far to near
    // (within one, falling handle order), then the effects.  Mode 0 only.
    void Draw(int mode) override;
    // Exit of every live entity, FlushDeleted, then all lists emptied.
    virtual bool Exit();

    // Constructs an entity of the record (its Init is the caller's); null
    // when no handle is free, the record is no entity class, or its
    // allocator has no room (the handle then stays taken until the stage
    // ends).
    CIEntity* CreateEntity(SClassRecord* record, uint32_t param);
    // The handle stops resolving at once; the entity is destroyed at the
    // end of the step.
    void DeleteEntity(CIEntity* entity);
    // Destroys the deleted entities (also those deleted meanwhile by the
    // destructors), then files depth-sorted entities by floor line.
    void FlushDeleted();

    // The entity of a handle, or null.
    CIEntity* GetEntity(HENTITY h) const { return h != 0 && h < MAX_ENTITY ? m_Table[h].pEntity : nullptr; }

    static void DrawEntity(CIEntity* entity);
    // Draw (0) of every entity of the list whose flags share no bit with mask.
    void DrawList(const CHandleList& list, uint32_t mask) const;
    void DrawList(const CHandleList& list) const;

    // The node arena was emptied under the lists (a scene change): forget
    // their nodes and every entry without touching them.
    void Forget();

    uint32_t FreeCount() const { return m_FreeList.Count(); }
    uint32_t ActiveCount() const { return m_ActiveList.Count(); }
    uint32_t DeleteCount() const { return m_DeleteList.Count(); }
    const CHandleList& FreeList() const { return m_FreeList; }

private:
    struct SEntry {
        CIEntity* pEntity;
        CHandleNode* pActiveNode;
    };
    void ClearTable();

    SEntry m_Table[MAX_ENTITY];
    CHandleList m_FreeList;
    CHandleList m_ActiveList;
    CPoolList<CIEntity*> m_DeleteList;
};

extern CGEntityManager* g_pEntityManager;
