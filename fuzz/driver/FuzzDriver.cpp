// Stand-alone driver for the fuzz targets when libFuzzer is not used:
//   fuzz_x [--runs=N] [--seed=S] [FILE_OR_DIR...]
//   fuzz_x --write-seeds=DIR
// Runs every seed (files given, files in folders given, and the seeds the
// target makes itself through TavuFuzzSeeds), then N deterministic
// mutations of them: bit flips, byte changes, cuts, insertions, splices.
// The platform is set up for fuzzing: headless, the boxes quiet
// (FuzzPlatform.h).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/driver/FuzzPlatform.h"
#include "fuzz/driver/SeedWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

uint64_t g_state = 0x9E3779B97F4A7C15ull;

uint64_t Next()
{
    g_state ^= g_state << 13;
    g_state ^= g_state >> 7;
    g_state ^= g_state << 17;
    return g_state;
}

void Run(const std::string& s)
{
    // Hand the target a buffer of exactly the input's size so that reads past
    // the end are caught by the sanitizer.
    std::vector<uint8_t> copy(s.begin(), s.end());
    uint8_t* p = copy.empty() ? nullptr : copy.data();
    LLVMFuzzerTestOneInput(p, copy.size());
}

std::string Mutate(const std::vector<std::string>& seeds)
{
    std::string s = seeds[Next() % seeds.size()];
    int edits = 1 + static_cast<int>(Next() % 8);
    for (int e = 0; e < edits; ++e) {
        switch (Next() % 7) {
        case 0:
            if (!s.empty())
                s[Next() % s.size()] ^= static_cast<char>(1u << (Next() % 8));
            break;
        case 1:
            if (!s.empty())
                s[Next() % s.size()] = static_cast<char>(Next());
            break;
        case 2:
            if (!s.empty())
                s.resize(Next() % s.size());
            break;
        case 3:
            s.insert(s.begin() + static_cast<long>(s.empty() ? 0 : Next() % s.size()), static_cast<char>(Next()));
            break;
        case 4: {  // interesting values over four bytes
            static const uint32_t vals[] = {0,      1,      0x7F,       0x80,        0xFF,       0x7FFF,
                                            0x8000, 0xFFFF, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
            if (s.size() >= 4) {
                uint32_t v = vals[Next() % (sizeof vals / sizeof vals[0])];
                std::memcpy(&s[Next() % (s.size() - 3)], &v, 4);
            }
            break;
        }
        case 5: {
            const std::string& o = seeds[Next() % seeds.size()];
            if (!o.empty())
                s += o.substr(Next() % o.size());
            break;
        }
        default:
            if (s.size() > 1) {
                size_t a = Next() % s.size();
                size_t n = Next() % (s.size() - a);
                s.erase(a, n);
            }
            break;
        }
    }
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string seedDir = tavu_fuzz::SeedFolderArg(argc, argv);
    if (!seedDir.empty())
        return tavu_fuzz::WriteSeeds(seedDir);
    tavu_fuzz::SetUpPlatform();
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    long runs = 1000;
    std::vector<std::string> seeds;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0) {
            runs = std::atol(argv[i] + 7);
            continue;
        }
        if (std::strncmp(argv[i], "--seed=", 7) == 0) {
            g_state = std::strtoull(argv[i] + 7, nullptr, 10) | 1;
            continue;
        }
        std::filesystem::path p(argv[i]);
        std::error_code ec;
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(p, ec)) {
            for (auto& e : std::filesystem::directory_iterator(p, ec))
                if (e.is_regular_file())
                    files.push_back(e.path());
        } else if (std::filesystem::is_regular_file(p, ec)) {
            files.push_back(p);
        }
        for (auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    if (TavuFuzzSeeds)
        TavuFuzzSeeds(seeds);
    seeds.emplace_back();
    for (const auto& s : seeds)
        Run(s);
    for (long i = 0; i < runs; ++i)
        Run(Mutate(seeds));
    std::printf("%zu seeds, %ld mutations: no crash\n", seeds.size(), runs);
    return 0;
}
