// CPackFileManager: copying a disk folder tree into the pack.  The whole
// tree is looked at first, against itself and against the pack, and
// nothing changes when any of it is refused; then it is copied in, and a
// copy that fails part-way (a full disk) is taken back, every entry it
// wrote over put back as it was.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "packfile/impl/CPackFileManager.h"
#include "packfile/impl/PackEntries.h"
#include "packfile/impl/PackPattern.h"
#include "packfile/impl/SPackOpScope.h"
#include "platform/host/HostPath.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t NO_ITEM = static_cast<std::size_t>(-1);

// An entry for a report: what it is and where ("파일 /home/me/mod/a.txt",
// "폴더 Z:\mod\Data\").
std::string Entry(bool folder, const SShownName& where) { return (folder ? "폴더 " : "파일 ") + where.text; }

std::string DiskShown(bool folder, const std::string& path)
{
    return Entry(folder, DiskName(path + (folder ? "/" : "")));
}

std::string PackShown(bool folder, const std::string& path)
{
    return Entry(folder, PackName(path)) + (folder ? "\\" : "");
}

// What the pack cannot turn into what the disk holds.
const char* Conversion(bool diskFolder)
{
    return diskFolder ? "파일을 폴더로 전환 할수는 없다." : "폴더를 파일로 전환 할수는 없다.";
}

}  // namespace

// One entry of the disk tree as it is to go in, in the order it goes in:
// a folder's files (by name), then its folders, each followed by what it
// holds.
struct CPackFileManager::SImportItem {
    std::string diskPath;  // host path
    std::string packName;  // CP949
    std::string packPath;  // "Z:\...\name", for reports
    std::size_t parent;    // the folder item it goes into; NO_ITEM: the target
    bool folder = false;
    uint64_t size = 0;
    uint64_t block = 0;  // folder: its first block, when the pack has it (or once made)
    bool replace = false;
    uint64_t replacedPos = 0;
    SPackObj replaced{};
};

// The pack folder a tree goes into: a path down from a folder, each part
// there already or to be made by the import.
struct CPackFileManager::SImportTarget {
    struct SPart {
        std::string name;
        uint64_t block = 0;  // 0: the import makes it
    };
    uint64_t start = PACK_ROOT;
    std::vector<SPart> parts;
    std::string base;    // the start's pack path, ending with "\"
    std::string path;    // the target's
    uint64_t block = 0;  // the target folder when the pack has it
    int depth = 0;       // its folder level (the root is 0)
};

bool CPackFileManager::SImportJournal::InNewBlock(uint64_t position) const
{
    auto it = newBlocks.upper_bound(position);
    if (it == newBlocks.begin())
        return false;
    --it;
    return position - *it < PACK_BLOCK_SIZE;
}

int CPackFileManager::ImportFolder(const char* diskParent, const char* packParent, const char* name, bool overwrite)
{
    SPackOpScope scope(this);
    if (!CheckChangeable("팩을 읽기 모드로 열고서 쓰기 시도."))
        return 0;
    if (diskParent == nullptr || packParent == nullptr || name == nullptr || name[0] == '\0')
        return 0;
    const std::string diskName = name;
    SImportTarget target;
    target.start = m_n64CurFolder;
    if (diskName == ".") {
        // "." names the folders themselves: the disk parent's contents go
        // into the pack parent (made with its missing folders, as a write
        // makes a file's).
        if (!plat::HostPath::IsFolder(plat::HostPath::ToHost(diskParent)) || !CheckNoPattern(packParent))
            return 0;
        std::string_view path = packParent;
        for (std::size_t i = 0; i < path.size();) {
            std::size_t slash = std::min(path.find('\\', i), path.size());
            std::string_view part = path.substr(i, slash - i);
            i = slash + 1;
            if (part.empty())
                continue;
            if (IsRootName(part)) {
                target.start = PACK_ROOT;
                target.parts.clear();
            } else {
                target.parts.push_back({std::string(part), 0});
            }
        }
        return ImportTree(diskParent, target, overwrite);
    }
    std::string packName;
    if (!ImportName(diskName, &packName))
        return 0;
    const std::string diskFolder = JoinDisk(diskParent, diskName);
    std::error_code ec;
    fs::file_status st = fs::symlink_status(diskFolder, ec);
    if (ec || !fs::is_directory(st))
        return 0;
    if (!CheckNoPattern(packName) || !CheckNoPattern(packParent) || !EnterPath(packParent, true))
        return 0;
    target.start = m_n64CurFolder;
    target.parts.push_back({packName, 0});
    return ImportTree(diskFolder, target, overwrite);
}

int CPackFileManager::ImportTree(const std::string& diskFolder, SImportTarget& target, bool overwrite)
{
    const uint64_t start = m_n64CurFolder;
    std::vector<SImportItem> items;
    bool ok = CheckFreeToAdd() && CollectRegions() && PlanTarget(diskFolder, target);
    // A folder that is there already takes the tree only with overwrite.
    if (ok && target.block != 0 && !overwrite)
        ok = false;
    else if (ok)
        ok = PlanImport(diskFolder, target.block, target.depth, NO_ITEM, target.path, items) &&
             ApplyImport(target, items);
    if (!ok)
        m_n64CurFolder = start;
    return ok ? 1 : 0;
}

