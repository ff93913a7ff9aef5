// CPackFileManager: write files, from the open through the writes to the
// commit at close (the entry written last, so a file appears in one step),
// entry times, and deleting files.
#include <algorithm>

#include "packfile/impl/CPackFileManager.h"
#include "packfile/impl/PackEntries.h"
#include "packfile/impl/SPackOpScope.h"

bool CPackFileManager::CheckWriteName(std::string_view name)
{
    if (name.empty() || name.size() > PACK_NAME_MAX)
        return false;
    if (IsDotName(name)) {
        ReportUsage(Format("(%s) . 과 .. 은 만들수 없습니다.", PackName(name)));
        return false;
    }
    if (IsRootName(name)) {
        ReportUsage(Format(TEXT_ROOT_NAME, PackName(name)));
        return false;
    }
    return CollectRegions();
}

int CPackFileManager::OpenWrite(std::string_view name, uint32_t size, const std::string& path, const SPackObj* replaced,
                                uint64_t replacedPos)
{
    if (!CheckWriteName(name))
        return -1;
    uint64_t entryPos = replacedPos;
    if (replaced == nullptr && !FindFreeEntry(m_n64CurFolder, &entryPos))
        return -1;
    int id = AllocFileId(m_mapOpenFile);
    if (id == -1) {
        ReportUsage("파일 열기 실패.");
        return -1;
    }
    SPackObj obj{};
    obj.byType = PACK_OBJ_FILE;
    SetName(obj, name);
    obj.ftCreation = obj.ftLastWrite = FileTimeNow();
    // The replaced file's data stays where it is until the close: the new
    // data goes elsewhere, so a crash leaves the old file or the new one.
    obj.n64Position = Allocate(size);
    obj.nSize = 0;
    SPackOpenFile rec;
    rec.nId = id;
    rec.bWrite = true;
    rec.n64EntryPos = entryPos;
    rec.n64DataPos = obj.n64Position;
    rec.nSize = 0;
    rec.n64CurPos = 0;
    rec.nCapacity = size;
    rec.strPath = path;
    rec.pending = obj;
    rec.n64Folder = m_n64CurFolder;
    if (replaced != nullptr) {
        rec.bReplace = true;
        rec.n64OldDataPos = replaced->n64Position;
        rec.nOldSize = replaced->nSize;
    }
    m_mapOpenFile.emplace(id, std::move(rec));
    AddRegion(obj.n64Position, size, REGION_RESERVED);
    m_bWriteFileOpen = true;
    return id;
}

int CPackFileManager::CreateWriteFile(const char* path, uint32_t size)
{
    SPackOpScope scope(this);
    if (!CheckOpen())
        return 0;
    if (!CheckWriteMode("읽기 모드로 오픈 하면 CreateWriteFile 할수 없다."))
        return 0;
    if (!CheckFreeToAdd())
        return -1;
    std::string p = path != nullptr ? path : "";
    if (!CheckNoPattern(p))
        return -1;
    std::string_view folder, name;
    SplitPath(p, &folder, &name);
    SFolderRestore restore{this, m_n64CurFolder};
    if (!CreateFolderPath(folder))
        return 0;
    if (name.empty())
        return -1;
    std::string n(name);
    SPackObj obj{};
    uint64_t entryPos = 0;
    // The file of that name is replaced, never another that the name would
    // match as a pattern.
    const int found = FindForWrite(m_n64CurFolder, n, &entryPos, &obj);
    if (found == WRITE_REFUSED)
        return -1;
    if (found == WRITE_FOUND) {
        if (obj.byType == PACK_OBJ_FOLDER) {
            ReportUsage("폴더를 파일로 전환 할수는 없다.");
            return -1;
        }
        if (IsDotName(NameOf(obj))) {
            ReportUsage(Format("(%s) . 과 .. 은 지울수 없습니다.", PackName(n)));
            return -1;
        }
        // The old file goes as a delete would take it: never under a reader
        // (its data would be given to the next file written).
        if (IsOpenEntry(entryPos)) {
            ReportUsage(Format("(%s)이미 열려 있는 파일은 지울수 없습니다.", PackName(n)));
            ReportUsage("이미 존재 하는 파일 삭제 실패.");
            return -1;
        }
        return OpenWrite(n, size, p, &obj, entryPos);
    }
    return OpenFile(n.c_str(), GENERIC_WRITE, size);
}

int CPackFileManager::WriteFile(int id, const void* buffer, uint32_t count, uint32_t* written)
{
    SPackOpScope scope(this);
    if (written != nullptr)
        *written = 0;
    SPackOpenFile* found = FindOpenFile(m_mapOpenFile, id);
    if (found == nullptr)
        return 0;
    SPackOpenFile& rec = *found;
    if (!rec.bWrite) {
        ReportUsage("쓰기 모드로 열지 않고서 쓰기 시도.");
        return 0;
    }
    // A null buffer gives the file up; after a failed write nothing more
    // goes in (the close will store nothing).
    if (buffer == nullptr || rec.bFailed) {
        rec.bFailed = true;
        return 0;
    }
    // Past the reservation (or the 4 GiB a size can hold) the bytes are cut.
    uint64_t limit = rec.nCapacity != 0 ? rec.nCapacity : 0xFFFFFFFFull;
    uint64_t left = rec.n64CurPos < limit ? limit - rec.n64CurPos : 0;
    uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(count, left));
    if (n == 0)
        return 1;
    UncacheRange(rec.n64DataPos + rec.n64CurPos, n);
    std::size_t put = m_File.WriteAt(rec.n64DataPos + rec.n64CurPos, buffer, n);
    rec.n64CurPos += put;
    if (rec.n64CurPos > rec.nSize)
        rec.nSize = static_cast<uint32_t>(rec.n64CurPos);
    if (written != nullptr)
        *written = static_cast<uint32_t>(put);
    if (put != n) {
        rec.bFailed = true;
        ReportError("파일쓰기 실패! 파일이 손상 된듯하다.", "false");
        return 0;
    }
    return 1;
}

