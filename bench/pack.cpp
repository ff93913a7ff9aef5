// Reading through the pack library against plain reads of the same bytes,
// and opening a file by path in a pack of many folders.  Both sides are
// measured in the same run; the counters give the ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "packfile/CFileManagerLoader.h"
#include "packfile/IFileManager.h"
#include "platform/host/HostPath.h"
#include "tools/lib/pack/BuildTreeLibrary.h"

namespace {

// The callback handed to every pack manager here; it ignores its arguments and returns 1.
int Quiet(int, const char*, const char*) { return 1; }

// Built once by Fixture and shared by every benchmark except the add test. bigPaths and bigSizes
// run in parallel, in write order, which is also the order the bytes sit in plainFile.
struct SFixture {
    CFileManagerLoader loader;
    std::string dir;
    // ~200 MB in 5,000 files, and the same bytes in one plain file.
    std::string bigPack, plainFile;
    std::vector<std::string> bigPaths;
    std::vector<uint32_t> bigSizes;
    // 10,000 files in 100 folders.
    std::string manyPack;
    std::vector<std::string> manyPaths;
    // Set by BM_PlainReads to bytes read per iteration.
    double plainBytesPerSecond = 0;
    double walkOpensPerSecond = 0;
};

// Same generator as the memory benchmark; the caller owns the state, so each benchmark keeps its
// own seed.
uint32_t Lcg(uint32_t& s)
{
    s = s * 1664525u + 1013904223u;
    return s >> 8;
}

// The first call loads the library and writes both packs; later calls return at the IsLoaded
// check. main calls it before running, so this work is never timed.
SFixture& Fixture()
{
    static SFixture f;
    if (f.loader.IsLoaded())
        return f;
    if (!LoadPackLibraryFromBuildTree(f.loader)) {
        std::fprintf(stderr, "bench_pack: %s\n", f.loader.Error().c_str());
        std::exit(1);
    }
    f.dir = plat::HostPath::RuntimeFolder() + "tavu_bench_pack/";
    std::filesystem::create_directories(f.dir);
    f.bigPack = f.dir + "big.pk2";
    f.plainFile = f.dir + "big.bin";
    f.manyPack = f.dir + "many.pk2";

    IFileManager* fm = f.loader.Create(FM_TYPE_PACK);
    fm->SetCallback(&Quiet);
    std::vector<char> bytes(1 << 20);
    // A 1 MiB source pattern; byte 4097 is 4097*131 + 1 = 536708, which keeps 132 in its low byte.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 131 + i / 4096);
    std::FILE* plain = std::fopen(f.plainFile.c_str(), "wb");
    fm->Create(f.bigPack.c_str(), 0);
    uint32_t seed = 7;
    for (int i = 0; i < 5000; ++i) {
        // Sizes are 4096 to 81095 bytes, which fits the 128 KiB read buffers below.
        uint32_t size = 4096 + Lcg(seed) % 77000;  // 40 KB on average
        // File i goes to folder i % 50, so file 123 becomes "Sprite23\s123.spr".
        std::string path = "Sprite" + std::to_string(i % 50) + "\\s" + std::to_string(i) + ".spr";
        int id = fm->CreateWriteFile(path.c_str(), size);
        uint32_t put = 0;
        // The offset is below 1 MiB minus size, so src + size stays inside bytes.
        const char* src = bytes.data() + (Lcg(seed) % (bytes.size() - size));
        fm->WriteFile(id, src, size, &put);
        fm->CloseFile(id);
        // The same bytes, in the same order, go to the plain file, so both read benchmarks see
        // identical data.
        std::fwrite(src, 1, size, plain);
        f.bigPaths.push_back(path);
        f.bigSizes.push_back(size);
    }
    std::fclose(plain);
    fm->Close();

    // The same manager is reused after Close to write 100 folders of 100 files of 16 bytes.
    fm->Create(f.manyPack.c_str(), 0);
    for (int d = 0; d < 100; ++d) {
        for (int i = 0; i < 100; ++i) {
            std::string path = "Folder" + std::to_string(d) + "\\file" + std::to_string(i) + ".dat";
            int id = fm->CreateWriteFile(path.c_str(), 16);
            uint32_t put = 0;
            fm->WriteFile(id, bytes.data(), 16, &put);
            fm->CloseFile(id);
            f.manyPaths.push_back(path);
        }
    }
    fm->Close();
    f.loader.ReleaseObject(fm);
    return f;
}

void BM_PlainReads(benchmark::State& state)
{
    SFixture& f = Fixture();
    std::vector<char> buf(1 << 17);
    int64_t bytes = 0;
    for (auto _ : state) {
        // Reopened each iteration and read with one fread per pack file size, so the call count
        // matches the pack side.
        std::FILE* in = std::fopen(f.plainFile.c_str(), "rb");
        for (uint32_t size : f.bigSizes) {
            size_t got = std::fread(buf.data(), 1, size, in);
            benchmark::DoNotOptimize(buf.data());
            bytes += static_cast<int64_t>(got);
        }
        std::fclose(in);
    }
    state.SetBytesProcessed(bytes);
    f.plainBytesPerSecond = static_cast<double>(bytes) / state.iterations();
}

void BM_PackReads(benchmark::State& state)
{
    SFixture& f = Fixture();
    // Opened once outside the loop; each iteration opens all 5,000 files by path, reads each whole
    // and closes it.
    IFileManager* fm = f.loader.Create(FM_TYPE_PACK);
    fm->SetCallback(&Quiet);
    fm->Open(f.bigPack.c_str(), 0, 0);
    std::vector<char> buf(1 << 17);
    int64_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& path : f.bigPaths) {
            int id = fm->OpenFile(path.c_str(), GENERIC_READ, 0);
            uint32_t size = fm->GetFileSize(id, nullptr);
            uint32_t got = 0;
            fm->ReadFile(id, buf.data(), size, &got);
            benchmark::DoNotOptimize(buf.data());
            fm->CloseFile(id);
            bytes += got;
        }
    }
    state.SetBytesProcessed(bytes);
    state.counters["files"] = static_cast<double>(f.bigPaths.size());
    fm->Close();
    f.loader.ReleaseObject(fm);
}

