// A host of the pack library that links no window system: it opens a pack
// that is not there without a callback, so the library shows its box, and
// prints the box's answer.  With --signals it takes Ctrl-C and SIGTERM as
// the game does, with a grace long enough that only its own way out counts,
// and then leaves with 128 + the signal.
//   library_box_host LIBRARY_FOLDER PACK [--signals]
#include <cstdio>
#include <cstring>

#include "packfile/CFileManagerLoader.h"
#include "platform/host/TerminationSignal.h"

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "--signals") != 0))
        return 2;
    const bool signals = argc == 4;
    if (signals)
        plat::TerminationSignal::Install(nullptr, 600000, "library_box_host");
    CFileManagerLoader library;
    if (!library.Load(argv[1])) {
        std::fprintf(stderr, "library_box_host: %s\n", library.Error().c_str());
        return 1;
    }
    IFileManager* fm = library.Create(FM_TYPE_PACK);
    if (fm == nullptr)
        return 1;
    const int opened = fm->Open(argv[2], 0, 0);
    library.ReleaseObject(fm);
    std::printf("opened: %d\n", opened);
    if (!signals)
        return 0;
    plat::TerminationSignal::Done();
    return plat::TerminationSignal::ExitCode();
}
