// CPackFileManager: copying pack files and folders out to the disk.
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "packfile/impl/CPackFileManager.h"
#include "packfile/impl/FileTime.h"
#include "packfile/impl/PackEntries.h"
#include "packfile/impl/SPackOpScope.h"
#include "platform/host/FileReplace.h"
#include "platform/host/HostPath.h"
#include "platform/host/TextCodec.h"

namespace fs = std::filesystem;

namespace {

// Where an entry of the pack goes in a disk folder: under its name in
// UTF-8, which an import reads back as the same bytes.
std::string DiskPathOf(const std::string& diskFolder, const std::string& packName)
{
    return JoinDisk(diskFolder, plat::TextCodec::Cp949ToDiskName(packName));
}

}  // namespace

bool CPackFileManager::CheckExportName(const std::string& name)
{
    // A name becomes a file or folder of the disk: it must stay one name
    // inside the target folder, and be one the pack can name in a path (a
    // path through "Z:" leads to the root).
    bool bad = name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
               name.find('\\') != std::string::npos || IsRootName(name);
    if (bad)
        ReportUsage(Format("(%s) 쓸수 없는 이름이다.", PackName(name)));
    return !bad;
}

int CPackFileManager::ExportFile(const char* packFolder, const char* diskFolder, const char* name, int)
{
    SPackOpScope scope(this);
    if (!CheckOpen())
        return 0;
    std::string n = name != nullptr ? name : "";
    if (!CheckExportName(n))
        return 0;
    // A damaged pack (reported once) gives out what it can, and the copy
    // fails.
    const bool sound = CollectRegions();
    std::string dFolder = diskFolder != nullptr ? diskFolder : "";
    if (!plat::HostPath::IsFolder(plat::HostPath::ToHost(dFolder)) || packFolder == nullptr ||
        !SetCurrentDirectory(packFolder))
        return 0;
    // The folder as the pack names it from its root: the caller may have
    // given it from the current folder.
    const std::string here = CurrentPath();
    ReportProgress(FMCB_FOLDER, here.empty() ? packFolder : here.c_str());
    ReportProgress(FMCB_FILE, n.c_str());
    ReportPermille(0);
    int id = OpenFile(n.c_str(), GENERIC_READ, 0);
    if (id == -1)
        return 0;
    return ExportOpened(id, dFolder, n) && sound ? 1 : 0;
}

// The disk file is written under a temporary name beside its own and takes
// its name only when whole: a write that fails (a full disk, the file-size
// limit) or a pack read that fails leaves no cut file behind, and a file it
// was to replace stays as it was.
bool CPackFileManager::ExportOpened(int id, const std::string& diskFolder, const std::string& name)
{
    const std::string diskPath = DiskPathOf(diskFolder, name);
    plat::FileReplace::Writer out(diskPath);
    auto failed = [&] {
        ReportReason(out.Error(), false);
        ReportUsage(Format("(%s) 파일을 쓰지 못했다.", DiskName(diskPath)));
        CloseFile(id);
        return false;
    };
    if (!out.Open())
        return failed();
    uint32_t size = GetFileSize(id, nullptr);
    uint64_t done = 0;
    std::vector<uint8_t>& buffer = CopyBuffer();
    for (;;) {
        uint32_t got = 0;
        if (!ReadFile(id, buffer.data(), static_cast<uint32_t>(buffer.size()), &got)) {
            out.Abandon();
            CloseFile(id);
            return false;
        }
        if (got == 0)
            break;
        if (!out.Write(buffer.data(), got))
            return failed();
        done += got;
        ReportPermille(size > 0 ? static_cast<int>(std::min<uint64_t>(1000, done * 1000 / size)) : 1000);
    }
    FILETIME creation{}, lastWrite{};
    if (GetFileTime(id, &creation, &lastWrite)) {
        std::error_code ec;
        fs::last_write_time(out.TempPath(), FileTimeToHost(lastWrite), ec);
    }
    if (!out.Commit())
        return failed();
    CloseFile(id);
    return true;
}

bool CPackFileManager::MakeExportFolder(const std::string& diskFolder, bool overwrite)
{
    std::error_code ec;
    fs::file_status st = fs::symlink_status(diskFolder, ec);
    if (!ec && fs::exists(st))
        return fs::is_directory(st) && overwrite;
    if (fs::create_directory(diskFolder, ec) && !ec)
        return true;
    // A name the system cannot take (a path too long) is said with its reason.
    ReportReason(ec ? ec.message() : "the folder was not made", false);
    ReportUsage(Format("(%s) 폴더를 만들지 못했다.", DiskName(diskFolder)));
    return false;
}

