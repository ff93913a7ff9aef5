// CPackFileManager: opening files (by path, by a search's entry, through
// the lock index), reading them, and what an open file tells.
#include <algorithm>
#include <cstring>

#include "packfile/impl/CPackFileManager.h"
#include "packfile/impl/PackEntries.h"
#include "packfile/impl/SPackOpScope.h"

// OpenFile opens for real; only Access asks OpenFileAt for a trial.
int CPackFileManager::OpenFile(const char* path, uint32_t access, uint32_t size)
{
    return OpenFileAt(path, access, size, false);
}

// OpenFileAt returns an open file id, or -1 on failure, or 0 when a trial succeeded.
int CPackFileManager::OpenFileAt(const char* path, uint32_t access, uint32_t size, bool trialOnly)
{
    SPackOpScope scope(this);
    std::string p = path != nullptr ? path : "";
    if (!m_File.IsOpen()) {
        ReportUsage("없는 파일을 열기 시도 했다.", PackName(p));
        RememberFailedPath(PackName(p));
        return -1;
    }
    // A trial closes what it opened and answers 0.
    auto answer = [&](int id) {
        if (trialOnly && id != -1) {
            CloseFile(id);
            return 0;
        }
        return id;
    };
    // Under a lock, every open goes through the lock index, and OpenLocked takes reads only.
    if (m_bLocked)
        return answer(OpenLocked(p.c_str(), access));
    // Only a single read or a single write is taken; both bits together, as Access passes for mode
    // 6, answer -1 here.
    if (access != GENERIC_READ && access != GENERIC_WRITE) {
        ReportUsage("폴더가 존재 하지 않는다.");
        return -1;
    }
    // A write goes only where a read of its path goes, through no entry
    // whose name is a pattern.
    const bool write = access == GENERIC_WRITE;
    if (write && !CheckNoPattern(p))
        return -1;
    std::string_view folder, name;
    SplitPath(p, &folder, &name);
    // The current folder is held in restore before the path is entered, because entering the path
    // moves m_n64CurFolder, which the lookups below read.
    SFolderRestore restore{this, m_n64CurFolder};
    bool refused = false;
    if (!folder.empty() &&
        !(write ? EnterPath(folder, true, &refused) : SetCurrentDirectory(std::string(folder).c_str()))) {
        // When EnterPath sets refused it has already made its report, so no second one is made.
        if (!refused)
            ReportUsage("폴더가 존재 하지 않는다.");
        return -1;
    }

    if (access == GENERIC_READ) {
        uint64_t entryPos = 0;
        SPackObj obj{};
        // FIND_FILE passes over folders, so a folder with the file's name is never opened as a
        // file.
        if (!FindEntry(m_n64CurFolder, name, &entryPos, &obj, FIND_FILE)) {
            ReportUsage("없는 파일을 열기 시도 했다.", PackName(p));
            RememberFailedPath(PackName(p));
            return -1;
        }
        return answer(OpenRead(entryPos, obj, p));
    }

    // A write needs a pack opened for writing and room for another entry.
    if (!CheckWriteMode("팩을 읽기 모드로 열고서 쓰기 시도.") || !CheckFreeToAdd())
        return -1;
    const int found = FindForWrite(m_n64CurFolder, name, nullptr, nullptr);
    // Only a name that is still free goes on; WRITE_REFUSED has already been reported.
    if (found != WRITE_NEW) {
        if (found == WRITE_FOUND)
            ReportUsage("이미 같은 이름이 존재 한다.");
        return -1;
    }
    // A trial stops short of the first write (a full folder would get a
    // new block).
    if (trialOnly)
        return CheckWriteName(name) ? 0 : -1;
    return OpenWrite(name, size, p, nullptr, 0);
}

// OpenRead records an open read file. Its position starts at 0, and its capacity equals its size.
int CPackFileManager::OpenRead(uint64_t entryPos, const SPackObj& obj, const std::string& path)
{
    // Data that the file does not hold is refused here, so that readers
    // never take a short read for the file's content.
    uint64_t length = m_File.Length();
    // The test subtracts rather than adding position and size, so large values cannot wrap. For
    // example, length 100, position 90 and size 20 give 10 < 20, so the open is refused. A file of
    // size 0 skips the test.
    if (obj.nSize > 0 && (obj.n64Position > length || length - obj.n64Position < obj.nSize)) {
        MarkDamaged(TEXT_OPEN_FAILED_READ, "false");
        RememberFailedPath(PackName(path));
        return -1;
    }
    // No id left means the open fails with a report.
    int id = AllocFileId(m_mapOpenFile);
    if (id == -1) {
        ReportUsage("파일 열기 실패.");
        return -1;
    }
    SPackOpenFile rec;
    rec.nId = id;
    rec.n64EntryPos = entryPos;
    rec.n64DataPos = obj.n64Position;
    rec.nSize = obj.nSize;
    rec.n64CurPos = 0;
    rec.nCapacity = obj.nSize;
    rec.strPath = path;
    m_mapOpenFile.emplace(id, std::move(rec));
    return id;
}

// OpenLocked looks up the path exactly as given. Lock built its keys from names folded by its case
// mode and joined by backslashes, so a path in another case or form is not found.
int CPackFileManager::OpenLocked(const char* path, uint32_t access)
{
    if (access != GENERIC_READ)
        return -1;
    auto it = m_mapLockIndex.find(path);
    if (it == m_mapLockIndex.end())
        return -1;
    SPackObj obj{};
    // The entry is read again from the pack, so a lock key whose entry is no longer a file opens
    // nothing.
    if (!ReadObj(it->second, obj) || obj.byType != PACK_OBJ_FILE)
        return -1;
    return OpenRead(it->second, obj, path);
}

