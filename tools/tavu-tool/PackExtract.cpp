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
#include "packfile/CPassedOverFolders.h"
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
    IFileManager* fm;
    std::string dir;                  // ends with "/"
    bool force;                       // files of DIR may be written over
    std::string prefix;               // the folders walked into, each with "/"
    std::vector<std::size_t> starts;  // where each folder's part of prefix begins
    std::string existing;             // the first file that is there already
    CPassedOverFolders passedOver;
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
    c->passedOver.Visit(c->fm, kind, d);
    if (c->force)
        return;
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

// What extracting the current folder (its files and every folder below,
// into DIR under base) would meet: the first file of DIR it would write
// over ("" for none; without force only), and the folders the pack's walk
// passes over, which it leaves out.
struct SExtractTree {
    std::string existing;
    std::vector<std::vector<std::string>> passedOver;
};

SExtractTree LookOver(IFileManager* fm, const std::string& dir, const std::string& base, bool force)
{
    SExtractCheck check{fm, dir + "/", force, base, {}, "", {}};
    SExtractTree tree;
    if (fm->EnumerateAll(&CheckExtractTarget, force ? nullptr : "*.*", &check))
        tree.passedOver = check.passedOver.Find(fm);
    tree.existing = check.existing;
    return tree;
}

// Each folder left out is a failure of the extraction, as an entry it
// could not write is (base: the names of the folder extracted); true when
// there is none.
bool NoteLeftOut(const std::vector<std::string>& base, const SExtractTree& tree)
{
    for (const std::vector<std::string>& names : tree.passedOver)
        g_explained.push_back({PassedOver(base, names, "extracted"), "", "", "", ""});
    return tree.passedOver.empty();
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
        const SExtractTree tree = LookOver(fm, dir, "", force);
        if (!tree.existing.empty())
            return refuse(tree.existing);
        std::vector<SPackFindData> entries;
        SPackFindData d{};
        SPackFind f = fm->FindFirstFile("*.*", &d);
        while (f.bFound) {
            if (d.byType == PACK_OBJ_FILE || CPassedOverFolders::Walked(d.szName))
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
        ok = NoteLeftOut({}, tree) && ok;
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
    SExtractTree tree;
    if (d.byType == PACK_OBJ_FOLDER) {
        if (fm->SetCurrentFolderPosition(d.n64Position))
            tree = LookOver(fm, dir, OnDisk(d.szName) + "/", force);
    } else if (!force && WritableName(d.szName) && fs::exists(fs::symlink_status(dir + "/" + OnDisk(d.szName), ec))) {
        tree.existing = dir + "/" + OnDisk(d.szName);
    }
    if (!tree.existing.empty())
        return refuse(tree.existing);
    bool ok = fm->SetCurrentFolderPosition(parentFolder) != 0;
    if (ok) {
        const CExtracting extracting;
        g_within = JoinPack(names, names.size() - 1) + d.szName;
        ok = d.byType == PACK_OBJ_FOLDER ? fm->ExportFolder("", dir.c_str(), d.szName, true)
                                         : fm->ExportFile("", dir.c_str(), d.szName, 0);
        g_within.clear();
    }
    std::vector<std::string> extracted(names.begin(), names.end() - 1);
    extracted.emplace_back(d.szName);
    ok = NoteLeftOut(extracted, tree) && ok;
    return ok ? 0 : FirstFailure("cannot extract " + packArg, firstReport);
}

}  // namespace packtool
