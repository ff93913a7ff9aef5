#pragma once
// The baseline of the frame benchmarks: copying one whole 640x480 canvas,
// the least any drawn frame costs, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "display/SurfaceOps.h"

inline void CanvasCopyBaseline(benchmark::State& state)
{
    std::vector<uint16_t> a(640 * 480, 0x1234), b(640 * 480);
    SSurfaceDesc src{1280, 640, 480, a.data(), nullptr, 0};
    SSurfaceDesc dst{1280, 640, 480, b.data(), nullptr, 0};
    for (auto _ : state) {
        CopySurface(&dst, 0, 0, &src, nullptr, nullptr);
        benchmark::DoNotOptimize(b.data());
    }
    state.SetItemsProcessed(state.iterations());
}