void BM_OpenByPath(benchmark::State& state)
{
    SFixture& f = Fixture();
    IFileManager* fm = f.loader.Create(FM_TYPE_PACK);
    fm->SetCallback(&Quiet);
    fm->Open(f.manyPack.c_str(), 0, 0);
    // Arg 0 opens by path plainly; arg 1 calls Lock(0) first. Both use seed 11, so they open the
    // same path sequence.
    bool locked = state.range(0) != 0;
    if (locked)
        fm->Lock(0);
    uint32_t seed = 11;
    for (auto _ : state) {
        const std::string& path = f.manyPaths[Lcg(seed) % f.manyPaths.size()];
        int id = fm->OpenFile(path.c_str(), GENERIC_READ, 0);
        benchmark::DoNotOptimize(id);
        fm->CloseFile(id);
    }
    state.SetItemsProcessed(state.iterations());
    fm->Close();
    f.loader.ReleaseObject(fm);
}

// Adds n small files to one folder of a new pack; seconds of CPU time.
double AddFiles(CFileManagerLoader& loader, const std::string& path, int n)
{
    // Only the add loop is timed; creating, closing and removing the pack fall outside the clock.
    IFileManager* fm = loader.Create(FM_TYPE_PACK);
    fm->SetCallback(&Quiet);
    fm->Create(path.c_str(), 0);
    fm->CreateDirectory("many");
    fm->SetCurrentDirectory("many");
    // 15 characters plus the terminator, so sizeof data is 16.
    const char data[16] = "0123456789abcde";
    const std::clock_t t0 = std::clock();
    for (int i = 0; i < n; ++i) {
        std::string name = "file" + std::to_string(i) + ".bin";
        int id = fm->CreateWriteFile(name.c_str(), sizeof data);
        uint32_t put = 0;
        fm->WriteFile(id, data, sizeof data, &put);
        fm->CloseFile(id);
    }
    const double seconds = static_cast<double>(std::clock() - t0) / CLOCKS_PER_SEC;
    fm->Close();
    loader.ReleaseObject(fm);
    // Removed so the next call starts from a new pack.
    std::filesystem::remove(path);
    return seconds;
}

