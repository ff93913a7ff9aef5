// tavu-tool browse: the pack library's browse dialog over a pack or a disk
// folder; prints the chosen file's path.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "LibraryReport.h"
#include "ToolArgs.h"
#include "ToolCommand.h"
#include "packfile/CFileManagerLoader.h"
#include "platform/host/HostPath.h"

namespace {

const char USAGE[] =
    "usage: tavu-tool browse PACK.pk2|FOLDER [PATTERN]\n"
    "Opens the browse dialog over a pack or a disk folder and prints the chosen\n"
    "file as FOLDER then NAME on one line each; exit 1 when cancelled.\n";

// A pack the library finds damaged is said by the dialog itself, in a box
// over it (on stderr headless); the command then ends with 1.  Other
// reports are printed as every command prints them.
bool g_damaged = false;

int BrowseReport(int kind, const char* text, const char* expr)
{
    if (kind != FMCB_ERROR)
        return PrintLibraryReport(kind, text, expr);
    g_damaged = true;
    return 0;
}

int Run(int argc, char** argv)
{
    CToolArgs args("tavu-tool browse", USAGE);
    if (const int rc = args.Parse(argc, argv); rc >= 0)
        return rc;
    const std::vector<std::string>& words = args.Words();
    if (words.empty() || words.size() > 2)
        return args.UsageError(words.empty() ? "PACK.pk2 or FOLDER is missing"
                                             : "a pack or folder and one pattern at most");
    CFileManagerLoader library;
    if (!library.Load()) {
        std::fprintf(stderr, "browse: cannot load %s: %s\n", CFileManagerLoader::LibraryFileName().c_str(),
                     library.Error().c_str());
        return 1;
    }
    const std::string target = words[0];
    const bool folder = plat::HostPath::IsFolder(target);
    IFileManager* fm = library.Create(folder ? FM_TYPE_DISK : FM_TYPE_PACK);
    if (fm == nullptr) {
        std::fprintf(stderr, "browse: the library made no object\n");
        return 1;
    }
    fm->SetCallback(&BrowseReport);
    if (folder)
        fm->SetUserPath(target.c_str());
    else if (LastLibraryReason().clear(), !fm->Open(target.c_str(), 0, 0)) {
        // A file that cannot be opened gives the system's reason; one that
        // opens is no pack (the library said what is wrong with it).
        if (LastLibraryReason().empty())
            std::fprintf(stderr, "browse: %s: not a pack\n", target.c_str());
        else
            std::fprintf(stderr, "browse: cannot open %s: %s\n", target.c_str(), LastLibraryReason().c_str());
        library.ReleaseObject(fm);
        return 1;
    }
    char chosenFolder[256] = {}, chosenFile[256] = {};
    SFileDialogParam p{};
    p.bOpen = 1;
    p.pszFilter = words.size() > 1 ? words[1].c_str() : nullptr;
    p.pszFolder = chosenFolder;
    p.pszFile = chosenFile;
    p.bAllowMove = 1;
    const int ok = fm->BrowseDialog(&p);
    library.ReleaseObject(fm);
    if (!ok)
        return 1;
    std::printf("%s\n%s\n", chosenFolder, chosenFile);
    return g_damaged ? 1 : 0;
}

ToolCommand s_browse{"browse", "pick a file of a pack or a disk folder in the browse dialog", &Run};

}  // namespace