std::vector<SPackFindData> CPackFileManager::EntriesHere()
{
    std::vector<SPackFindData> entries;
    SPackFindData data{};
    SPackFind find = FindFirstFile("*.*", &data);
    while (find.bFound) {
        entries.push_back(data);
        if (!FindNextFile(&find, &data))
            break;
    }
    return entries;
}

int CPackFileManager::ExportFolder(const char* packParent, const char* diskParent, const char* name, bool overwrite)
{
    SPackOpScope scope(this);
    if (!CheckOpen())
        return 0;
    if (packParent == nullptr || diskParent == nullptr || name == nullptr)
        return 0;
    const std::string topName = name;
    if (!CheckExportName(topName))
        return 0;
    const bool sound = CollectRegions();
    if (!SetCurrentDirectory(JoinPack(packParent, topName).c_str()))
        return 0;
    // The pack path and the disk path of the folder being copied, and for
    // each folder on the way down where its part of them ends: any depth
    // with one text each and no recursion.
    std::string packFolder = CurrentPath();
    if (packFolder.empty()) {
        // The climb back to the root failed: a damaged "." or ".." entry.
        ReportUsage(
            Format("(%s) 폴더의 경로를 찾지 못했다. 팩이 손상 된듯하다.", PackName(JoinPack(packParent, topName))));
        return 0;
    }
    if (!plat::HostPath::IsFolder(plat::HostPath::ToHost(diskParent)))
        return 0;
    std::string diskFolder = DiskPathOf(diskParent, topName);
    if (!MakeExportFolder(diskFolder, overwrite))
        return 0;
    struct SFrame {
        uint64_t block;
        std::vector<SPackFindData> entries;
        std::size_t next;
        std::size_t packLength, diskLength;
    };
    std::vector<SFrame> stack;
    std::unordered_set<uint64_t> onPath{m_n64CurFolder};
    stack.push_back({m_n64CurFolder, EntriesHere(), 0, packFolder.size(), diskFolder.size()});
    bool ok = true;
    while (!stack.empty()) {
        SFrame& top = stack.back();
        if (top.next == top.entries.size()) {
            onPath.erase(top.block);
            stack.pop_back();
            if (!stack.empty()) {
                packFolder.resize(stack.back().packLength);
                diskFolder.resize(stack.back().diskLength);
            }
            continue;
        }
        const SPackFindData e = top.entries[top.next++];
        const std::string child = e.szName;
        if (e.byType == PACK_OBJ_FILE) {
            // The found entry itself, so that a name that reads as a pattern
            // exports its own bytes.
            if (!CheckExportName(child)) {
                ok = false;
                continue;
            }
            ReportProgress(FMCB_FOLDER, packFolder.c_str());
            ReportProgress(FMCB_FILE, child.c_str());
            ReportPermille(0);
            int id = OpenFileByFindData(&e);
            ok = id != -1 && ExportOpened(id, diskFolder, child) && ok;
            continue;
        }
        if (e.byType != PACK_OBJ_FOLDER || child[0] == '.')
            continue;
        if (!CheckExportName(child)) {
            ok = false;
            continue;
        }
        if (!IsFolderBlock(e.n64Position)) {
            ReportUsage(Format("(%s) 폴더 변경 실패 했다.", PackName(packFolder + child)));
            ok = false;
            continue;
        }
        if (onPath.count(uint64_t{e.n64Position}) != 0) {
            MarkDamaged("폴더 구조가 순환 한다.", "folder visited once");
            ok = false;
            continue;
        }
        const std::string childDisk = DiskPathOf(diskFolder, child);
        if (!MakeExportFolder(childDisk, overwrite)) {
            ok = false;
            continue;
        }
        m_n64CurFolder = e.n64Position;
        onPath.insert(uint64_t{e.n64Position});
        packFolder += child;
        packFolder += '\\';
        diskFolder = childDisk;
        stack.push_back({m_n64CurFolder, EntriesHere(), 0, packFolder.size(), diskFolder.size()});
    }
    return ok && sound ? 1 : 0;
}
