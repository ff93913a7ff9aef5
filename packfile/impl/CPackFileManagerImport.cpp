// CPackFileManager: copying disk files into the pack (folders:
// CPackFileManagerImportTree.cpp).
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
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
        ReportUsage(Format("(%s) 팩에 넣을수 없는 이름이다: ", DiskName(diskName)) + why);
        return false;
    }
    if (packName->size() > PACK_NAME_MAX) {
        ReportUsage(Format("(%s) 이름이 너무 길다: ", DiskName(diskName)) + std::to_string(packName->size()) +
                    "바이트 (최대 " + std::to_string(PACK_NAME_MAX) + "바이트).");
        return false;
    }
    return true;
}

int CPackFileManager::ImportFile(const char* diskFolder, const char* packFolder, const char* name, bool overwrite)
{
    SPackOpScope scope(this);
    const std::string diskName = name != nullptr ? name : "";
    std::string n;
    if (diskName.empty() || !CheckChangeable("팩을 읽기 모드로 열고서 쓰기 시도.") || !CollectRegions() ||
        !ImportName(diskName, &n) || !CheckExportName(n) || !CheckNoPattern(n))
        return 0;
    std::string dFolder = diskFolder != nullptr ? diskFolder : "";
    std::string diskPath = JoinDisk(dFolder, diskName);
    // The file goes where a read of its path goes, through no entry whose
    // name is a pattern.
    if (!plat::HostPath::IsFolder(plat::HostPath::ToHost(dFolder)) || packFolder == nullptr ||
        !CheckNoPattern(packFolder) || !EnterPath(packFolder, true))
        return 0;
    std::error_code ec;
    uint64_t size = fs::file_size(diskPath, ec);
    if (ec)
        return 0;
    if (size > 0xFFFFFFFFull) {
        ReportUsage(Format("(%s) 4GB 이상인 파일은 넣을수 없다.", PackName(n)));
        return 0;
    }
    SPackObj existing{};
    uint64_t existingPos = 0;
    const int found = FindForWrite(m_n64CurFolder, n, &existingPos, &existing);
    if (found == WRITE_REFUSED)
        return 0;
    if (found == WRITE_FOUND && EqualNoCase(NameOf(existing), n)) {
        // The entry of that name (names ignore case), never another one that
        // the name would match as a pattern (nor one that reads as this name
        // and is not: the write open refuses it).  A file is replaced when
        // the new data is in; a folder goes first.
        if (!overwrite)
            return 0;
        if (existing.byType == PACK_OBJ_FOLDER) {
            if (!IsFolderBlock(existing.n64Position) || PendingWriteBelow(existing.n64Position) ||
                !ClearTree(existing.n64Position) || !DeleteEntry(existingPos, existing, n))
                return 0;
            return CopyIn(dFolder, diskPath, n, size, nullptr, 0) ? 1 : 0;
        }
        return CopyIn(dFolder, diskPath, n, size, &existing, existingPos) ? 1 : 0;
    }
    return CopyIn(dFolder, diskPath, n, size, nullptr, 0) ? 1 : 0;
}

bool CPackFileManager::CopyIn(const std::string& diskFolder, const std::string& diskPath, const std::string& n,
                              uint64_t size, const SPackObj* replaced, uint64_t replacedPos)
{
    ReportProgress(FMCB_FOLDER, diskFolder.c_str());
    ReportProgress(FMCB_FILE, n.c_str());
    ReportPermille(0);
    std::FILE* in = std::fopen(diskPath.c_str(), "rb");
    if (in == nullptr) {
        ReportReason(std::strerror(errno), false);
        ReportUsage(Format("(%s) 파일을 읽을수 없다.", DiskName(diskPath)));
        return false;
    }
    int id = -1;
    if (replaced != nullptr) {
        bool ok = !m_bWriteFileOpen;
        if (!ok)
            ReportUsage(TEXT_ONE_WRITE_FILE);
        if (ok && IsOpenEntry(replacedPos)) {
            ReportUsage(Format("(%s)이미 열려 있는 파일은 지울수 없습니다.", PackName(n)));
            ok = false;
        }
        if (ok)
            id = OpenWrite(n, static_cast<uint32_t>(size), n, replaced, replacedPos);
    } else {
        id = OpenFile(n.c_str(), GENERIC_WRITE, static_cast<uint32_t>(size));
    }
    if (id == -1) {
        std::fclose(in);
        return false;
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
    std::error_code ec;
    fs::file_time_type mtime = fs::last_write_time(diskPath, ec);
    if (!ec) {
        FILETIME ft = FileTimeFromHost(mtime);
        SetFileTime(id, &ft, &ft);
    }
    ok = CloseFile(id) != 0 && ok;
    return ok;
}
