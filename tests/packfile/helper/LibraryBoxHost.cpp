// A host of the pack library that links no window system: it opens a pack
// that is not there without a callback, so the library shows its box, and
// prints the box's answer.
//   library_box_host LIBRARY_FOLDER PACK
#include <cstdio>

#include "packfile/CFileManagerLoader.h"

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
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
    return 0;
}
