// CPackFileManager: copying disk files and folders into the pack.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "packfile/impl/CPackFileManager.h"
#include "packfile/impl/FileTime.h"
#include "packfile/impl/PackEntries.h"
#include "packfile/impl/PackPattern.h"
#include "packfile/impl/SPackOpScope.h"
#include "platform/host/HostPath.h"
#include "platform/host/TextCodec.h"

namespace fs = std::filesystem;

// Disk names here are UTF-8 and pack names CP949 (the game's Korean
// names): an imported file or folder is stored under its name in CP949 (a
// name an export wrote, its marked bytes too, under the bytes it was
// written from), or under its bytes as they are when they are no UTF-8 but
// read as CP949 (a name an older export wrote as it was stored).  A name
// with a character CP949 has no code for, or of more than PACK_NAME_MAX
// bytes once converted, is refused with a report naming it, and the import
// goes on with the next.
bool CPackFileManager::ImportName(const std::string& diskName, std::string* packName)
{
    std::string why;
    if (!plat::TextCodec::DiskNameToCp949(diskName, packName, &why)) {
        ReportUsage(Format("(%s) 팩에 넣을수 없는 이름이다: ", diskName) + why);
        return false;
    }
    if (packName->size() > PACK_NAME_MAX) {
        ReportUsage(Format("(%s) 이름이 너무 길다: ", diskName) + std::to_string(packName->size()) + "바이트 (최대 " +
                    std::to_string(PACK_NAME_MAX) + "바이트).");
        return false;
    }
    return true;
}

int CPackFileManager::ImportFile(const char* diskFolder, const char* packFolder, const char* name, bool overwrite)
{
    SPackOpScope scope(this);
    const std::string diskName = name != nullptr ? name : "";
    std::string n;
    if (diskName.empty() || !CheckChangeable("팩을 읽기 모드로 열고서 쓰기 시도.") || !ImportName(diskName, &n) ||
        !CheckExportName(n) || !CheckNoPattern(n))
        return 0;
    std::string dFolder = diskFolder != nullptr ? diskFolder : "";
    std::string diskPath = JoinDisk(dFolder, diskName);
    // The file goes where a read of its path goes, through no entry whose
    // name is a pattern.
    if (!plat::HostPath::IsFolder(plat::HostPath::ToHost(dFolder)) || packFolder == nullptr ||
        !CheckNoPattern(packFolder) || !EnterPath(packFolder, true))
        return 0;
    ReportProgress(FMCB_FOLDER, dFolder.c_str());
    ReportProgress(FMCB_FILE, n.c_str());
    ReportPermille(0);
    std::error_code ec;
    uint64_t size = fs::file_size(diskPath, ec);
    if (ec)
        return 0;
    if (size > 0xFFFFFFFFull) {
        ReportUsage(Format("(%s) 4GB 이상인 파일은 넣을수 없다.", n));
        return 0;
    }
    std::FILE* in = std::fopen(diskPath.c_str(), "rb");
    if (in == nullptr)
        return 0;
    SPackObj existing{};
    uint64_t existingPos = 0;
    int id = -1;
    const int found = FindForWrite(m_n64CurFolder, n, &existingPos, &existing);
    if (found == WRITE_REFUSED) {
        std::fclose(in);
        return 0;
    }
    if (found == WRITE_FOUND && EqualNoCase(NameOf(existing), n)) {
        // The entry of that name (names ignore case), never another one that
        // the name would match as a pattern (nor one that reads as this name
        // and is not: the write open refuses it).  A file is replaced when
        // the new data is in; a folder goes first.
        bool ok = overwrite;
        if (ok && existing.byType == PACK_OBJ_FOLDER) {
            ok = IsFolderBlock(existing.n64Position) && !PendingWriteBelow(existing.n64Position) &&
                 ClearTree(existing.n64Position) && DeleteEntry(existingPos, existing, n);
            if (ok)
                id = OpenFile(n.c_str(), GENERIC_WRITE, static_cast<uint32_t>(size));
        } else if (ok) {
            ok = !m_bWriteFileOpen;
            if (!ok)
                ReportUsage(TEXT_ONE_WRITE_FILE);
            for (const auto& [oid, rec] : m_mapOpenFile) {
                if (ok && rec.n64EntryPos == existingPos) {
                    ReportUsage(Format("(%s)이미 열려 있는 파일은 지울수 없습니다.", n));
                    ok = false;
                }
            }
            if (ok)
                id = OpenWrite(n, static_cast<uint32_t>(size), n, &existing, existingPos);
        }
        if (!ok) {
            std::fclose(in);
            return 0;
        }
    } else {
        id = OpenFile(n.c_str(), GENERIC_WRITE, static_cast<uint32_t>(size));
    }
    if (id == -1) {
        std::fclose(in);
        return 0;
    }
    bool ok = true;
    uint64_t done = 0;
    std::vector<uint8_t>& buffer = CopyBuffer();
    for (;;) {
        std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
        if (got == 0)
            break;
        uint32_t put = 0;
        if (!WriteFile(id, buffer.data(), static_cast<uint32_t>(got), &put) || put != got) {
            ok = false;
            break;
        }
        done += got;
        ReportPermille(size > 0 ? static_cast<int>(std::min<uint64_t>(1000, done * 1000 / size)) : 1000);
    }
    if (std::ferror(in) || done != size)
        ok = false;
    std::fclose(in);
    if (!ok)
        GiveUpWrite(id);  // a replaced file keeps its old content
    fs::file_time_type mtime = fs::last_write_time(diskPath, ec);
    if (!ec) {
        FILETIME ft = FileTimeFromHost(mtime);
        SetFileTime(id, &ft, &ft);
    }
    ok = CloseFile(id) != 0 && ok;
    return ok ? 1 : 0;
}

