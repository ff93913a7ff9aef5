#pragma once
// `--write-seeds=DIR`: a fuzz target writes the seed inputs it makes itself
// (TavuFuzzSeeds) into DIR as files and ends, so that libFuzzer, which never
// calls TavuFuzzSeeds, can be given them as its starting corpus.  Both the
// replay driver and the libFuzzer build understand the flag (libFuzzer
// leaves flags that start with "--" to the target).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

void TavuFuzzSeeds(std::vector<std::string>& seeds) __attribute__((weak));

namespace tavu_fuzz {

// The folder named by --write-seeds=DIR among the arguments, or "".
inline std::string SeedFolderArg(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--write-seeds=", 14) == 0)
            return argv[i] + 14;
    return "";
}

// Writes seed-NNN files; returns the process status (0, or 1 on a failure).
inline int WriteSeeds(const std::string& dir)
{
    std::vector<std::string> seeds;
    if (TavuFuzzSeeds)
        TavuFuzzSeeds(seeds);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (size_t i = 0; i < seeds.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "seed-%03zu", i);
        std::ofstream out(std::filesystem::path(dir) / name, std::ios::binary | std::ios::trunc);
        out.write(seeds[i].data(), static_cast<std::streamsize>(seeds[i].size()));
        if (!out) {
            std::fprintf(stderr, "cannot write seeds into %s\n", dir.c_str());
            return 1;
        }
    }
    std::printf("%zu seeds written to %s\n", seeds.size(), dir.c_str());
    return 0;
}

}  // namespace tavu_fuzz
