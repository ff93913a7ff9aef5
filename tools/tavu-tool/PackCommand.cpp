// tavu-tool pack: create, list and change .pk2 packs through the pack-file
// library, loaded at run time from the tool's own folder as the game does.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "PackShared.h"
#include "ToolArgs.h"
#include "ToolCommand.h"
#include "packfile/CFileManagerLoader.h"
#include "packfile/IFileManager.h"
#include "platform/host/FileReplace.h"
#include "platform/host/HostFile.h"

namespace fs = std::filesystem;

namespace {

using namespace packtool;

const char USAGE[] =
    "usage: tavu-tool pack create [--force] PACK\n"
    "       tavu-tool pack list PACK [FOLDER]\n"
    "       tavu-tool pack add PACK DISKPATH [PACKPATH]\n"
    "       tavu-tool pack extract [--force] PACK [PACKPATH] DIR\n"
    "       tavu-tool pack cat PACK PACKPATH\n"
    "       tavu-tool pack rm PACK PACKPATH\n"
    "       tavu-tool pack mkdir PACK PACKPATH\n"
    "Pack paths take \\ or / between names; they start at the pack's root.\n"
    "add copies a disk file or folder to PACKPATH (default: its own name in the\n"
    "root), making missing folders, replacing files and merging folders.\n"
    "create replaces an existing pack, but another file only with --force;\n"
    "extract writes over files in DIR only with --force.\n";

// Whether an existing file is something a creation would lose: a file that
// opens as a pack, or that cannot be looked at (the creation then fails on
// its own), is not.
bool IsOtherFile(CFileManagerLoader& library, const std::string& path)
{
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec)) || fs::is_directory(path, ec))
        return false;
    IFileManager* probe = library.Create(FM_TYPE_PACK);
    if (probe == nullptr)
        return false;
    probe->SetCallback(&Callback);
    g_reason.clear();
    g_busy = false;
    const bool pack = probe->Open(path.c_str(), 0, 0) != 0;
    // No system reason: the file opened, and its header is not a pack's.
    const bool other = !pack && g_reason.empty();
    probe->Close();
    library.ReleaseObject(probe);
    g_lastReport.clear();
    g_reports.clear();
    g_reason.clear();
    g_busy = false;
    return other;
}

// Where create makes the new pack: a temporary file beside PACK (beside the
// file a link names).  The pack it replaces is held alone meanwhile, so a
// pack another program has open is refused, as the library refuses it, and
// stays as it is.  0 when staged; 1 with *why when PACK cannot be written,
// 2 when another program holds it.  A folder is left for the library to
// refuse.
int Stage(const std::string& pack, plat::HostFile* held, std::unique_ptr<plat::FileReplace::Writer>* staged,
          std::string* why)
{
    std::error_code ec;
    const fs::file_status st = fs::status(pack, ec);
    if (fs::is_directory(st))
        return 0;
    std::string path = pack;
    if (fs::exists(st)) {
        if (fs::is_symlink(fs::symlink_status(pack, ec)))
            path = fs::canonical(pack, ec).string();
        if (ec || !held->Open(path, plat::HostFile::Mode::ReadWrite) || !held->TryLock(true)) {
            *why = ec ? ec.message() : held->LastError();
            return held->LastWasBusy() ? 2 : 1;
        }
    }
    auto writer = std::make_unique<plat::FileReplace::Writer>(path);
    if (!writer->Open()) {
        *why = writer->Error();
        return 1;
    }
    *staged = std::move(writer);
    return 0;
}

// The new pack takes PACK's name (and the access rights of the file it
// replaces).
bool PutStagedInPlace(const std::string& pack, plat::FileReplace::Writer& staged)
{
    std::error_code ec;
    const fs::file_status old = fs::status(pack, ec);
    if (!ec && fs::exists(old))
        fs::permissions(staged.TempPath(), old.permissions(), fs::perm_options::replace, ec);
    return staged.Commit();
}

