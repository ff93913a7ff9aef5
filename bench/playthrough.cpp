// The whole game and its busiest frames, on a data set generated for the run:
//   - the real program, headless on the virtual clock, played by the
//     play-through tests' script from the title through every stage to the
//     ranking (one player, heroes that ignore blows): logic steps a second,
//     against the same program idling on the title menu in the same run
//     (ratio = play-through steps/s over idle steps/s);
//   - one busy stage frame in this process: the stage-0 street with both
//     heroes, every enemy of the stage's main map and all three areas on
//     the screen at once, effects and the interface; one logic step and one
//     drawn frame, CPU time (the goal is under 2 ms), against copying one
//     whole canvas.
// "bench_playthrough --frame-only" leaves out the whole game.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/CanvasCopyBaseline.h"
#include "bench/StageBench.h"
#include "core/CMemory.h"
#include "entities/CGEntityManager.h"
#include "entities/EntityTypes.h"
#include "game/CGGameManager.h"
#include "game/CGMissionCfg.h"
#include "game/CGameProc.h"
#include "game/CPMission.h"
#include "game/GamePacks.h"
#include "packfile/CFileManagerLoader.h"
#include "platform/dialog/Platform.h"
#include "platform/host/HostPath.h"
#include "platform/host/ProcessExec.h"
#include "sprites/CGSprManager.h"
#include "sprites/CGWorld.h"

#ifndef TAVU_SOURCE_DIR
#define TAVU_SOURCE_DIR "."
#endif

