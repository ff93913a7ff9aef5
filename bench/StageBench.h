#pragma once
// Shared by the stage benchmarks: effects that stay on the screen, and the
// measured loop of one logic step and one drawn frame of a mission.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "display/SurfaceOps.h"
#include "entities/CGEntityManager.h"
#include "entities/EntityTypes.h"
#include "entities/effects/CIFOneDraw.h"
#include "game/CPMission.h"

// count hit sparks of the effect set, spread over the screen from y0 down
// over ySpan, cycling through kinds animations; they never run out.
inline void AddStillEffects(int count, int y0, int ySpan, int kinds)
{
    for (int i = 0; i < count; ++i)
        if (auto* e = static_cast<CIFOneDraw*>(g_pEntityManager->CreateEntity(GetClassByType(ETT_EFFECT_ONEDRAW), 0))) {
            e->m_Ani.m_nSet = ETT_EFFECT_DAMAGE;
            e->m_Ani.SetAction(static_cast<uint16_t>(i % kinds), 0, 0);
            e->m_nCountdown = 1 << 30;
            e->m_fX = static_cast<float>((i * 53) % 640);
            e->m_fY = static_cast<float>(y0 + (i * 29) % ySpan);
        }
}

// The measured loop: the mission's step and its frame into a 640x480 canvas.
inline void StageStepsAndFrames(benchmark::State& state, CPMission* m)
{
    std::vector<uint16_t> canvas(640 * 480);
    g_pCanvas = canvas.data();
    g_nCanvasPitch = 1280;
    for (auto _ : state) {
        m->Act();
        m->Draw(0);
        benchmark::DoNotOptimize(g_pCanvas);
    }
    g_pCanvas = nullptr;
    g_nCanvasPitch = 0;
    state.counters["entities"] = static_cast<double>(g_pEntityManager->ActiveCount());
    state.SetItemsProcessed(state.iterations());
}
