// Program entry of the update patcher: `TavuPatch`, which takes the update
// from the folder "Updata" beside the program (wherever it is started from)
// and the pack library from its own folder.  It takes no arguments: --help
// and --version, alone, answer and end; anything else is refused with exit 2
// before the installation is looked at.
#include <cstdio>
#include <cstring>

#include "patcher/CTavuPatchApp.h"
#include "platform/dialog/DialogBackend.h"
#include "platform/host/Module.h"
#include "platform/host/RegistryStore.h"
#include "platform/host/TerminationSignal.h"

#ifndef TAVU_VERSION
#define TAVU_VERSION "0"
#endif

// Ctrl-C and SIGTERM are noted from the first moment on: one that comes
// while the program starts ends it as one during the update does.
TAVU_NOTE_SIGNALS_AT_START;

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

bool IsHelp(const char* arg) { return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0; }

int Run(int argc, char** argv)
{
    // --help and --version stand alone; every other argument is refused.
    for (int i = 1; i < argc; ++i) {
        if (i == 1 && (IsHelp(argv[i]) || std::strcmp(argv[i], "--version") == 0))
            continue;
        std::fprintf(stderr, "TavuPatch: %s: not understood (the patcher takes no arguments)\n", argv[i]);
        PrintUsage(stderr);
        return 2;
    }
    if (argc > 1 && IsHelp(argv[1])) {
        PrintUsage(stdout);
        return 0;
    }
    if (argc > 1) {
        std::printf("TavuPatch %s\n", TAVU_VERSION);
        return 0;
    }
    // The dialog and its boxes on SDL come from the backend's module beside
    // the program, loaded when the first of them shows.
    plat::DialogBackend::UseSdlModule(plat::Module::OwnFolder());
    CTavuPatchApp app;
    return app.InitInstance();
}

}  // namespace

int main(int argc, char** argv)
{
    // Ctrl-C and SIGTERM end the patcher with 130 or 143: an update stops
    // after the step under way (a copy, one file of a merge).  A step still
    // running after the grace is cut short as a kill would cut it, which
    // leaves each file old or new too.
    plat::TerminationSignal::Install(nullptr, 2000, "TavuPatch");
    // A write past the file-size limit (ulimit -f) fails as a full disk
    // does, and the failure is reported with the file and the reason.
    plat::TerminationSignal::IgnoreFileSizeLimit();
    int code = Run(argc, argv);
    if (const int sig = plat::TerminationSignal::Requested()) {
        std::fprintf(stderr, "TavuPatch: ended by signal %d\n", sig);
        code = plat::TerminationSignal::ExitCode();
    }
    plat::TerminationSignal::Done();
    return code;
}
