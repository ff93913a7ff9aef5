#pragma once
// Fuzz targets and benchmarks live in build/fuzz and build/bench, the pack
// library in build/bin: load it from the program's own folder, else from
// the sibling bin folder.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "packfile/CFileManagerLoader.h"
#include "platform/host/HostPath.h"

inline bool LoadPackLibraryFromBuildTree(CFileManagerLoader& loader)
{
    std::string folder = plat::HostPath::ProgramFolder();
    return loader.Load(folder) || loader.Load(folder + "../bin/");
}

// A fuzz target's pack object: the library loaded from the build tree (the
// program ends with one line naming `who` when it cannot be), and every
// report of the library answered silently.
inline IFileManager* CreateQuietPackFromBuildTree(CFileManagerLoader& loader, const char* who)
{
    if (!loader.IsLoaded() && !LoadPackLibraryFromBuildTree(loader)) {
        std::fprintf(stderr, "%s: %s\n", who, loader.Error().c_str());
        std::abort();
    }
    IFileManager* pack = loader.Create(FM_TYPE_PACK);
    if (pack == nullptr) {
        std::fprintf(stderr, "%s: the pack library made no object\n", who);
        std::abort();
    }
    pack->SetCallback([](int, const char*, const char*) { return 1; });
    return pack;
}

// A name in the run-time folder no other run of the same program uses:
// prefix followed by a random tag.
inline std::string ScratchName(const char* prefix)
{
    std::random_device rd;
    return plat::HostPath::RuntimeFolder() + prefix + std::to_string(rd()) + std::to_string(rd());
}
