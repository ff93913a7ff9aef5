/*
 * Builds the entity test harness. SetUp forces the headless platform, clears the arenas and unit
 * parameters, and fills a memory pack with the fighter set and the effect set. It loads those sets
 * into a new sprite manager, then creates the stage, the entity manager and the world. TearDown
 * destroys every entity before the objects SetUp made. Test fighters come from Make, file
 * themselves in the player or enemy list, and copy every message they receive.
 */
#include "UnitFixture.h"

IMPLEMENT_RTCLASS(CTestFighter, CIUnit)

CTestFighter::~CTestFighter() { LeaveList(hero ? &CStage::m_PlayerList : &CStage::m_EnemyList); }

void CTestFighter::Join(bool asHero)
{
    hero = asHero;
    if (hero)
        m_dwFlags |= EF_PLAYER;
    else
        m_dwFlags |= EF_ENEMY;
    EnterList(hero ? &CStage::m_PlayerList : &CStage::m_EnemyList, !hero);
}

void CTestFighter::Act()
{
    CIUnit::Act();
    // Only enemies take blows, from the player list, after the base step has moved them.
    if (!hero && g_pStage != nullptr) {
        SSprBox* body = nullptr;
        const int n = GetBodyBoxes(&m_Ani, &body);
        TakeHits(n, body, g_pStage->m_PlayerList);
    }
}

void CTestFighter::OnMessage(SMessage* msg)
{
    // The message is copied before the base handler runs, so the record shows it as delivered.
    received.push_back(*msg);
    CIUnit::OnMessage(msg);
}

void UnitTest::SetUp()
{
    plat::Platform::Force(plat::Backend::Headless);
    plat::MessageBoxService::ClearRecord();
    g_Memory.Init();
    g_SceneMemory.Clear();
    g_NodeMemory.Clear();
    g_CacheMemory.Clear();
    ResetUnitParams();
    pack = std::make_unique<CBytesFileManager>();
    g_pPackFile = pack.get();
    DefaultGameLinks().m_b565 = true;
    SetGameLinks(nullptr);
    spr = new CGSprManager;
    ASSERT_NE(spr, nullptr);
    spr->ResetSprList();
    const std::vector<uint8_t> fighter = fighterSet.Build();
    const std::vector<uint8_t> effects = BuildTestEffectSet(3);
    for (int t : {HERO, int{ETT_VELMARON}, FIGHTER, FIGHTER2, int{ETT_PELVADRUN}, int{ETT_DRAVIK}, int{ETT_TESSALO}}) {
        pack->Put("Spr\\fighter.spr", fighter);
        spr->LoadSpr(spr->SetOf(static_cast<uint32_t>(t)), "Spr\\fighter.spr");
    }
    for (int t : {ETT_EFFECT_DAMAGE, ETT_ITEM, ETT_EFFECT_TEXT, ETT_EFFECT_ONEANIMATION, ETT_EFFECT_ONEDRAW}) {
        const std::string path = "Spr\\effect" + std::to_string(t) + ".spr";
        pack->Put(path, effects);
        // A type with no set is mapped to set number 200 + t before loading, so LoadSpr gets a
        // set.
        if (spr->SetOf(static_cast<uint32_t>(t)) == nullptr)  // the sprite list has no set for it
            spr->MapSet(static_cast<uint32_t>(t), static_cast<uint32_t>(200 + t));
        spr->LoadSpr(spr->SetOf(static_cast<uint32_t>(t)), path.c_str());
    }
    stage = new CTestStage;
    em = new CGEntityManager;
    ASSERT_NE(em, nullptr);
    em->Init();
    world = new CGWorld;
    ASSERT_NE(world, nullptr);
    g_rcCamera = {0, 0, 640, 480};
    g_rcArea = {0, 0, 1000, 480};
}

void UnitTest::TearDown()
{
    // Entities left at a stage's end go with the scene arena undestroyed;
    // the test classes hold heap memory, so they are destroyed here.
    for (HENTITY h = 1; h < MAX_ENTITY; ++h)
        if (CIEntity* e = em->GetEntity(h))
            e->DeleteSelf();
    // Flushing before Exit makes the deletions that DeleteSelf requested happen.
    em->FlushDeleted();
    em->Exit();
    delete em;
    if (world != nullptr)
        world->m_pGrid = nullptr;
    delete world;
    delete stage;
    delete spr;
    g_pPackFile = nullptr;
}

void UnitTest::MakeGrid(int width, int height)
{
    // Cells are row-major, as SetCell indexes them: MakeGrid(4, 3) gives 12 cells, and SetCell(1,
    // 2, b) writes index 2*4+1 = 9.
    cells.assign(static_cast<size_t>(width) * height, 0);
    grid.width = static_cast<int16_t>(width);
    grid.height = static_cast<int16_t>(height);
    grid.pCells = cells.data();
    world->m_pGrid = &grid;
}

CTestFighter* UnitTest::Make(int type, bool hero, float x, float y, int facing)
{
    // Returns null when the entity table has no free handle.
    auto* f = static_cast<CTestFighter*>(em->CreateEntity(&CTestFighter::classCTestFighter, 0));
    if (f == nullptr)
        return nullptr;
    f->SetType(static_cast<uint32_t>(type));
    f->Join(hero);
    f->m_fX = x;
    f->m_fY = y;
    f->m_fFloorY = y;
    f->m_Ani.m_bFlip = static_cast<uint8_t>(facing);
    f->Init(0);
    return f;
}

int UnitTest::Effects() const
{
    int n = 0;
    for (CHandleNode* h = stage->m_EffectList.Head(); h != nullptr; h = h->next)
        n += em->GetEntity(h->value) != nullptr;
    return n;
}

bool UnitTest::FillEntityTable()
{
    // The MAX_ENTITY bound ends the loop even if a creation frees no handle.
    for (uint32_t i = 0; i < MAX_ENTITY && em->FreeCount() > 0; ++i)
        em->CreateEntity(&CIEntity::classCIEntity, 0);
    return em->FreeCount() == 0;
}