bool CPackFileManager::PlanTarget(const std::string& diskFolder, SImportTarget& target)
{
    m_n64CurFolder = target.start;
    std::string path = target.base = CurrentPath();
    if (path.empty())
        return false;
    uint64_t at = target.start;
    bool there = true;
    target.depth = FolderDepth(target.start);
    for (std::size_t i = 0; i < target.parts.size(); ++i) {
        SImportTarget::SPart& part = target.parts[i];
        const bool last = i + 1 == target.parts.size();
        path += part.name;
        if (there) {
            uint64_t entryPos = 0;
            SPackObj obj{};
            const int found = FindForWrite(at, part.name, &entryPos, &obj);
            if (found == WRITE_REFUSED)
                return false;
            there = found == WRITE_FOUND;
            if (there) {
                const std::string foundPath = path.substr(0, path.size() - part.name.size()) + std::string(NameOf(obj));
                const bool isFolder = obj.byType == PACK_OBJ_FOLDER;
                if (!EqualNoCase(NameOf(obj), part.name)) {
                    ReportUsage('(' + PackShown(true, path) + ", " + PackShown(isFolder, foundPath) +
                                ") 팩에서는 같은 이름이다.");
                    return false;
                }
                if (!isFolder) {
                    ReportUsage('(' + (last ? DiskShown(true, diskFolder) + ", " : std::string()) +
                                PackShown(false, foundPath) + ") " + Conversion(true));
                    return false;
                }
                part.block = at = obj.n64Position;
            }
        }
        if (!there) {
            if (!CheckExportName(part.name) || !CheckNoPattern(part.name))
                return false;
            if (part.name[0] == '.') {
                ReportUsage(". 문자는 폴더 만들수 없다.");
                return false;
            }
            if (part.name.size() > PACK_NAME_MAX) {
                ReportUsage(Format("(%s) 이름이 너무 길다.", PackName(part.name)));
                return false;
            }
        }
        if (++target.depth >= MAX_WALK_DEPTH && !there) {
            ReportUsage(Format("(%s) 폴더가 너무 깊다.", PackName(path)));
            return false;
        }
        path += '\\';
    }
    target.path = path;
    target.block = there ? at : 0;
    return true;
}

bool CPackFileManager::PlanImport(const std::string& diskFolder, uint64_t block, int depth, std::size_t parent,
                                  const std::string& packPath, std::vector<SImportItem>& items)
{
    std::vector<std::string> files, folders;
    std::error_code ec;
    for (fs::directory_iterator it(diskFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string child = it->path().filename().string();
        fs::file_status cs = it->symlink_status(ec);
        if (ec)
            break;
        if (fs::is_symlink(cs)) {
            // Files behind links are copied; linked folders are not followed.
            fs::file_status target = it->status(ec);
            if (ec) {
                ec.clear();
                continue;
            }
            if (fs::is_directory(target)) {
                ReportUsage(Format("(%s) 링크된 폴더는 가져오지 않는다.", DiskName(child)));
                continue;
            }
            cs = target;
        }
        if (fs::is_directory(cs)) {
            if (child[0] != '.')
                folders.push_back(child);
        } else if (fs::is_regular_file(cs)) {
            files.push_back(child);
        }
    }
    if (ec) {
        ReportReason(ec.message(), false);
        ReportUsage(Format("(%s) 폴더를 읽을수 없다.", DiskName(diskFolder)));
        return false;
    }
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());

    bool ok = true;
    // The entries of this folder by the key of their pack names: two that
    // are one name to the pack ("README.txt" and "readme.txt", "a" and
    // "a.") would go into one entry.
    std::unordered_map<std::string, std::size_t> keys;
    auto plan = [&](const std::string& child, bool folder) {
        SImportItem item;
        item.diskPath = JoinDisk(diskFolder, child);
        item.parent = parent;
        item.folder = folder;
        if (!ImportName(child, &item.packName) || !CheckExportName(item.packName) || !CheckNoPattern(item.packName))
            return false;
        item.packPath = packPath + item.packName;
        auto [same, fresh] = keys.emplace(PartsKey(SplitPattern(item.packName)), items.size());
        if (!fresh) {
            const SImportItem& other = items[same->second];
            ReportUsage('(' + DiskShown(other.folder, other.diskPath) + ", " + DiskShown(folder, item.diskPath) +
                        ") 팩에서는 같은 이름이다.");
            return false;
        }
        if (block != 0) {
            uint64_t entryPos = 0;
            SPackObj obj{};
            const int found = FindForWrite(block, item.packName, &entryPos, &obj);
            if (found == WRITE_REFUSED)
                return false;
            if (found == WRITE_FOUND) {
                const bool isFolder = obj.byType == PACK_OBJ_FOLDER;
                const std::string foundPath = packPath + std::string(NameOf(obj));
                if (!EqualNoCase(NameOf(obj), item.packName)) {
                    ReportUsage('(' + DiskShown(folder, item.diskPath) + ", " + PackShown(isFolder, foundPath) +
                                ") 팩에서는 같은 이름이다.");
                    return false;
                }
                if (isFolder != folder) {
                    ReportUsage('(' + DiskShown(folder, item.diskPath) + ", " + PackShown(isFolder, foundPath) + ") " +
                                Conversion(folder));
                    return false;
                }
                if (isFolder) {
                    item.block = obj.n64Position;
                } else {
                    if (IsOpenEntry(entryPos)) {
                        ReportUsage(Format("(%s)이미 열려 있는 파일은 지울수 없습니다.", PackName(foundPath)));
                        return false;
                    }
                    item.replace = true;
                    item.replacedPos = entryPos;
                    item.replaced = obj;
                }
            }
        }
        if (!folder) {
            std::error_code sizeError;
            item.size = fs::file_size(item.diskPath, sizeError);
            std::FILE* in = sizeError ? nullptr : std::fopen(item.diskPath.c_str(), "rb");
            if (in == nullptr) {
                ReportReason(sizeError ? sizeError.message() : std::strerror(errno), false);
                ReportUsage(Format("(%s) 파일을 읽을수 없다.", DiskName(item.diskPath)));
                return false;
            }
            std::fclose(in);
            if (item.size > 0xFFFFFFFFull) {
                ReportUsage(Format("(%s) 4GB 이상인 파일은 넣을수 없다.", PackName(item.packName)));
                return false;
            }
        } else if (item.block == 0 && depth + 1 >= MAX_WALK_DEPTH) {
            ReportUsage(Format("(%s) 폴더가 너무 깊다.", PackName(item.packPath)));
            return false;
        }
        items.push_back(std::move(item));
        return true;
    };
    for (const std::string& f : files)
        ok = plan(f, false) && ok;
    for (const std::string& f : folders) {
        if (!plan(f, true)) {
            ok = false;
            continue;
        }
        const std::size_t at = items.size() - 1;
        const std::string below = items[at].diskPath, path = items[at].packPath + "\\";
        ok = PlanImport(below, items[at].block, depth + 1, at, path, items) && ok;
    }
    return ok;
}

