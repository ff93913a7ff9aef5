// The frame loop of the game shell: idle steps per second on the title menu
// and the CPU time of drawing one title frame, against copying one whole
// canvas (the least any frame costs) measured in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/CanvasCopyBaseline.h"
#include "core/CMemory.h"
#include "display/CGMessage.h"
#include "display/SurfaceOps.h"
#include "game/CGGameManager.h"
#include "game/CGMissionCfg.h"
#include "game/CGameProc.h"
#include "game/CMemoryDevices.h"
#include "game/CPMainPage.h"
#include "game/GamePacks.h"
#include "platform/dialog/Platform.h"
#include "sprites/CGSprManager.h"
#include "tools/lib/art/CRlePicture.h"
#include "tools/lib/art/CSprBuilder.h"
#include "tools/lib/pack/CBytesFileManager.h"
#include "tools/lib/sprites/CFrontEndSprites.h"

namespace {

CBytesFileManager* s_pack = nullptr;

// The shell started on the in-memory devices, with the title menu up.
CPMainPage* Title()
{
    static CPMainPage* title = nullptr;
    if (title != nullptr)
        return title;
    plat::Platform::Force(plat::Backend::Headless);
    g_Memory.Init();
    new CGGameManager;
    g_pGameManager->Init();
    new CGMissionCfg;
    s_pack = new CBytesFileManager;
    s_pack->Put("SPR\\EIF\\Main.spr", CFrontEndSprites::Main());
    g_pPackFile = s_pack;
    g_GameProc.SetScreenMode(true);
    new CGSprManager;
    g_pSprManager->ResetSprList();
    g_GameProc.ChangeProcess(&CPMainPage::classCPMainPage);
    g_GameProc.OnIdle();
    title = static_cast<CPMainPage*>(g_GameProc.GetProcess());
    // Past the intro, choosing: everything of the menu is drawn.
    while (title->m_nState == CPMainPage::ST_INTRO)
        title->Act();
    return title;
}

void BM_CanvasCopy(benchmark::State& state) { CanvasCopyBaseline(state); }
BENCHMARK(BM_CanvasCopy);

void BM_TitleFrame(benchmark::State& state)
{
    CPMainPage* title = Title();
    IShellDevices* dev = ShellDevices();
    dev->Lock();
    SSurfaceDesc* d = dev->GetMemoryPtr();
    g_pCanvas = static_cast<uint16_t*>(d->pBits);
    g_nCanvasPitch = d->nPitch;
    for (auto _ : state) {
        title->Draw(0);
        benchmark::DoNotOptimize(g_pCanvas);
    }
    g_pCanvas = nullptr;
    g_nCanvasPitch = 0;
    dev->Unlock();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMicrosecond);

// Idle steps of the real loop (logic on the real clock, one drawn and
// presented frame per step) on the title menu.
void BM_IdleStep(benchmark::State& state)
{
    Title();
    for (auto _ : state)
        g_GameProc.OnIdle();
    state.SetItemsProcessed(state.iterations());
    state.counters["logic_steps"] = static_cast<double>(g_GameProc.LogicSteps());
}
BENCHMARK(BM_IdleStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
