// Decoding speed of the game's MPEG audio decoder on a 5-minute 128 kbit/s
// stereo file (made with sox and lame at start-up), against libmpg123 on the
// same file and against a plain read of the file, in one run.  Reports our
// CPU time / libmpg123's (target <= 1.0) and our time / the read baseline.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>

#include "BenchMp3File.h"
#include "sound/CMp3BufferOutput.h"
#include "sound/CMp3Decoder.h"
#include "tools/lib/pack/CMemoryFileManager.h"
#include "tools/lib/sound/Mpg123Oracle.h"

namespace {

// Path of the generated MP3, set in main before any benchmark runs; every benchmark reads it.
std::string g_file;

void BM_ReadBaseline(benchmark::State& state)
{
    // The file manager is rebuilt inside each iteration, as in BM_OurDecoder, so both sides pay
    // for the same setup.
    for (auto _ : state) {
        CMemoryFileManager files;
        files.AddHostFile("m.mp3", g_file);
        SPackStream s;
        PackStreamInit(&s);
        files.OpenFileStream(&s, "m.mp3", GENERIC_READ, 0);
        unsigned char buf[1024];
        size_t total = 0;
        uint32_t n;
        // Reads 1024-byte chunks until a read returns 0.
        while ((n = PackStreamRead(&s, buf, sizeof buf)) > 0) {
            benchmark::DoNotOptimize(buf);
            total += n;
        }
        PackStreamClose(&s);
        benchmark::DoNotOptimize(total);
    }
}

void BM_OurDecoder(benchmark::State& state)
{
    for (auto _ : state) {
        CMemoryFileManager files;
        files.AddHostFile("m.mp3", g_file);
        CMp3Decoder dec;
        // SkipWithError followed by return ends the benchmark; the reporter then ignores this run.
        if (!dec.Open(&files, "m.mp3")) {
            state.SkipWithError("cannot open the file");
            return;
        }
        size_t samples = 0;
        // The output hands decoded blocks to the lambda, which counts their samples.
        CMp3BufferOutput out(dec.GetChannels(), [&](const int16_t* s, size_t n) {
            benchmark::DoNotOptimize(s);
            samples += n;
        });
        dec.DecodeAll(out);
        benchmark::DoNotOptimize(samples);
        // Overwritten each iteration, so it shows the frame count of the last decode.
        state.counters["frames"] = static_cast<double>(dec.GetFramesDecoded());
    }
}

void BM_Libmpg123(benchmark::State& state)
{
    // Created once outside the loop; Available is checked before any timing starts.
    Mpg123Oracle oracle;
    if (!oracle.Available()) {
        state.SkipWithError("libmpg123 is not installed");
        return;
    }
    for (auto _ : state) {
        Mpg123Oracle::Result r = oracle.Decode(g_file, false);
        benchmark::DoNotOptimize(r.rate);
    }
}

// Both decoders in turn within every iteration, each timed with the process
// CPU clock, so that a changing load on the machine hits both alike.
double g_pairedRatio = 0.0;

void BM_PairedRatio(benchmark::State& state)
{
    Mpg123Oracle oracle;
    if (!oracle.Available()) {
        state.SkipWithError("libmpg123 is not installed");
        return;
    }
    double ours = 0.0, theirs = 0.0;
    for (auto _ : state) {
        // std::clock measures CPU time of the whole process, not wall time.
        std::clock_t t0 = std::clock();
        {
            CMemoryFileManager files;
            files.AddHostFile("m.mp3", g_file);
            CMp3Decoder dec;
            if (!dec.Open(&files, "m.mp3")) {
                state.SkipWithError("cannot open the file");
                return;
            }
            CMp3BufferOutput out(dec.GetChannels(), [](const int16_t* s, size_t) { benchmark::DoNotOptimize(s); });
            dec.DecodeAll(out);
        }
        std::clock_t t1 = std::clock();
        Mpg123Oracle::Result r = oracle.Decode(g_file, false);
        benchmark::DoNotOptimize(r.rate);
        std::clock_t t2 = std::clock();
        ours += double(t1 - t0);
        theirs += double(t2 - t1);
    }
    // Totals over all iterations; with 2.0e6 ticks for ours and 2.5e6 for theirs the ratio is 0.8.
    // Zero means no result, and main prints nothing.
    g_pairedRatio = theirs > 0.0 ? ours / theirs : 0.0;
    state.counters["ours/libmpg123"] = g_pairedRatio;
}

BENCHMARK(BM_ReadBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurDecoder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libmpg123)->Unit(benchmark::kMillisecond);
// Five iterations, each decoding the file twice.
BENCHMARK(BM_PairedRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

// Console output plus the CPU time per iteration of every benchmark.
class Reporter : public benchmark::ConsoleReporter {
public:
    // Keeps CPU time per iteration under each function name. A median aggregate takes over and
    // sets the medians flag; from then on plain runs no longer overwrite it. Without repetitions
    // the last plain run stands.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With repetitions, the median stands for the benchmark.
        for (const Run& r : runs) {
            // Skipped runs, such as a missing libmpg123, leave no entry, so main's lookup returns
            // 0 for them.
            if (r.error_occurred || r.iterations <= 0)
                continue;
            // function_name carries no arguments or aggregate suffix, so all runs of one benchmark
            // share one key.
            const std::string name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate) {
                if (r.aggregate_name == "median") {
                    cpu[name] = r.GetAdjustedCPUTime();
                    medians[name] = true;
                }
            } else if (!medians[name]) {
                cpu[name] = r.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> cpu;
    std::map<std::string, bool> medians;
};

}  // namespace

int main(int argc, char** argv)
{
    // Initialize consumes the benchmark flags before anything else reads argv.
    benchmark::Initialize(&argc, argv);
    // Must come before RunSpecifiedBenchmarks, because every benchmark reads g_file. An empty
    // result means the file could not be made.
    g_file = MakeBenchMp3File();
    if (g_file.empty()) {
        std::fprintf(stderr, "bench_mp3_decode: needs sox and lame to make its test file\n");
        return 1;
    }
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Returns 0 for a name with no entry; the prints below check for that.
    auto get = [&](const char* n) {
        auto it = reporter.cpu.find(n);
        return it == reporter.cpu.end() ? 0.0 : it->second;
    };
    const double ours = get("BM_OurDecoder"), mpg = get("BM_Libmpg123"), base = get("BM_ReadBaseline");
    if (ours > 0 && mpg > 0)
        std::printf("CPU time ours / libmpg123: %.2f (target <= 1.0)\n", ours / mpg);
    if (g_pairedRatio > 0)
        std::printf("CPU time ours / libmpg123, decoded in turn: %.2f (target <= 1.0)\n", g_pairedRatio);
    if (ours > 0 && base > 0)
        std::printf("CPU time ours / read baseline: %.1f\n", ours / base);
    benchmark::Shutdown();
    return 0;
}