int CPackFileManager::ImportFolderAt(const std::string& diskParent, const std::string& packParent,
                                     const std::string& diskName, bool overwrite, int depth)
{
    std::string diskFolder = JoinDisk(diskParent, diskName);
    std::string name;
    if (!ImportName(diskName, &name))
        return 0;
    std::error_code ec;
    fs::file_status st = fs::symlink_status(diskFolder, ec);
    if (ec || !fs::is_directory(st))
        return 0;
    if (!CheckNoPattern(name) || !CheckNoPattern(packParent) || !EnterPath(packParent, true))
        return 0;
    SPackObj existing{};
    const int found = FindForWrite(m_n64CurFolder, name, nullptr, &existing);
    if (found == WRITE_REFUSED)
        return 0;
    if (found == WRITE_FOUND && EqualNoCase(NameOf(existing), name) && existing.byType == PACK_OBJ_FOLDER) {
        if (!overwrite)
            return 0;
    } else if (!CreateDirectory(name.c_str())) {
        return 0;
    }
    SPackObj created{};
    if (!FindEntry(m_n64CurFolder, name, nullptr, &created, FIND_SAME) || created.byType != PACK_OBJ_FOLDER ||
        !SetCurrentFolderPosition(created.n64Position))
        return 0;
    std::string packFolder = CurrentPath();
    if (packFolder.empty())
        return 0;

    std::vector<std::string> files, folders;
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
                ReportUsage(Format("(%s) 링크된 폴더는 가져오지 않는다.", child));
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
    if (ec)
        return 0;
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    bool ok = true;
    for (const std::string& f : files)
        ok = ImportFile(diskFolder.c_str(), packFolder.c_str(), f.c_str(), overwrite) != 0 && ok;
    for (const std::string& f : folders) {
        if (depth + 1 >= MAX_WALK_DEPTH) {
            ReportUsage("폴더가 너무 깊다.");
            ok = false;
            continue;
        }
        ok = ImportFolderAt(diskFolder, packFolder, f, overwrite, depth + 1) != 0 && ok;
    }
    return ok ? 1 : 0;
}

int CPackFileManager::ImportFolder(const char* diskParent, const char* packParent, const char* name, bool overwrite)
{
    SPackOpScope scope(this);
    if (!CheckChangeable("팩을 읽기 모드로 열고서 쓰기 시도."))
        return 0;
    if (diskParent == nullptr || packParent == nullptr || name == nullptr || name[0] == '\0')
        return 0;
    return ImportFolderAt(diskParent, packParent, name, overwrite, 0);
}
