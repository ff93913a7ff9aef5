// The decisions and motion of 100 pattern-driven enemies (every common and
// middle kind, with their generated attack-pattern files) around a hero,
// one logic step of the entity manager, against the same step with 100
// units that only stand (the idle step), measured in the same run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/CMemory.h"
#include "core/CUnitParam.h"
#include "core/GamePackFiles.h"
#include "entities/CGEntityManager.h"
#include "entities/CStage.h"
#include "entities/EntityTypes.h"
#include "entities/units/CIUnit.h"
#include "platform/dialog/Platform.h"
#include "sprites/CDefaultGameLinks.h"
#include "sprites/CGSprManager.h"
#include "sprites/CGWorld.h"
#include "tools/lib/dataset-texts/ParamDataModule.h"
#include "tools/lib/pack/CBytesFileManager.h"
#include "tools/lib/scripts/CPatternFileMaker.h"
#include "tools/lib/sprites/CTestFighterSet.h"

namespace {

// A stage with nothing behind it: the lists and a fixed run state.
class CBenchStage : public CStage {
public:
    int StageIndex() const override { return 3; }
    int Area() const override { return 0; }
    int Difficulty() const override { return 1; }
    bool Invincible() const override { return false; }
    SPlayerInfo* PlayerInfo(int) override { return nullptr; }
    std::string ProgramFolder() const override { return std::string(); }
    bool BossMode() const override { return true; }
    void CreatePlayer(int) override {}
    bool IsEnemyAllDead() override { return false; }
    bool IsBossAllDead() override { return false; }
    CIEntity* GetBoss() override { return nullptr; }
    void KnockDownEnemies() override {}
    void KillAll() override {}
    void SetLogicRate(int) override {}
    void PlayEffect(int) override {}
    void SendToInterface(SMessage*) override {}
    void SetInterfacePlayer(int, HENTITY) override {}
    SBossGauge* BossGauge(int) override { return nullptr; }
};

// A unit that stands, files itself as an enemy and takes the heroes' blows
// like one: the idle step of an enemy.
class CBenchIdle : public CIUnit {
    DECLARE_RTCLASS(CBenchIdle)

public:
    CBenchIdle() { EnterList(&CStage::m_EnemyList, true); }
    ~CBenchIdle() override { LeaveList(&CStage::m_EnemyList); }
    void Act() override
    {
        CIUnit::Act();
        SSprBox* body = nullptr;
        const int n = GetBodyBoxes(&m_Ani, &body);
        TakeHits(n, body, g_pStage->m_PlayerList);
    }
};
IMPLEMENT_RTCLASS(CBenchIdle, CIUnit)

// The hero: it stands in the middle of the street.
class CBenchHero : public CIUnit {
    DECLARE_RTCLASS(CBenchHero)

public:
    CBenchHero() { EnterList(&CStage::m_PlayerList, false); }
    ~CBenchHero() override { LeaveList(&CStage::m_PlayerList); }
};
IMPLEMENT_RTCLASS(CBenchHero, CIUnit)

CBytesFileManager* g_pBenchPack = nullptr;

void SetUpOnce()
{
    if (g_pBenchPack != nullptr)
        return;
    plat::Platform::Force(plat::Backend::Headless);
    g_Memory.Init();
    g_pBenchPack = new CBytesFileManager;
    g_pPackFile = g_pBenchPack;
    const std::string params = MakeParamText(1);
    g_pBenchPack->Put("Param.txt", std::vector<uint8_t>(params.begin(), params.end()));
    ReadParam(g_pBenchPack, "Param.txt");
    for (const CPatternFileMaker::SName& n : CPatternFileMaker::Names()) {
        const std::string text = CPatternFileMaker::Text(n, 1);
        g_pBenchPack->Put(CPatternFileMaker::Path(n, 1), std::vector<uint8_t>(text.begin(), text.end()));
    }
    CTestFighterSet set;
    set.moveSeqs = 8;
    set.attackSeqs = 3;
    g_pBenchPack->Put("Spr\\fighter.spr", set.Build());
    DefaultGameLinks().m_b565 = true;
    new CGSprManager;
    g_pSprManager->ResetSprList();
    uint32_t slot = 210;
    for (int t = ETT_FIRST_HERO; t <= ETT_GANGSTER; ++t) {
        if (g_pSprManager->SetOf(static_cast<uint32_t>(t)) == nullptr)
            g_pSprManager->MapSet(static_cast<uint32_t>(t), slot++);
        g_pSprManager->LoadSpr(g_pSprManager->SetOf(static_cast<uint32_t>(t)), "Spr\\fighter.spr");
    }
    new CBenchStage;
    new CGEntityManager;
    g_pEntityManager->Init();
    new CGWorld;
    g_rcCamera = {0, 0, 640, 480};
    g_rcArea = {0, 0, 1000, 480};
}

// Empties the stage and places the hero and 100 enemies (or idle units).
void Populate(bool enemies)
{
    SetUpOnce();
    for (HENTITY h = 1; h < MAX_ENTITY; ++h)
        if (CIEntity* e = g_pEntityManager->GetEntity(h))
            e->DeleteSelf();
    g_pEntityManager->FlushDeleted();
    auto* hero = static_cast<CIUnit*>(g_pEntityManager->CreateEntity(&CBenchHero::classCBenchHero, 0));
    hero->SetType(ETT_BRASK);
    hero->m_fX = 320;
    hero->m_fY = hero->m_fFloorY = 400;
    hero->m_dwFlags |= EF_PLAYER;
    for (int i = 0; i < 100; ++i) {
        const int type = ETT_FIRST_COMMON + i % (ETT_GANGSTER - ETT_FIRST_COMMON + 1);
        CIEntity* e = enemies ? g_pEntityManager->CreateEntity(GetClassByType(type), 0)
                              : g_pEntityManager->CreateEntity(&CBenchIdle::classCBenchIdle, 0);
        if (!enemies)
            static_cast<CIUnit*>(e)->SetType(static_cast<uint32_t>(type));
        e->m_fX = static_cast<float>(40 + (i * 37) % 900);
        e->m_fY = static_cast<float>(330 + (i * 13) % 140);
        e->Init(0);
    }
    // Into their stride: the enemies have gathered round the hero.
    for (int i = 0; i < 300; ++i)
        g_pEntityManager->Act();
}

void Run(benchmark::State& state, bool enemies)
{
    Populate(enemies);
    for (auto _ : state) {
        g_pEntityManager->Act();
        benchmark::DoNotOptimize(g_pEntityManager);
    }
    state.counters["entities"] = static_cast<double>(g_pEntityManager->ActiveCount());
    state.SetItemsProcessed(state.iterations());
}

void BM_IdleStep(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_IdleStep)->Unit(benchmark::kMicrosecond);

void BM_EnemyStep(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_EnemyStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
