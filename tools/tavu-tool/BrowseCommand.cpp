// tavu-tool browse: the pack library's browse dialog over a pack or a disk
// folder; prints the chosen file's path.
#include <cstdio>
#include <cstring>
#include <string>

#include "LibraryReport.h"
#include "ToolCommand.h"
#include "packfile/CFileManagerLoader.h"
#include "platform/host/HostPath.h"

namespace {

void Usage(std::FILE* out)
{
    std::fprintf(out,
                 "usage: tavu-tool browse PACK.pk2|FOLDER [PATTERN]\n"
                 "Opens the browse dialog over a pack or a disk folder and prints the chosen\n"
                 "file as FOLDER then NAME on one line each; exit 1 when cancelled.\n");
}

int Run(int argc, char** argv)
{
    if (argc >= 1 && (std::strcmp(argv[0], "--help") == 0 || std::strcmp(argv[0], "-h") == 0)) {
        Usage(stdout);
        return 0;
    }
    if (argc < 1 || argc > 2) {
        Usage(stderr);
        return 2;
    }
    CFileManagerLoader library;
    if (!library.Load()) {
        std::fprintf(stderr, "browse: cannot load %s: %s\n", CFileManagerLoader::LibraryFileName().c_str(),
                     library.Error().c_str());
        return 1;
    }
    const std::string target = argv[0];
    const bool folder = plat::HostPath::IsFolder(target);
    IFileManager* fm = library.Create(folder ? FM_TYPE_DISK : FM_TYPE_PACK);
    if (fm == nullptr) {
        std::fprintf(stderr, "browse: the library made no object\n");
        return 1;
    }
    fm->SetCallback(&PrintLibraryReport);
    if (folder)
        fm->SetUserPath(target.c_str());
    else if (!fm->Open(target.c_str(), 0, 0)) {
        std::fprintf(stderr, "browse: %s: not a pack\n", target.c_str());
        library.ReleaseObject(fm);
        return 1;
    }
    char chosenFolder[256] = {}, chosenFile[256] = {};
    SFileDialogParam p{};
    p.bOpen = 1;
    p.pszFilter = argc > 1 ? argv[1] : nullptr;
    p.pszFolder = chosenFolder;
    p.pszFile = chosenFile;
    p.bAllowMove = 1;
    const int ok = fm->BrowseDialog(&p);
    library.ReleaseObject(fm);
    if (!ok)
        return 1;
    std::printf("%s\n%s\n", chosenFolder, chosenFile);
    return 0;
}

ToolCommand s_browse{"browse", "pick a file of a pack or a disk folder in the browse dialog", &Run};

}  // namespace
