#pragma once
// Fuzz targets and benchmarks live in build/fuzz and build/bench, the pack
// library in build/bin: load it from the program's own folder, else from
// the sibling bin folder.
#include "packfile/CFileManagerLoader.h"
#include "platform/HostPath.h"

inline bool LoadPackLibraryFromBuildTree(CFileManagerLoader& loader)
{
    std::string folder = plat::HostPath::ProgramFolder();
    return loader.Load(folder) || loader.Load(folder + "../bin/");
}