int CPackFileManager::OpenFileByFindData(const SPackFindData* data)
{
    SPackOpScope scope(this);
    if (!m_File.IsOpen()) {
        ReportUsage(
            "없는 파일을 열기 시도 했다.",
            PackName(data != nullptr ? std::string_view(data->szName, strnlen(data->szName, sizeof data->szName))
                                     : ""));
        return -1;
    }
    if (data == nullptr || data->byType != PACK_OBJ_FILE) {
        ReportUsage("파일이 아닌데 열려고 시도 했다.");
        return -1;
    }
    // The pack's own entry, not the caller's copy, says where the data is.
    uint64_t length = m_File.Length();
    SPackObj obj{};
    // The entry position is bounds-checked before it is read: it must be at least PACK_ROOT and
    // hold a whole entry before the file's end. The subtraction avoids overflow.
    if (data->n64EntryPos < PACK_ROOT || data->n64EntryPos > length || length - data->n64EntryPos < PACK_OBJ_SIZE ||
        !ReadObj(data->n64EntryPos, obj) || obj.byType != PACK_OBJ_FILE) {
        ReportUsage("파일이 아닌데 열려고 시도 했다.");
        return -1;
    }
    // A name that fills szName without a terminator is recorded as an empty path.
    std::string name(strnlen(data->szName, sizeof data->szName) < sizeof data->szName ? data->szName : "");
    return OpenRead(data->n64EntryPos, obj, name);
}

int CPackFileManager::ReadFile(int id, void* buffer, uint32_t count, uint32_t* read)
{
    SPackOpScope scope(this);
    if (read != nullptr)
        *read = 0;
    SPackOpenFile* found = FindOpenFile(m_mapOpenFile, id);
    if (found == nullptr)
        return 0;
    SPackOpenFile& rec = *found;
    // Reads are clipped to what is left. For example, with size 100, position 90 and count 50, n
    // is 10; at or past the end, n is 0.
    uint64_t left = rec.n64CurPos < rec.nSize ? rec.nSize - rec.n64CurPos : 0;
    uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(count, left));
    // Nothing to read returns success before the buffer check, so a null buffer with n == 0 is
    // accepted.
    if (n == 0)
        return 1;
    if (buffer == nullptr) {
        ReportUsage("파일 포인터가 끝 위치를 벗어 났다.");
        return 0;
    }
    std::size_t got = m_File.ReadAt(rec.n64DataPos + rec.n64CurPos, buffer, n);
    // The position advances by the bytes actually read, even on a short read, and read reports
    // that count.
    rec.n64CurPos += got;
    if (read != nullptr)
        *read = static_cast<uint32_t>(got);
    if (got != n) {
        ReportError(TEXT_OPEN_FAILED_READ, "false");
        return 0;
    }
    return 1;
}

CFileManagerBase::SSeekFile CPackFileManager::SeekFile(int id)
{
    SPackOpenFile* rec = FindOpenFile(m_mapOpenFile, id);
    if (rec == nullptr)
        return {};
    // SeekFile hands out a pointer to this file's position, so the caller moves n64CurPos in place
    // within nSize.
    return {&rec->n64CurPos, rec->nSize, false, false};
}

uint32_t CPackFileManager::GetFileSize(int id, uint32_t*)
{
    const SPackOpenFile* rec = FindOpenFile(m_mapOpenFile, id);
    return rec != nullptr ? rec->nSize : 0;
}

int CPackFileManager::GetFileName(int id, char* buffer, int size)
{
    return CopyOpenFileName(m_mapOpenFile, id, buffer, size);
}

int CPackFileManager::GetFileTime(int id, FILETIME* creation, FILETIME* lastWrite)
{
    SPackOpScope scope(this);
    const SPackOpenFile* rec = FindOpenFile(m_mapOpenFile, id);
    if (rec == nullptr)
        return 0;
    // A file being written keeps its entry in pending until it is written to the pack; a read
    // file's times come from its entry.
    SPackObj obj = rec->pending;
    if (!rec->bWrite && !ReadObj(rec->n64EntryPos, obj))
        return 0;
    if (creation != nullptr)
        *creation = obj.ftCreation;
    if (lastWrite != nullptr)
        *lastWrite = obj.ftLastWrite;
    return 1;
}

int CPackFileManager::Access(const char* name, int mode)
{
    SPackOpScope scope(this);
    uint32_t access = 0;
    // Modes 0 and 2 test a read, mode 4 a write, and mode 6 both; any other mode returns -1.
    switch (mode) {
    case 0:
    case 2:
        access = GENERIC_READ;
        break;
    case 4:
        access = GENERIC_WRITE;
        break;
    case 6:
        access = GENERIC_READ | GENERIC_WRITE;
        break;
    default:
        return -1;
    }
    if (!m_File.IsOpen())
        return -1;
    // A trial open that opens nothing and writes nothing: the pack stays
    // byte for byte as it was.
    bool quiet = m_bQuietUsage;
    // Reports are silenced for the trial, and the old setting is put back afterwards.
    m_bQuietUsage = true;
    // Only a trial that succeeds returns 0, so Access answers 0 or -1.
    const int result = OpenFileAt(name, access, 0, true) == 0 ? 0 : -1;
    m_bQuietUsage = quiet;
    return result;
}