namespace {

std::string g_bin;   // the folder of Tavu and tavu-tool
std::string g_data;  // the generated data set

bool Sh(const std::string& command)
{
    const plat::ProcessExec::Result r = plat::ProcessExec::Run({"/bin/sh", "-c", command});
    return r.ran && r.exitCode == 0;
}

// "Tavu: N logic steps" of a run's log.
long long StepsOf(const std::string& log)
{
    std::ifstream f(log);
    std::string line;
    long long steps = -1;
    while (std::getline(f, line))
        if (std::sscanf(line.c_str(), "Tavu: %lld logic steps", &steps) == 1)
            break;
    return steps;
}

struct SRun {
    long long steps = -1;
    double cpu = 0, wall = 0;
};

SRun RunGame(const std::string& env, const std::string& name)
{
    const std::string run = g_data + "/../" + name;
    std::filesystem::create_directories(run);
    std::filesystem::remove(g_data + "/Ovlt.ssv");
    std::filesystem::remove(g_data + "/ranking.Dat");
    const std::string log = run + "/game.log";
    const plat::ProcessExec::Result r = plat::ProcessExec::Run(
        {"/usr/bin/env", "XDG_RUNTIME_DIR=" + run, "TAVU_PLATFORM=headless", "TAVU_MSGBOX=no", "TAVU_SEED=1",
         "TAVU_VIRTUAL_CLOCK=40", "TAVU_MEMORY_REPORT=1", "/bin/sh", "-c", env + " exec " + g_bin + "Tavu " + g_data},
        "", log);
    SRun out;
    if (r.ran && r.exitCode == 0) {
        out.steps = StepsOf(log);
        out.cpu = r.cpuSeconds;
        out.wall = r.wallSeconds;
    }
    return out;
}

void PlayThroughAgainstIdle()
{
    const std::string input = g_data + "/../input.txt";
    if (!Sh(std::string(". ") + TAVU_SOURCE_DIR +
            "/tests/game/playthrough_input.sh && { echo '@100 key RETURN tap'; "
            "play_loop 150 1; } > " +
            input)) {
        std::fprintf(stderr, "bench_playthrough: the input script was not made\n");
        return;
    }
    const SRun idle = RunGame("TAVU_MAX_STEPS=20000", "idle");
    const SRun play =
        RunGame("TAVU_INPUT=" + input + " TAVU_INVINCIBLE=1 TAVU_END_AFTER=CPRanking TAVU_MAX_STEPS=450000", "play");
    if (idle.steps <= 0 || play.steps <= 0) {
        std::fprintf(stderr, "bench_playthrough: a run failed (see %s/../idle, ../play)\n", g_data.c_str());
        return;
    }
    const double idleRate = idle.steps / idle.wall, playRate = play.steps / play.wall;
    std::printf("title idle:    %8lld steps in %6.2f s wall, %6.2f s CPU: %8.0f steps/s\n", idle.steps, idle.wall,
                idle.cpu, idleRate);
    std::printf("play-through:  %8lld steps in %6.2f s wall, %6.2f s CPU: %8.0f steps/s\n", play.steps, play.wall,
                play.cpu, playRate);
    std::printf("ratio play-through/idle: %.3f (CPU per step %.0f us against %.0f us)\n", playRate / idleRate,
                play.cpu / play.steps * 1e6, idle.cpu / idle.steps * 1e6);
}

// The mission of stage 0 for two players on the generated data, with no
// stage script (so no dialogue freezes it) and every enemy of the stage on
// the screen.
CPMission* BusyStage()
{
    static CPMission* mission = nullptr;
    if (mission != nullptr)
        return mission;
    plat::Platform::Force(plat::Backend::Headless);
    g_Memory.Init();
    new CGGameManager;
    g_pGameManager->Init();
    g_pGameManager->m_szPath = g_data + "/";
    g_pGameManager->m_bInvincible = 1;  // both heroes stay in the frame however long it runs
    new CGMissionCfg;
    static CFileManagerLoader loader;
    if (!loader.Load(g_bin))
        return nullptr;
    g_pPackFile = loader.Create(FM_TYPE_PACK);
    if (g_pPackFile == nullptr || g_pPackFile->Open((g_data + "/res/Tavu.pk2").c_str(), 0, 0) < 0)
        return nullptr;
    g_GameProc.SetScreenMode(true);
    new CGSprManager;
    g_pSprManager->ResetSprList();
    g_pSprManager->Init();
    new CGEntityManager;
    CGMissionCfg& cfg = *g_pMissionCfg;
    cfg.m_bOnePlayer = 0;
    for (int i = 0; i < 2; ++i) {
        cfg.m_Player[i].m_nType = i == 0 ? ETT_BRASK : ETT_VELMARON;
        cfg.ResetPlayerInfo(i);
    }
    cfg.m_nStage = 0;
    cfg.m_nArea = 0;
    cfg.MakeMapName();
    CPMission::SetEventMaker([](int) -> CGEvent* { return nullptr; });
    g_GameProc.ChangeProcess(&CPMission::classCPMission);
    g_GameProc.SwitchProcess();
    mission = g_pMission;
    if (mission == nullptr || mission->World() == nullptr)
        return nullptr;
    for (int16_t area = 1; area <= 3; ++area)
        mission->World()->SpawnArea(area);
    int k = 0;
    for (CHandleNode* n = mission->m_EnemyList.Head(); n != nullptr; n = n->next, ++k)
        if (CIEntity* e = g_pEntityManager->GetEntity(n->value)) {
            e->m_fX = static_cast<float>(80 + (k * 71) % 480);
            e->m_fY = e->m_fFloorY = static_cast<float>(320 + (k * 37) % 150);
        }
    AddStillEffects(40, 300, 180, 5);
    return mission;
}

void BM_CanvasCopy(benchmark::State& state) { CanvasCopyBaseline(state); }
BENCHMARK(BM_CanvasCopy)->Unit(benchmark::kMicrosecond);

void BM_BusyStageFrame(benchmark::State& state)
{
    CPMission* m = BusyStage();
    if (m == nullptr) {
        state.SkipWithError("the stage did not start on the generated data set");
        return;
    }
    StageStepsAndFrames(state, m);
    state.counters["enemies"] = 0;
    for (CHandleNode* n = m->m_EnemyList.Head(); n != nullptr; n = n->next)
        state.counters["enemies"] += 1;
    state.counters["players"] = 0;
    for (CHandleNode* n = m->m_PlayerList.Head(); n != nullptr; n = n->next)
        state.counters["players"] += 1;
}
BENCHMARK(BM_BusyStageFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    g_bin = plat::HostPath::ProgramFolder() + "../bin/";
    if (!std::filesystem::exists(g_bin + "Tavu") || !std::filesystem::exists(g_bin + "tavu-tool")) {
        std::fprintf(stderr, "bench_playthrough: Tavu and tavu-tool are not built in %s\n", g_bin.c_str());
        return 1;
    }
    const std::string base = std::filesystem::temp_directory_path().string() + "/tavu-bench-playthrough-" +
                             std::to_string(std::random_device{}());
    g_data = base + "/data";
    std::filesystem::create_directories(base);
    if (!Sh(g_bin + "tavu-tool data " + g_data + " > " + base + "/data.log 2>&1")) {
        std::fprintf(stderr, "bench_playthrough: no data set (see %s/data.log)\n", base.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (!(argc > 1 && std::string(argv[1]) == "--frame-only"))
        PlayThroughAgainstIdle();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
    return 0;
}
