// Program entry of the update patcher: `TavuPatch`, which takes the update
// from the folder "Updata" beside the program (wherever it is started from)
// and the pack library from its own folder.  It takes no arguments: --help
// and --version answer and end; anything else is refused with exit 2 before
// the installation is looked at.
#include <cstdio>
#include <cstring>

#include "patcher/CTavuPatchApp.h"
#include "platform/host/RegistryStore.h"
#include "platform/host/TerminationSignal.h"

#ifndef TAVU_VERSION
#define TAVU_VERSION "0"
#endif

namespace {

void PrintUsage(std::FILE* out)
{
    std::fprintf(out,
                 "Usage: TavuPatch\n"
                 "Copies the update in the folder \"Updata\" beside this program into the installed game\n"
                 "and merges its packs into the installed ones file by file.  The installed game is the\n"
                 "folder of the value Software\\Nalvex\\Tavu\\InstallPath in %s\n"
                 "(TAVU_REGISTRY names another file).\n"
                 "  --help     this text\n"
                 "  --version  the program's version\n",
                 plat::RegistryStore::FilePath().c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    const char* arg = argc > 1 ? argv[1] : nullptr;
    if (arg != nullptr && (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0)) {
        PrintUsage(stdout);
        return 0;
    }
    if (arg != nullptr && std::strcmp(arg, "--version") == 0) {
        std::printf("TavuPatch %s\n", TAVU_VERSION);
        return 0;
    }
    if (arg != nullptr) {
        std::fprintf(stderr, "TavuPatch: %s: not understood (the patcher takes no arguments)\n", arg);
        PrintUsage(stderr);
        return 2;
    }
    // From here on Ctrl-C and SIGTERM end the patcher with 130 or 143: an
    // update stops after the step under way (a copy, one file of a merge).
    // A step still running after the grace is cut short as a kill would cut
    // it, which leaves each file old or new too.
    plat::TerminationSignal::Install(nullptr, 2000, "TavuPatch");
    CTavuPatchApp app;
    const int code = app.InitInstance();
    if (const int sig = plat::TerminationSignal::Requested())
        std::fprintf(stderr, "TavuPatch: ended by signal %d\n", sig);
    plat::TerminationSignal::Done();
    return code;
}