bool CPackFileManager::IsOpenEntry(uint64_t entryPos) const
{
    for (const auto& [id, rec] : m_mapOpenFile)
        if (rec.n64EntryPos == entryPos)
            return true;
    return false;
}

void CPackFileManager::GiveUpWrite(int id)
{
    auto it = m_mapOpenFile.find(id);
    if (it != m_mapOpenFile.end() && it->second.bWrite)
        it->second.bFailed = true;
}

int CPackFileManager::CloseFile(int id)
{
    SPackOpScope scope(this);
    SPackOpenFile* found = FindOpenFile(m_mapOpenFile, id, "닫기 시도한 객체가 존재 하지 않습니다.");
    if (found == nullptr)
        return 0;
    SPackOpenFile rec = std::move(*found);
    m_mapOpenFile.erase(id);
    if (rec.bWrite && rec.bFailed) {
        // Not all of the data went in: no entry is written, so the pack
        // keeps what it held (a replaced file its old content) and the space
        // taken is free again.
        m_bWriteFileOpen = false;
        RemoveRegion(rec.n64DataPos, REGION_RESERVED);
        return 0;
    }
    if (rec.bWrite) {
        m_bWriteFileOpen = false;
        // The data is in place; writing the entry last makes the file (or
        // the new content of a replaced one) appear in one step.
        SPackObj obj = rec.pending;
        obj.nSize = rec.nSize;
        bool ok = m_File.Flush();
        if (!ok)
            ReportError("파일쓰기 실패! 파일이 손상 된듯하다.", "Flush()");
        // A failed entry write reports itself (and whether the old entry is
        // back).
        ok = ok && WriteObj(rec.n64EntryPos, obj);
        RemoveRegion(rec.n64DataPos, REGION_RESERVED);
        if (!ok) {
            ForgetLayout();
            return 0;
        }
        AddRegion(rec.n64DataPos, rec.nSize, REGION_DATA);
        // Inside a folder import the replaced data stays taken: the import
        // may yet point the entry at it again.
        if (rec.bReplace && rec.nOldSize > 0) {
            if (m_pImport != nullptr)
                m_pImport->held.emplace(rec.n64OldDataPos, rec.nOldSize);
            else
                RemoveRegion(rec.n64OldDataPos, REGION_DATA);
        }
    }
    return 1;
}

int CPackFileManager::SetFileTime(int id, const FILETIME* creation, const FILETIME* lastWrite)
{
    SPackOpScope scope(this);
    SPackOpenFile* rec = FindOpenFile(m_mapOpenFile, id);
    if (rec == nullptr)
        return 0;
    if (!CheckChangeable("읽기 모드로 오픈 하면 SetFileTime 할수 없다."))
        return 0;
    if (rec->bWrite) {
        // Goes with the entry at close.
        if (creation != nullptr)
            rec->pending.ftCreation = *creation;
        if (lastWrite != nullptr)
            rec->pending.ftLastWrite = *lastWrite;
        return 1;
    }
    SPackObj obj{};
    if (!ReadObj(rec->n64EntryPos, obj))
        return 0;
    if (creation != nullptr)
        obj.ftCreation = *creation;
    if (lastWrite != nullptr)
        obj.ftLastWrite = *lastWrite;
    return WriteObj(rec->n64EntryPos, obj) ? 1 : 0;
}

int CPackFileManager::DeleteFile(const char* name)
{
    SPackOpScope scope(this);
    // A pack whose layout is damaged takes no change, a delete as little as
    // a write: the space it frees may be another entry's.
    if (!CheckChangeable("읽기 모드로 오픈 하면 DeleteFile 할수 없다.") || !CollectRegions())
        return 0;
    std::string n = name != nullptr ? name : "";
    uint64_t entryPos = 0;
    SPackObj obj{};
    if (!FindEntry(m_n64CurFolder, n, &entryPos, &obj)) {
        ReportUsage(Format("(%s)없는 파일을 지우려고 합니다.", PackName(n)));
        return 0;
    }
    return DeleteEntry(entryPos, obj, n) ? 1 : 0;
}

bool CPackFileManager::DeleteEntry(uint64_t entryPos, const SPackObj& obj, const std::string& name)
{
    if (IsDotName(NameOf(obj))) {
        ReportUsage(Format("(%s) . 과 .. 은 지울수 없습니다.", PackName(name)));
        return false;
    }
    bool open = IsOpenEntry(entryPos);
    if (!open && obj.byType == PACK_OBJ_FOLDER && IsFolderBlock(obj.n64Position))
        open = SubtreeHasOpenFile(obj.n64Position) || PendingWriteBelow(obj.n64Position);
    if (open) {
        ReportUsage(Format("(%s)이미 열려 있는 파일은 지울수 없습니다.", PackName(name)));
        return false;
    }
    if (!ZeroEntry(entryPos))
        return false;
    if (obj.byType == PACK_OBJ_FOLDER)
        ForgetLayout();
    else if (obj.nSize > 0)
        RemoveRegion(obj.n64Position, REGION_DATA);
    return true;
}
