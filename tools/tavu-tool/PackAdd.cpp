// tavu-tool pack add: a disk file or folder into the pack.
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

namespace fs = std::filesystem;

namespace packtool {

namespace {

uint64_t DiskSize(const fs::path& p)
{
    std::error_code ec;
    if (fs::is_regular_file(p, ec))
        return fs::file_size(p, ec);
    uint64_t total = 0;
    for (fs::recursive_directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            total += it->file_size(ec);
    return total;
}

// Copies one disk file to a pack path by hand (a new name).
bool CopyFileIn(IFileManager* fm, const fs::path& disk, const std::string& packPath)
{
    std::error_code ec;
    uint64_t size = fs::file_size(disk, ec);
    if (ec || size > 0xFFFFFFFFull) {
        g_lastReport = ec ? ec.message() : "files of 4 GiB or more do not fit a pack";
        return false;
    }
    std::FILE* in = std::fopen(disk.c_str(), "rb");
    if (in == nullptr) {
        g_lastReport = "cannot read " + disk.string();
        return false;
    }
    int id = fm->CreateWriteFile(packPath.c_str(), static_cast<uint32_t>(size));
    if (id <= 0) {
        std::fclose(in);
        return false;
    }
    std::vector<char> buf(1 << 16);
    uint64_t done = 0;
    bool ok = true;
    for (;;) {
        std::size_t got = std::fread(buf.data(), 1, buf.size(), in);
        if (got == 0)
            break;
        uint32_t put = 0;
        if (!fm->WriteFile(id, buf.data(), static_cast<uint32_t>(got), &put) || put != got) {
            ok = false;
            break;
        }
        done += got;
        if (g_progress && size > 0)
            Callback(FMCB_PROGRESS, reinterpret_cast<const char*>(static_cast<intptr_t>(done * 1000 / size)), "");
    }
    ok = ok && !std::ferror(in) && done == size;
    std::fclose(in);
    if (!ok)
        fm->WriteFile(id, nullptr, 0, nullptr);  // given up: a replaced file keeps its old content
    return fm->CloseFile(id) && ok;
}

}  // namespace

// The names of the pack path add puts DISKPATH at: PACKPATH, its own name
// in the root without one, or its own name inside PACKPATH when that ends
// with a separator (a folder: "docs\\" puts note.txt at docs\\note.txt) or
// names the root ("Z:", as "Z:\\").  Its own name is taken as a disk name
// (one extract wrote stands for the stored bytes it was written from);
// false, with *why, when the pack cannot hold it.
bool AddedPackNames(const std::string& diskArg, const std::string& packArg, std::vector<std::string>* names,
                    std::string* why)
{
    fs::path disk = fs::path(diskArg).lexically_normal();
    if (disk.filename().empty())
        disk = disk.parent_path();
    *names = SplitPackPath(packArg);
    if (!packArg.empty() && packArg.back() != '/' && packArg.back() != '\\' && !names->empty())
        return true;
    return DiskNamesInPack(disk.filename().string(), names, why);
}

namespace {

int AddEntries(IFileManager* fm, const std::string& diskArg, const std::vector<std::string>& names)
{
    fs::path disk = fs::path(diskArg).lexically_normal();
    if (disk.filename().empty())
        disk = disk.parent_path();
    std::error_code ec;
    fs::file_status st = fs::status(disk, ec);
    if (ec || !fs::exists(st))
        return Fail("no such file or folder: " + diskArg);
    if (names.empty())
        return Fail("no pack path for " + diskArg);
    std::string name = names.back();
    std::string parent = JoinPack(names, names.size() - 1);
    std::string diskParent = fs::absolute(disk, ec).parent_path().string();
    std::string diskName = disk.filename().string();
    g_progress = DiskSize(disk) >= (8u << 20);

    if (fs::is_directory(st)) {
        // The library takes the folder's contents into the pack folder (made
        // with its missing parents): it looks at the whole tree first and
        // changes nothing when any of it is refused, and takes back what it
        // made and replaced when a copy fails part-way.
        const std::size_t firstReport = g_explained.size();
        const std::string target = JoinPack(names, names.size());
        const std::string diskFolder = fs::absolute(disk, ec).string();
        return fm->ImportFolder(diskFolder.c_str(), target.c_str(), ".", true)
                   ? 0
                   : FirstFailure("cannot add " + diskArg, firstReport, true);
    }

    if (!EnterFolders(fm, names, names.size() - 1, true))
        return Fail("cannot make " + Shown(parent));
    SPackFindData d{};
    if (FindExact(fm, name, &d) && d.byType == PACK_OBJ_FOLDER)
        return Fail(Shown(JoinPack(names, names.size() - 1) + name) + " is a folder");
    if (name == diskName) {
        g_progressFile = name;
        return fm->ImportFile(diskParent.c_str(), parent.c_str(), name.c_str(), true) ? 0
                                                                                      : Fail("cannot add " + diskArg);
    }
    g_progressFile = name;
    return CopyFileIn(fm, disk, parent + name) ? 0 : Fail("cannot add " + diskArg);
}

}  // namespace

// A failed add of a file takes back the folders it made (a folder's add is
// taken back by the library).
int Add(IFileManager* fm, const std::string& diskArg, const std::string& packArg)
{
    if (RefusedRootInside(packArg, "nothing was changed"))
        return 1;
    std::vector<std::string> names;
    std::string why;
    if (!AddedPackNames(diskArg, packArg, &names, &why)) {
        g_lastReport.clear();
        return Fail(why + "; nothing was changed");
    }
    const std::size_t existing = ExistingDepth(fm, names);
    std::error_code ec;
    const bool folder = fs::is_directory(fs::path(diskArg).lexically_normal(), ec);
    const int rc = AddEntries(fm, diskArg, names);
    if (rc != 0 && !folder)
        TakeBack(fm, names, existing);
    return rc;
}

}  // namespace packtool
