// The command recogniser's cost per logic step: both players report their
// six buttons, with a new press every step so that each history stays full
// (two presses, a third recorded and the oldest dropped), against the same
// step with the recogniser left out (the baseline, measured in the same run).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "game/CGGameManager.h"
#include "game/CGKeyGenerator.h"

namespace {

constexpr int kOrder[6] = {BTN_B, BTN_A, BTN_LEFT, BTN_RIGHT, BTN_UP, BTN_DOWN};
// Left, up, right in turn, one step each: never a run (the newest press is
// always another direction) and never an attack.
constexpr int kCycle[3] = {BTN_LEFT, BTN_UP, BTN_RIGHT};

struct SStep {
    uint8_t lastKey[2][6] = {};
    uint32_t sent = 0;  // what a hero would be sent, summed so nothing is left out
};

template <bool kRecognise>
inline void LogicStep(CGKeyGenerator& gen, SStep& s, uint32_t step)
{
    for (int16_t p = 0; p < 2; ++p) {
        const int down = kCycle[(step + p) % 3];
        for (int b : kOrder) {
            const uint8_t pressed = b == down ? 1 : 0;
            uint32_t msg = 39 + static_cast<uint32_t>(b);  // the key message
            if constexpr (kRecognise) {
                if (const uint32_t c = gen.PushKey(p, static_cast<uint32_t>(b), pressed))
                    msg = c;
            }
            s.lastKey[p][b] = pressed;
            s.sent += msg + pressed;
        }
    }
}

template <bool kRecognise>
void Run(benchmark::State& state)
{
    CGKeyGenerator gen;
    SStep s;
    uint32_t step = 0;
    for (int i = 0; i < 6; ++i)  // fill both histories
        LogicStep<true>(gen, s, step++);
    for (auto _ : state) {
        LogicStep<kRecognise>(gen, s, step++);
        benchmark::DoNotOptimize(s);
    }
    if (gen.HistoryCount(0) != 2 || gen.HistoryCount(1) != 2)
        state.SkipWithError("histories not full");
    state.SetItemsProcessed(state.iterations());
}

// Baseline: the step without the recogniser.
void BM_EmptyStep(benchmark::State& state) { Run<false>(state); }
BENCHMARK(BM_EmptyStep);

void BM_RecogniserStep(benchmark::State& state) { Run<true>(state); }
BENCHMARK(BM_RecogniserStep);

}  // namespace

BENCHMARK_MAIN();