bool CPackFileManager::ApplyImport(const SImportTarget& target, std::vector<SImportItem>& items)
{
    SImportJournal journal;
    m_pImport = &journal;
    struct SEnd {
        CPackFileManager* self;
        ~SEnd() { self->m_pImport = nullptr; }
    } end{this};
    bool ok = true;
    uint64_t into = target.start;
    std::string path = target.base;
    for (const SImportTarget::SPart& part : target.parts) {
        path += part.name;
        if (part.block != 0) {
            into = part.block;
        } else {
            journal.target = path;
            m_n64CurFolder = into;
            ok = MakeFolder(part.name, &into);
            if (!ok)
                break;
        }
        path += '\\';
    }
    for (std::size_t i = 0; ok && i < items.size(); ++i) {
        SImportItem& item = items[i];
        journal.target = item.packPath;
        m_n64CurFolder = item.parent == NO_ITEM ? into : items[item.parent].block;
        if (item.folder) {
            if (item.block == 0)
                ok = MakeFolder(item.packName, &item.block);
        } else {
            const std::string folder = fs::path(item.diskPath).parent_path().string();
            ok = CopyIn(folder, item.diskPath, item.packName, item.size, item.replace ? &item.replaced : nullptr,
                        item.replacedPos);
        }
    }
    if (!ok) {
        UndoImport(journal);
        return false;
    }
    // Done: the data of the files replaced is free space now.
    for (const auto& [start, size] : journal.held) {
        RemoveRegion(start, REGION_DATA);
        RemoveRegion(start, REGION_RESERVED);
    }
    m_n64CurFolder = into;
    return true;
}

bool CPackFileManager::UndoImport(SImportJournal& journal)
{
    // Last write first: an entry written twice (the 20th of a block, which
    // also links the next) gets back what it held before the first.
    journal.undoing = true;
    std::vector<std::string> left;
    for (auto it = journal.writes.rbegin(); it != journal.writes.rend(); ++it) {
        if ((!it->known || !WriteObj(it->position, it->old, false)) &&
            std::find(left.begin(), left.end(), it->target) == left.end())
            left.push_back(it->target);
    }
    ForgetLayout();
    if (left.empty())
        return true;
    std::reverse(left.begin(), left.end());
    constexpr std::size_t NAMED = 8;
    std::string named;
    for (std::size_t i = 0; i < left.size() && i < NAMED; ++i)
        named += (i > 0 ? ", " : "") + PackName(left[i]).text;
    if (left.size() > NAMED)
        named += " 외 " + std::to_string(left.size() - NAMED) + "개";
    MarkDamaged("(" + named + ") 가져온 항목을 되돌리지 못했다. 팩이 손상 되었을수 있다.", FMCB_EXPR_TAKE_BACK);
    return false;
}
