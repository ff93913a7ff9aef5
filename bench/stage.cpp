// One logic step and one drawn frame of a running stage (the generated map
// of stage index 3 with its layers) with 300 depth-sorted units walking on
// many floor lines and 200 effects, against
// copying one whole canvas (the least any frame costs) in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/CanvasCopyBaseline.h"
#include "bench/StageBench.h"
#include "core/CMemory.h"
#include "display/SurfaceOps.h"
#include "entities/CGEntityManager.h"
#include "entities/EntityTypes.h"
#include "entities/effects/CIFOneDraw.h"
#include "entities/units/CIUnit.h"
#include "game/CGGameManager.h"
#include "game/CGMissionCfg.h"
#include "game/CGameProc.h"
#include "game/CPMission.h"
#include "game/GamePacks.h"
#include "platform/dialog/Platform.h"
#include "sprites/CGSprManager.h"
#include "sprites/CGWorld.h"
#include "tools/lib/dataset-texts/ParamDataModule.h"
#include "tools/lib/pack/CBytesFileManager.h"
#include "tools/lib/sprites/CStageMapMaker.h"
#include "tools/lib/sprites/CTestFighterSet.h"

namespace {

// A unit walking left and right across the screen on its floor line.
class CBenchUnit : public CIUnit {
    DECLARE_RTCLASS(CBenchUnit)

public:
    CBenchUnit() { EnterList(&CStage::m_EnemyList, true); }
    ~CBenchUnit() override { LeaveList(&CStage::m_EnemyList); }
    void Act() override
    {
        if (m_fX < 60)
            m_bLeft = 0;
        else if (m_fX > 580)
            m_bLeft = 1;
        SendSelf(m_bLeft ? MSG_MOVE_LEFT : MSG_MOVE_RIGHT);
        CIUnit::Act();
        SSprBox* body = nullptr;
        const int n = GetBodyBoxes(&m_Ani, &body);
        TakeHits(n, body, g_pStage->m_PlayerList);
    }
    uint8_t m_bLeft = 0;
};
IMPLEMENT_RTCLASS(CBenchUnit, CIUnit)

CPMission* Stage()
{
    static CPMission* mission = nullptr;
    if (mission != nullptr)
        return mission;
    plat::Platform::Force(plat::Backend::Headless);
    g_Memory.Init();
    new CGGameManager;
    g_pGameManager->Init();
    new CGMissionCfg;
    auto* pack = new CBytesFileManager;
    const std::string params = MakeParamText(1);
    pack->Put("Param2.txt", std::vector<uint8_t>(params.begin(), params.end()));
    for (const char* f : {"Spr\\Player\\Brask.spr", "Spr\\Common Unit\\KnifeAE.spr"})
        pack->Put(f, CTestFighterSet{}.Build());
    pack->Put("Spr\\Effect\\Effect.spr", BuildTestEffectSet(3));
    // The generated maps of the stage: backdrops, object layer, grid.
    for (const CStageMapMaker::SName& n : CStageMapMaker::AllNames())
        if (n.stage == 3 && n.difficulty == 1)
            pack->Put("map\\" + n.name, CStageMapMaker::Make(n.stage, n.area, n.difficulty));
    g_pPackFile = pack;
    g_GameProc.SetScreenMode(true);
    new CGSprManager;
    g_pSprManager->ResetSprList();
    g_pSprManager->Init();
    new CGEntityManager;
    g_pMissionCfg->m_Player[0].m_nType = ETT_BRASK;
    g_pMissionCfg->ResetPlayerInfo(0);
    g_pMissionCfg->m_nStage = 3;
    g_GameProc.ChangeProcess(&CPMission::classCPMission);
    g_GameProc.SwitchProcess();
    mission = g_pMission;
    for (int i = 0; i < 300; ++i) {
        auto* u = static_cast<CIUnit*>(g_pEntityManager->CreateEntity(&CBenchUnit::classCBenchUnit, 0));
        u->SetType(ETT_KNIFE_A);
        u->m_fX = static_cast<float>(40 + (i * 37) % 560);
        u->m_fY = u->m_fFloorY = static_cast<float>(200 + (i * 13) % 250);
    }
    AddStillEffects(200, 100, 380, 10);
    return mission;
}

void BM_CanvasCopy(benchmark::State& state) { CanvasCopyBaseline(state); }
BENCHMARK(BM_CanvasCopy)->Unit(benchmark::kMicrosecond);

void BM_StageStepAndFrame(benchmark::State& state)
{
    StageStepsAndFrames(state, Stage());
    state.counters["map_grid"] = g_pWorld != nullptr && g_pWorld->m_pGrid != nullptr ? 1 : 0;
}
BENCHMARK(BM_StageStepAndFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
