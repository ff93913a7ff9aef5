// Linked into every libFuzzer build of a fuzz target: `--write-seeds=DIR`
// writes the target's own seeds and ends before fuzzing starts; otherwise
// the boxes go quiet (QuietBoxes.h).
#include <cstdlib>

#include "fuzz/driver/QuietBoxes.h"
#include "fuzz/driver/SeedWriter.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    std::string dir = tavu_fuzz::SeedFolderArg(*argc, *argv);
    if (!dir.empty())
        std::exit(tavu_fuzz::WriteSeeds(dir));
    tavu_fuzz::QuietBoxes();
    return 0;
}