// The cost of one added file in a folder of 16,000 against one in a folder
// of 2,000, measured in the same iteration: 1 when an add costs the same
// whatever the folder holds, 8 when it grows with the folder.
void BM_AddFilesToOneFolder(benchmark::State& state)
{
    // A loader separate from the fixture's, loaded on first use; a failed load skips the
    // benchmark.
    static CFileManagerLoader loader;
    if (!loader.IsLoaded() && !LoadPackLibraryFromBuildTree(loader)) {
        state.SkipWithError(loader.Error().c_str());
        return;
    }
    const std::string dir = plat::HostPath::RuntimeFolder() + "tavu_bench_pack/";
    std::filesystem::create_directories(dir);
    double small = 0, large = 0;
    for (auto _ : state) {
        small += AddFiles(loader, dir + "adds-small.pk2", 2000);
        large += AddFiles(loader, dir + "adds-large.pk2", 16000);
    }
    // Seconds per iteration over files, times 1e6, gives microseconds per file: 0.02 s for 2000
    // files is 10 us.
    state.counters["us_per_file_2000"] = small / static_cast<double>(state.iterations()) / 2000 * 1e6;
    state.counters["us_per_file_16000"] = large / static_cast<double>(state.iterations()) / 16000 * 1e6;
    // Per-file cost at 16,000 over that at 2,000: (0.24/16000)/(0.02/2000) = 1.5.
    state.counters["cost_ratio"] = small > 0 ? (large / 16000) / (small / 2000) : 0;
}

}  // namespace

// The plain reads run first; the ratio counter of the pack reads compares
// against them: bytes per second through the library over plain bytes per
// second (the goal is 0.9 or more).
BENCHMARK(BM_PlainReads)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PackReads)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
// Runs as BM_OpenByPath/locked:0 and locked:1, the names the reporter in main looks for.
BENCHMARK(BM_OpenByPath)->Arg(0)->Arg(1)->ArgName("locked");
// One iteration, since each already adds 18,000 files.
BENCHMARK(BM_AddFilesToOneFolder)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Builds the packs before timing and fixes the folder that is removed at the end.
    Fixture();
    // Reporting the ratio needs both results: a reporter that remembers the
    // byte rates of the two read benchmarks.
    class Reporter : public benchmark::ConsoleReporter {
    public:
        // The base class prints first. Then iteration runs that carry bytes_per_second, set by
        // SetBytesProcessed, are matched by name prefix to plain or pack.
        void ReportRuns(const std::vector<Run>& runs) override
        {
            ConsoleReporter::ReportRuns(runs);
            for (const Run& r : runs) {
                if (r.run_type != Run::RT_Iteration)
                    continue;
                auto it = r.counters.find("bytes_per_second");
                if (it == r.counters.end())
                    continue;
                std::string name = r.benchmark_name();
                if (name.rfind("BM_PlainReads", 0) == 0)
                    plain = it->second;
                else if (name.rfind("BM_PackReads", 0) == 0)
                    pack = it->second;
                else
                    continue;
            }
            // Real time per open, in nanoseconds because BM_OpenByPath sets no unit; main divides
            // by 1000 to print microseconds.
            for (const Run& r : runs) {
                std::string name = r.benchmark_name();
                if (name.rfind("BM_OpenByPath/locked:0", 0) == 0)
                    walk = r.GetAdjustedRealTime();
                else if (name.rfind("BM_OpenByPath/locked:1", 0) == 0)
                    locked = r.GetAdjustedRealTime();
            }
        }
        // Zero until a matching run arrives; main prints a ratio only when both values are
        // nonzero.
        double plain = 0, pack = 0, walk = 0, locked = 0;
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.plain > 0 && reporter.pack > 0)
        std::printf("pack reads / plain reads (bytes per second): %.3f (goal >= 0.9)\n",
                    reporter.pack / reporter.plain);
    if (reporter.walk > 0 && reporter.locked > 0)
        std::printf("open by path: folder walk %.2f us, lock index %.2f us per open\n", reporter.walk / 1000.0,
                    reporter.locked / 1000.0);
    std::error_code ec;
    // Fixture() returns the cached fixture here, so its folder and both packs are removed.
    std::filesystem::remove_all(Fixture().dir, ec);
    benchmark::Shutdown();
    return 0;
}
