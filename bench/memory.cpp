// Arena churn and the per-frame depth tree, each against the general heap
// doing the same work in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "core/CMemory.h"
#include "core/CSortTree.h"
#include "platform/dialog/Platform.h"

namespace {

// Fixed seed 12345, so every run and both sides of each comparison draw the same sequence. Next
// returns the state without its low 8 bits, which cycle fastest in a power-of-two-modulus
// generator.
struct Lcg {
    uint32_t s = 12345;
    uint32_t Next()
    {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    }
};

// 500 live blocks of 16 B to 4 KB; each iteration frees a random one and
// allocates a new one in its place.
template <class Alloc, class Free>
void Churn(benchmark::State& state, Alloc alloc, Free release, CycleMemory* pool)
{
    // Sizes are 16 + Next() % 4080, so 16 to 4095 bytes; a draw of 5000 gives 5000 % 4080 = 920, a
    // 936-byte block.
    constexpr int kLive = 500;
    Lcg rng;
    std::vector<void*> live(kLive);
    for (auto& p : live)
        p = alloc(16 + rng.Next() % (4096 - 16));
    uint64_t calls = 0, walked = 0, worst = 0;
    for (auto _ : state) {
        uint32_t k = rng.Next() % kLive;
        release(live[k]);
        live[k] = alloc(16 + rng.Next() % (4096 - 16));
        benchmark::DoNotOptimize(live[k]);
        if (pool != nullptr) {
            ++calls;
            // Read after each new allocation, so the counters follow what the pool recorded for
            // its latest call.
            walked += pool->LastWalk();
            worst = std::max<uint64_t>(worst, pool->LastWalk());
        }
    }
    // Every block still live is handed back, so the pool keeps nothing from this run.
    for (auto p : live)
        release(p);
    // The calls check keeps the heap run, and a run with no iterations, from dividing by zero.
    if (pool != nullptr && calls > 0) {
        state.counters["mean_blocks_walked"] = static_cast<double>(walked) / static_cast<double>(calls);
        state.counters["worst_blocks_walked"] = static_cast<double>(worst);
    }
}

void BM_CycleMemoryChurn(benchmark::State& state)
{
    plat::Platform::Force(plat::Backend::Headless);
    // Static, so the capture-less lambdas below can name it.
    static CycleMemory pool;
    pool.Create(ARENA_OBJECT.bytes, ARENA_OBJECT.unit);
    Churn(
        state, [](size_t n) { return pool.Receive(n); }, [](void* p) { pool.CONFER(p); }, &pool);
}
// Both churn benchmarks are fixed at a million iterations, so they make the same swaps from the
// same random sequence.
BENCHMARK(BM_CycleMemoryChurn)->Iterations(1000000);

void BM_HeapChurnBaseline(benchmark::State& state)
{
    Churn(
        state, [](size_t n) { return std::malloc(n); }, [](void* p) { std::free(p); }, nullptr);
}
BENCHMARK(BM_HeapChurnBaseline)->Iterations(1000000);

// One frame of depth drawing: 1000 entities into the tree, one walk, free.
void BM_SortTreeFrame(benchmark::State& state)
{
    plat::Platform::Force(plat::Backend::Headless);
    static CycleMemory pool;
    pool.Create(ARENA_NODE.bytes, ARENA_NODE.unit);
    Lcg rng;
    std::vector<int32_t> keys(1000);
    for (auto& k : keys)
        k = static_cast<int32_t>(rng.Next() % 681) - 100;
    uint64_t sum = 0;
    for (auto _ : state) {
        CSortTree tree(pool);
        tree.SetCallback([](uint32_t v, void* ctx) { *static_cast<uint64_t*>(ctx) += v; }, &sum);
        // The first key becomes the root; every other key goes in from the root with its index as
        // the value.
        tree.SetRoot(tree.MakeNode(keys[0], 0));
        for (uint32_t i = 1; i < keys.size(); ++i)
            tree.Insert(tree.Root(), keys[i], i);
        tree.Walk(tree.Root());
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_SortTreeFrame);

// Baseline: the same keys sorted in a vector of the same pairs.
void BM_VectorSortFrameBaseline(benchmark::State& state)
{
    Lcg rng;
    std::vector<int32_t> keys(1000);
    for (auto& k : keys)
        k = static_cast<int32_t>(rng.Next() % 681) - 100;
    uint64_t sum = 0;
    for (auto _ : state) {
        std::vector<std::pair<int32_t, uint32_t>> v;
        v.reserve(keys.size());
        for (uint32_t i = 0; i < keys.size(); ++i)
            v.emplace_back(keys[i], i);
        // Descending by key; equal keys keep their insertion order. Each iteration adds 0 + 1 +
        // ... + 999 = 499500 to sum.
        std::stable_sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.first > b.first; });
        for (auto& p : v)
            sum += p.second;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_VectorSortFrameBaseline);

}  // namespace

BENCHMARK_MAIN();
