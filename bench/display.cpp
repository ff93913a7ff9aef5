// Surface operations on a 640x480 16-bit canvas against a plain memcpy of
// the same bytes, and one full present (canvas to the window output).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "display/CDisplayEngine.h"
#include "display/SurfaceOps.h"
#include "platform/dialog/Platform.h"
#include "platform/window/Window.h"

namespace {

constexpr int kW = 640, kH = 480;

// A 640x480 16-bit surface whose description points at its own pixels; nPitch is counted in bytes,
// two per pixel.
struct Canvas {
    std::vector<uint16_t> pixels;
    SSurfaceDesc desc;
    Canvas() : pixels(kW * kH)
    {
        // Multiplies each index by a large constant, so the pixels vary across the canvas instead
        // of holding one value.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint16_t>(i * 2654435761u >> 7);
        desc.nPitch = kW * 2;
        desc.nWidth = kW;
        desc.nHeight = kH;
        desc.pBits = pixels.data();
    }
};

// Counts every pixel of the canvas per iteration, two bytes each, so every benchmark here reports
// on the same scale.
void Pixels(benchmark::State& state)
{
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kW * kH);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kW * kH * 2);
}

void BM_MemcpyBaseline(benchmark::State& state)
{
    Canvas a, b;
    for (auto _ : state) {
        std::memcpy(b.pixels.data(), a.pixels.data(), kW * kH * 2);
        // Treats the copied memory as observed, so the optimiser cannot drop the copy.
        benchmark::ClobberMemory();
    }
    Pixels(state);
}
BENCHMARK(BM_MemcpyBaseline);

void BM_DarkenSurface(benchmark::State& state)
{
    Canvas c;
    // The two arguments are the darkening level and whether the pixels are 565; for example, {15,
    // 0} runs level 15 on non-565 pixels.
    const unsigned level = static_cast<unsigned>(state.range(0));
    const uint8_t is565 = static_cast<uint8_t>(state.range(1));
    for (auto _ : state) {
        DarkenSurface(&c.desc, level, is565);
        benchmark::ClobberMemory();
    }
    Pixels(state);
}
BENCHMARK(BM_DarkenSurface)->Args({8, 1})->Args({15, 1})->Args({15, 0})->Args({5, 0});

void BM_ConvertSurface(benchmark::State& state)
{
    Canvas c;
    uint8_t to565 = 0;
    for (auto _ : state) {
        ConvertSurface(&c.desc, to565);
        // Flips the target format on every pass, so successive passes convert back and forth
        // between the two formats.
        to565 ^= 1;
        benchmark::ClobberMemory();
    }
    Pixels(state);
}
BENCHMARK(BM_ConvertSurface);

// Lock, one fill, unlock, flip: the whole frame path of the full-screen
// back end on the headless output.
void BM_FullPresent(benchmark::State& state)
{
    // The headless back end lets the present path run without a real screen.
    plat::Platform::Force(plat::Backend::Headless);
    plat::WindowHandle h = plat::Window::Create("bench", 0, 0, 0, kW, kH, nullptr);
    // Sets a 640x480 16-bit mode on that window; the Lock, Unlock and Flip calls in the loop
    // depend on it.
    g_DisplayEngine.SetDisplayMode(h, kW, kH, 16, 2, 1);
    uint16_t colour = 0;
    for (auto _ : state) {
        if (g_DisplayEngine.Lock()) {
            // Changes one pixel so each frame differs; a failed Lock skips the write, but the
            // frame is still flipped.
            g_DisplayEngine.GetMemoryPtr()->Row(0)[0] = colour++;
            g_DisplayEngine.Unlock();
        }
        g_DisplayEngine.Flip();
    }
    Pixels(state);
    // Restores the display mode before destroying the window it was set on.
    g_DisplayEngine.RestoreDisplayMode();
    plat::Window::Destroy(h);
}
BENCHMARK(BM_FullPresent);

}  // namespace

BENCHMARK_MAIN();
