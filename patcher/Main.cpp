// Program entry of the update patcher: `TavuPatch`, which takes the update
// from the folder "Updata" beside the program (wherever it is started from)
// and the pack library from its own folder.
#include <cstdio>
#include <cstring>

#include "patcher/CTavuPatchApp.h"
#include "platform/RegistryStore.h"

int main(int argc, char** argv)
{
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf(
            "usage: TavuPatch\n"
            "Copies the update in the folder \"Updata\" beside this program into the installed game\n"
            "and merges its packs into the installed ones file by file.  The installed game is the\n"
            "folder of the value Software\\Nalvex\\Tavu\\InstallPath in %s\n"
            "(TAVU_REGISTRY names another file).\n",
            plat::RegistryStore::FilePath().c_str());
        return 0;
    }
    CTavuPatchApp app;
    return app.InitInstance();
}
