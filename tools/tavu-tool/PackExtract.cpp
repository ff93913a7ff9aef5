// tavu-tool pack extract: entries of the pack out to a disk folder.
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
#include "platform/host/TerminationSignal.h"

namespace fs = std::filesystem;

namespace packtool {

namespace {

// The extraction's span: the watcher waits (a grace) for the calls back to
// end the tool, and stops waiting again after it.
class CExtracting {
public:
    CExtracting()
    {
        plat::TerminationSignal::Install(nullptr, 2000, "tavu-tool");
        g_extracting = true;
    }
    ~CExtracting()
    {
        EndIfAsked();
        g_extracting = false;
        plat::TerminationSignal::Install(nullptr, 0, "tavu-tool");
    }
    CExtracting(const CExtracting&) = delete;
    CExtracting& operator=(const CExtracting&) = delete;
};

struct SExtractCheck {
    std::string dir;                  // ends with "/"
    std::vector<std::size_t> starts;  // where each folder's part of prefix begins
    std::string prefix;               // the folders walked into, each with "/"
    std::string existing;             // the first file that is there already
};

// Whether a stored name can become a file of DIR; the extraction refuses
// the others itself, naming them ("." and ".." would name DIR or its parent,
// which are there already).
bool WritableName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

void CheckExtractTarget(int kind, const SPackFindData* d, void* user)
{
    auto* c = static_cast<SExtractCheck*>(user);
    if (kind == FMENUM_ENTER && d != nullptr) {
        c->starts.push_back(c->prefix.size());
        c->prefix += OnDisk(d->szName) + "/";
    } else if (kind == FMENUM_LEAVE && !c->starts.empty()) {
        c->prefix.resize(c->starts.back());
        c->starts.pop_back();
    } else if (kind == FMENUM_FILE && d != nullptr && c->existing.empty() && WritableName(d->szName)) {
        const std::string target = c->dir + c->prefix + OnDisk(d->szName);
        std::error_code ec;
        if (fs::exists(fs::symlink_status(target, ec)))
            c->existing = target;
    }
}

// The first file of DIR that extracting the current folder (its files and
// every folder below, into DIR under base) would write over; "" for none.
std::string FirstOverwritten(IFileManager* fm, const std::string& dir, const std::string& base)
{
    SExtractCheck check{dir + "/", {}, base, ""};
    fm->EnumerateAll(&CheckExtractTarget, "*.*", &check);
    return check.existing;
}

}  // namespace

int Extract(IFileManager* fm, const std::string& packArg, const std::string& dirArg, bool force)
{
    if (RefusedRootInside(packArg, "nothing was extracted", true))
        return 1;
    // What went wrong is named from here on: damage the check below meets
    // comes first.
    const std::size_t firstReport = g_explained.size();
    std::error_code ec;
    fs::create_directories(dirArg, ec);
    std::string dir = fs::absolute(dirArg, ec).string();
    if (!fs::is_directory(dir, ec))
        return Fail("cannot make " + dirArg);
    std::vector<std::string> names = SplitPackPath(packArg);
    // Nothing is written over without --force: every file the extraction
    // would write is looked for first.
    auto refuse = [&](const std::string& existing) {
        g_lastReport.clear();
        return Fail(existing + " exists; nothing was extracted (--force writes over it)");
    };
    if (names.empty()) {
        // The whole pack: every entry of the root.
        if (!fm->SetRootDirectory())
            return Fail("cannot read the pack");
        if (!force) {
            const std::string existing = FirstOverwritten(fm, dir, "");
            if (!existing.empty())
                return refuse(existing);
        }
        std::vector<SPackFindData> entries;
        SPackFindData d{};
        SPackFind f = fm->FindFirstFile("*.*", &d);
        while (f.bFound) {
            if (d.szName[0] != '.' || d.byType == PACK_OBJ_FILE)
                entries.push_back(d);
            if (!fm->FindNextFile(&f, &d))
                break;
        }
        bool ok = true;
        const CExtracting extracting;
        for (const SPackFindData& e : entries) {
            g_within = std::string("Z:\\") + e.szName;
            if (e.byType == PACK_OBJ_FOLDER)
                ok = fm->ExportFolder("Z:\\", dir.c_str(), e.szName, true) && ok;
            else
                ok = fm->ExportFile("Z:\\", dir.c_str(), e.szName, 0) && ok;
        }
        g_within.clear();
        return ok ? 0 : FirstFailure("cannot extract all of the pack", firstReport);
    }
    // The folder the entry is copied from is found here, entry by entry:
    // the library is handed no path (one through an entry Z: would lead it
    // to the root).
    if (!EnterFolders(fm, names, names.size() - 1, false))
        return Fail("cannot extract " + packArg);
    const uint64_t parentFolder = fm->GetCurrentFolderPosition();
    SPackFindData d{};
    if (!FindExact(fm, names.back(), &d))
        return Fail("no such entry: " + packArg);
    if (!force) {
        std::string existing;
        const std::string target = dir + "/" + OnDisk(d.szName);
        if (d.byType != PACK_OBJ_FOLDER) {
            if (WritableName(d.szName) && fs::exists(fs::symlink_status(target, ec)))
                existing = target;
        } else if (fm->SetCurrentFolderPosition(d.n64Position)) {
            existing = FirstOverwritten(fm, dir, OnDisk(d.szName) + "/");
        }
        if (!existing.empty())
            return refuse(existing);
    }
    bool ok = fm->SetCurrentFolderPosition(parentFolder) != 0;
    if (ok) {
        const CExtracting extracting;
        g_within = JoinPack(names, names.size() - 1) + d.szName;
        ok = d.byType == PACK_OBJ_FOLDER ? fm->ExportFolder("", dir.c_str(), d.szName, true)
                                         : fm->ExportFile("", dir.c_str(), d.szName, 0);
        g_within.clear();
    }
    return ok ? 0 : FirstFailure("cannot extract " + packArg, firstReport);
}

}  // namespace packtool