int RunPack(int argc, char** argv)
{
    // --help and -h answer alone; what names no pack command, or one without
    // its pack, is a usage error with its reason.
    if (argc < 2 || std::strcmp(argv[0], "--help") == 0 || std::strcmp(argv[0], "-h") == 0) {
        CToolArgs usage("tavu-tool pack", USAGE);
        if (const int rc = usage.Parse(argc, argv); rc >= 0)
            return rc;
        if (usage.Words().empty())
            return usage.UsageError("a pack command is needed");
        const std::string& sub = usage.Words()[0];
        if (!CToolArgs::UsageNames(USAGE, "tavu-tool pack " + sub))
            return usage.UsageError("unknown pack command " + sub);
        return usage.UsageError(sub + ": PACK is missing");
    }
    std::string cmd = argv[0];
    // --force: create and extract may then write over what is there.
    bool force = false;
    CToolArgs options("tavu-tool pack", USAGE);
    if (cmd == "create" || cmd == "extract")
        options.Flag("--force", &force);
    if (const int rc = options.Parse(argc - 1, argv + 1); rc >= 0)
        return rc;
    const std::vector<std::string>& words = options.Words();
    if (words.empty())
        return options.UsageError();
    std::string pack = words[0];
    std::vector<std::string> args(words.begin() + 1, words.end());
    struct SShape {
        const char* name;
        std::size_t minArgs, maxArgs;
        int mode;  // -1 create, 0 read-only, 1 read/write
    };
    static const SShape shapes[] = {{"create", 0, 0, -1}, {"list", 0, 1, 0}, {"add", 1, 2, 1},  {"extract", 1, 2, 0},
                                    {"cat", 1, 1, 0},     {"rm", 1, 1, 1},   {"mkdir", 1, 1, 1}};
    const SShape* shape = nullptr;
    for (const SShape& s : shapes)
        if (cmd == s.name)
            shape = &s;
    if (shape == nullptr)
        return options.UsageError("unknown pack command " + cmd);
    if (args.size() < shape->minArgs || args.size() > shape->maxArgs)
        return options.UsageError();
    // Every pack path given (and the name add gives a disk file or folder
    // by default) must be one the pack can hold, before anything is opened.
    std::vector<std::string> packPaths;
    if (cmd == "add" && args.size() > 1)
        packPaths.push_back(args[1]);
    else if (cmd == "extract" && args.size() > 1)
        packPaths.push_back(args[0]);
    else if (cmd != "extract" && cmd != "add" && !args.empty())
        packPaths.push_back(args[0]);
    for (const std::string& path : packPaths) {
        std::string why;
        if (!CheckPackPath(path, &why))
            return Fail(why + "; nothing was changed");
    }
    if (cmd == "add") {
        std::vector<std::string> names;
        std::string why;
        if (!AddedPackNames(args[0], args.size() > 1 ? args[1] : "", &names, &why))
            return Fail(why + "; nothing was changed");
    }

    CFileManagerLoader library;
    if (!library.Load())
        return Fail("cannot load " + CFileManagerLoader::LibraryFileName() + ": " + library.Error());
    if (shape->mode < 0 && !force && IsOtherFile(library, pack))
        return Fail(pack + " is not a pack; it is left as it is (--force replaces it)");
    // create makes the new pack under a temporary name beside PACK, which
    // it takes only once whole: a creation that fails (a full disk, the
    // file-size limit) leaves nothing new behind and PACK as it was.
    plat::HostFile held;
    std::unique_ptr<plat::FileReplace::Writer> staged;
    if (shape->mode < 0) {
        std::string why;
        const int staging = Stage(pack, &held, &staged, &why);
        if (staging == 2)
            return Fail(pack + ": pack is in use");
        if (staging != 0) {
            g_reason = why;
            return Fail("cannot create " + pack);
        }
    }
    IFileManager* fm = library.Create(FM_TYPE_PACK);
    if (fm == nullptr)
        return Fail("cannot create a pack object");
    fm->SetCallback(&Callback);
    int rc = 0;
    const std::string target = staged != nullptr ? staged->TempPath() : pack;
    bool opened = shape->mode < 0 ? fm->Create(target.c_str(), 0) != 0 : fm->Open(pack.c_str(), 0, shape->mode) != 0;
    if (!opened && g_busy) {
        // The failed open's own reason: another open holds the pack.
        g_lastReport.clear();
        g_reason.clear();
        rc = Fail(pack + ": pack is in use");
    } else if (!opened) {
        rc = Fail((shape->mode < 0 ? "cannot create " : "cannot open ") + pack);
    } else if (cmd == "list") {
        rc = List(fm, args.empty() ? "" : args[0]);
    } else if (cmd == "add") {
        rc = Add(fm, args[0], args.size() > 1 ? args[1] : "");
    } else if (cmd == "extract") {
        rc = Extract(fm, args.size() > 1 ? args[0] : "", args.back(), force);
    } else if (cmd == "cat") {
        rc = Cat(fm, args[0]);
    } else if (cmd == "rm") {
        rc = Remove(fm, args[0]);
    } else if (cmd == "mkdir") {
        rc = MakeDir(fm, args[0]);
    }
    fm->Close();
    library.ReleaseObject(fm);
    // A failed write or read that the library reported fails the command,
    // whatever the calls returned.
    if (rc == 0 && !g_firstError.empty()) {
        g_lastReport = g_firstError;
        rc = Fail(cmd + " failed");
    }
    if (rc == 0 && staged != nullptr && !PutStagedInPlace(pack, *staged)) {
        g_lastReport.clear();
        g_reason = staged->Error();
        rc = Fail("cannot create " + pack);
    }
    if (rc == 0)
        for (const std::string& r : g_reports)
            std::fprintf(stderr, "tavu-tool pack: warning: %s\n", ShownLine(r).c_str());
    return rc;
}

ToolCommand s_pack{"pack", "create, list, fill and unpack .pk2 pack files", &RunPack};

}  // namespace
