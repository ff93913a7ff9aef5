/*
 * Tests the entity manager's handle table, deferred deletion, step order and draw order.
 * CTestEntity logs its act, exit, draw and destruction to g_log as the event word followed by the
 * handle; flags make it delete itself in Act, or create and delete other entities from its
 * destructor. CTestEffect joins the stage's effect list and CTestProp derives from CIOrnament,
 * giving the draw test other kinds of entity. Each test starts from freshly initialised memory
 * pools with a new CTestStage and manager, and TearDown calls Exit before deleting both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestStage.h"
#include "core/CGObj.h"
#include "core/CMemory.h"
#include "entities/CGEntityManager.h"
#include "entities/CIOrnament.h"

namespace {

// Entries read like "act1" or "destroy2", so the tests can compare whole call sequences.
std::vector<std::string> g_log;

void Log(const char* what, HENTITY h) { g_log.push_back(std::string(what) + std::to_string(h)); }

class CTestEntity : public CIEntity {
    DECLARE_RTCLASS(CTestEntity)

public:
    ~CTestEntity() override
    {
        Log("destroy", m_nId);
        // Creating an entity from a destructor exercises creation while the manager is flushing
        // deletions.
        if (spawnOnDestroy)
            g_pEntityManager->CreateEntity(&classCTestEntity, 0);
        // Deleting another entity from a destructor must be taken into the same flush.
        if (victim != nullptr)
            victim->DeleteSelf();
    }
    void Act() override
    {
        Log("act", m_nId);
        if (deleteInAct) {
            // The second call checks that a repeated request does not queue the entity twice.
            DeleteSelf();
            DeleteSelf();
        }
    }
    void Exit() override { Log("exit", m_nId); }
    void Draw(uint32_t) override { Log("draw", m_nId); }

    bool deleteInAct = false;
    bool spawnOnDestroy = false;
    CIEntity* victim = nullptr;
};
IMPLEMENT_RTCLASS(CTestEntity, CIEntity)

class CTestEffect : public CTestEntity {
    DECLARE_RTCLASS(CTestEffect)

public:
    CTestEffect()
    {
        // The constructor reads m_nId, so the handle is already set when a derived constructor
        // runs.
        m_pListNode = g_pStage->m_EffectList.PushBack();
        m_pListNode->value = m_nId;
    }
    // Removing its node on destruction keeps the effect list free of dead handles.
    ~CTestEffect() override { g_pStage->m_EffectList.Remove(m_pListNode); }
};
IMPLEMENT_RTCLASS(CTestEffect, CTestEntity)

class CTestProp : public CIOrnament {
    DECLARE_RTCLASS(CTestProp)

public:
    void Draw(uint32_t) override { Log("draw", m_nId); }
};
IMPLEMENT_RTCLASS(CTestProp, CIOrnament)

class EntityManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The memory pools are prepared before the stage and manager that allocate from them.
        g_Memory.Init();
        g_SceneMemory.Clear();
        g_NodeMemory.Clear();
        mission = new CTestStage;
        ASSERT_NE(mission, nullptr);
        em = new CGEntityManager;
        ASSERT_NE(em, nullptr);
        em->Init();
        g_log.clear();
    }
    void TearDown() override
    {
        em->Exit();
        delete em;
        delete mission;
    }
    // The parameter 7 is checked later through g_nNewEntityParam.
    CTestEntity* Make() { return static_cast<CTestEntity*>(em->CreateEntity(&CTestEntity::classCTestEntity, 7)); }

    CTestStage* mission = nullptr;
    CGEntityManager* em = nullptr;
};

TEST_F(EntityManager, HandlesAreGivenInOrderAndReturnToTheEnd)
{
    EXPECT_EQ(em->FreeCount(), 65534u);
    CTestEntity* a = Make();
    CTestEntity* b = Make();
    ASSERT_TRUE(a && b);
    // Handles are handed out in order from 1.
    EXPECT_EQ(a->m_nId, 1u);
    EXPECT_EQ(b->m_nId, 2u);
    EXPECT_EQ(g_nNewEntityParam, 7u);
    EXPECT_EQ(g_hNewEntity, 0u);  // the constructor took it
    EXPECT_EQ(em->GetEntity(1), a);

    // GetEntity stops returning a deleted entity at once, but its handle returns to the free list
    // only when Act flushes it.
    a->DeleteSelf();
    EXPECT_EQ(em->GetEntity(1), nullptr);  // at once
    em->Act();
    CTestEntity* c = Make();
    EXPECT_EQ(c->m_nId, 3u);
    // Handle 1 waits at the end of the free list.
    EXPECT_EQ(em->FreeList().Tail()->value, 1u);
    EXPECT_EQ(em->FreeList().Head()->value, 4u);
    EXPECT_EQ(em->ActiveCount(), 2u);
}

TEST_F(EntityManager, CreationRefusesWhatIsNoEntity)
{
    // A null record and a class that is not an entity are refused without using a handle.
    EXPECT_EQ(em->CreateEntity(nullptr, 0), nullptr);
    EXPECT_EQ(em->CreateEntity(&CGObj::classCGObj, 0), nullptr);
    EXPECT_EQ(em->FreeCount(), 65534u);
    // An abstract record (no factory) keeps its handle with an empty entry.
    EXPECT_EQ(em->CreateEntity(&CIEntity::classCIEntity, 0), nullptr);
    EXPECT_EQ(em->FreeCount(), 65533u);
    EXPECT_EQ(em->GetEntity(1), nullptr);
    EXPECT_EQ(Make()->m_nId, 2u);
}

TEST_F(EntityManager, SelfDeletionFinishesTheStep)
{
    CTestEntity* a = Make();
    CTestEntity* b = Make();
    a->deleteInAct = true;  // and twice: queued once
    (void)b;
    em->Act();
    // Every entity acts before any deletion is carried out: act1 and act2 come first, then exit
    // and destruction of 1.
    EXPECT_EQ(g_log, (std::vector<std::string>{"act1", "act2", "exit1", "destroy1"}));
    EXPECT_EQ(em->DeleteCount(), 0u);
    g_log.clear();
    em->Act();
    EXPECT_EQ(g_log, (std::vector<std::string>{"act2"}));
    // b has aged once for each of the two steps.
    EXPECT_EQ(b->m_nAge, 2u);
}

TEST_F(EntityManager, DestructorsMayCreateAndDeleteDuringTheFlush)
{
    CTestEntity* a = Make();
    CTestEntity* b = Make();
    a->spawnOnDestroy = true;
    a->victim = b;
    a->DeleteSelf();
    em->FlushDeleted();
    // a's destructor created handle 3 and deleted b; b went in the same flush.
    EXPECT_EQ(g_log, (std::vector<std::string>{"exit1", "destroy1", "exit2", "destroy2"}));
    EXPECT_EQ(em->DeleteCount(), 0u);
    EXPECT_NE(em->GetEntity(3), nullptr);
    EXPECT_EQ(em->ActiveCount(), 1u);
}

TEST_F(EntityManager, DrawOrderByKindDepthAndHandle)
{
    std::vector<CTestEntity*> e;
    for (int i = 0; i < 9; ++i)
        e.push_back(Make());
    auto sorted = [](CTestEntity* x, float floor) {
        x->m_dwFlags |= EF_DEPTH_SORTED;
        x->m_fFloorY = floor;
    };
    // Handles 5 and 9 share a floor line, so the draw order between them comes from the handle: 9
    // is drawn before 5.
    sorted(e[4], 200.0f);                                                // handle 5
    sorted(e[8], 200.0f);                                                // handle 9
    sorted(e[0], 201.0f);                                                // handle 1
    sorted(e[2], -500.0f);                                               // handle 3: clamped to the farthest bucket
    CIEntity* fx = em->CreateEntity(&CTestEffect::classCTestEffect, 0);  // 10
    CIEntity* prop = em->CreateEntity(&CTestProp::classCTestProp, 0);    // 11
    ASSERT_TRUE(fx && prop);
    em->Act();
    g_log.clear();
    em->Draw(0);
    // The prop is drawn first, then the depth-sorted entities from the farthest bucket (3) to 201
    // (1), and the effect last; handles 2, 4, 6, 7 and 8 are not drawn in this pass.
    EXPECT_EQ(g_log, (std::vector<std::string>{"draw11", "draw3", "draw9", "draw5", "draw1", "draw10"}));
    g_log.clear();
    // Pass 1 draws nothing for these entities.
    em->Draw(1);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(e[2]->m_nDepth, DEPTH_MIN);
}

TEST_F(EntityManager, DeletedEntityLeavesItsDepthBucket)
{
    CTestEntity* a = Make();
    a->m_dwFlags |= EF_DEPTH_SORTED;
    a->m_fFloorY = 300.5f;
    em->Act();
    EXPECT_EQ(a->m_nDepth, 300);
    EXPECT_EQ(mission->m_DepthList[300 - DEPTH_MIN].Count(), 1u);
    em->Act();  // a fractional floor line is filed again: still one node
    EXPECT_EQ(mission->m_DepthList[300 - DEPTH_MIN].Count(), 1u);
    a->DeleteSelf();
    em->Act();
    // The deletion takes the node out of its bucket during the flush.
    EXPECT_EQ(mission->m_DepthList[300 - DEPTH_MIN].Count(), 0u);
}

TEST_F(EntityManager, ExitRunsEveryExitOnceAndClearsTheTable)
{
    CTestEntity* a = Make();
    Make();
    Make();
    a->DeleteSelf();
    // Exit also runs the exit of entity 1, whose deletion is still pending.
    em->Exit();
    std::vector<std::string> exits;
    for (auto& s : g_log)
        if (s.rfind("exit", 0) == 0)
            exits.push_back(s);
    std::sort(exits.begin(), exits.end());
    EXPECT_EQ(exits, (std::vector<std::string>{"exit1", "exit2", "exit3"}));
    // After Exit every count is zero.
    EXPECT_EQ(em->FreeCount() + em->ActiveCount() + em->DeleteCount(), 0u);
    EXPECT_EQ(em->GetEntity(2), nullptr);
    EXPECT_EQ(em->GetEntity(3), nullptr);
    // Init restores the manager so TearDown's Exit runs on an initialised table.
    em->Init();
}

}  // namespace
