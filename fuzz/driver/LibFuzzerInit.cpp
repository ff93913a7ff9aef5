// Linked into every libFuzzer build of a fuzz target: `--write-seeds=DIR`
// writes the target's own seeds and ends before fuzzing starts; otherwise
// the platform is set up for fuzzing (FuzzPlatform.h).
#include <cstdlib>

#include "fuzz/driver/FuzzPlatform.h"
#include "fuzz/driver/SeedWriter.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    std::string dir = tavu_fuzz::SeedFolderArg(*argc, *argv);
    if (!dir.empty())
        std::exit(tavu_fuzz::WriteSeeds(dir));
    tavu_fuzz::SetUpPlatform();
    return 0;
}
