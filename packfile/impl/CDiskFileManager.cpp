/*
 * Implements the file-system interface over host disk folders with std::filesystem. A caller's
 * name goes through HostPath::ToHost and, unless absolute, is appended to m_strCurrent, which the
 * folder setters here keep ending in "/". Open files live in m_mapOpenFile under ids from
 * AllocFileId, each with a CPackIO and its own position that reads and writes advance and SeekFile
 * exposes. A search snapshots the matching names of the current folder into a heap SDiskSearch
 * whose pointer travels in SPackFind::hFind and is registered in m_Searches, so only live searches
 * are stepped or freed. SaveFolder, RestoreFolder and EnterFound let the base class walk folders
 * by path.
 */
#include "packfile/impl/CDiskFileManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "packfile/impl/FileTime.h"
#include "platform/host/HostPath.h"
#include "platform/host/TextCodec.h"

namespace fs = std::filesystem;

// names is fixed when the search begins; next indexes the next name to report.
struct SDiskSearch {
    std::string folder;              // where the search runs, ends in "/"
    std::vector<std::string> names;  // matching names, "." and ".." first
    std::size_t next = 0;
};

namespace {

// "a/b" becomes "a/b/"; an empty string becomes "/".
std::string WithSlash(std::string s)
{
    if (s.empty() || s.back() != '/')
        s += '/';
    return s;
}

// An absolute, lexically normal folder path ending in "/".
std::string NormalFolder(const std::string& hostPath)
{
    // When absolute fails the path is used as given; lexically_normal then folds "." and "..", so
    // "/d/x/../y" becomes "/d/y/".
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(hostPath), ec);
    if (ec)
        p = fs::path(hostPath);
    std::string s = p.lexically_normal().string();
    return WithSlash(s);
}

// A disk name (or a pattern) in capitals, as TextCodec::FoldCase has it: the
// host's names are UTF-8; a name that is not (one an older extraction wrote
// with a pack's bytes) is read as CP949, whose trail bytes stay as they are.
std::string Capitals(std::string_view text)
{
    std::string out;
    plat::TextCodec::FoldCase(text,
                              plat::TextCodec::IsValidUtf8(text) ? plat::TextEncoding::Utf8 : plat::TextEncoding::Cp949,
                              plat::LetterCase::Upper, &out);
    return out;
}

// Windows wildcards: "*" any run, "?" one character, letters without case;
// "*.*" and "*" match every name.
bool WildMatch(std::string_view patternText, std::string_view nameText)
{
    if (patternText == "*.*" || patternText == "*")
        return true;
    // Both sides are folded to capitals, so letters match without case.
    const std::string pattern = Capitals(patternText), name = Capitals(nameText);
    // Greedy match with backtracking: starP is the last '*' seen and starN the name position it
    // has absorbed up to. Pattern "A*C" on "ABBC": 'A' matches, '*' is noted, 'C' fails on 'B'
    // twice, each time the star absorbs one more byte, then 'C' matches the last byte.
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match nothing.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    // "name.*" also matches "name" with no extension.
    if (p + 2 == pattern.size() && pattern[p] == '.' && pattern[p + 1] == '*')
        return true;
    return p == pattern.size();
}

}  // namespace

CDiskFileManager::~CDiskFileManager()
{
    // Also frees every search the caller never passed to FindClose.
    CloseAllFiles();
    for (SDiskSearch* s : m_Searches)
        delete s;
}

std::string CDiskFileManager::Resolve(const char* name) const
{
    // A null name resolves to the current folder itself.
    std::string n = plat::HostPath::ToHost(name != nullptr ? name : "");
    if (!n.empty() && n[0] == '/')
        return n;
    return m_strCurrent + n;
}

int CDiskFileManager::OpenFile(const char* path, uint32_t access, uint32_t)
{
    std::string full = Resolve(path);
    auto file = std::make_unique<CPackIO>();
    bool ok = false;
    // A folder is never opened as a file.
    if (!plat::HostPath::IsFolder(full)) {
        // Exactly GENERIC_WRITE creates the file; any other access with a read or write bit opens
        // an existing file, writable when the write bit is set; no bit at all fails.
        if (access == GENERIC_WRITE)
            ok = file->Create(full);
        else if ((access & (GENERIC_READ | GENERIC_WRITE)) != 0)
            ok = file->Open(full, (access & GENERIC_WRITE) != 0);
    }
    if (!ok) {
        RememberFailedPath(DiskName(path != nullptr ? path : ""));
        return -1;
    }
    int id = AllocFileId(m_mapOpenFile);
    if (id == -1) {
        ReportUsage("파일 열기 실패.");
        return -1;
    }
    SDiskOpenFile rec;
    rec.file = std::move(file);
    // Also true for read plus write, so such a file is flushed at its close.
    rec.bWrite = (access & GENERIC_WRITE) != 0;
    rec.strPath = full;
    m_mapOpenFile.emplace(id, std::move(rec));
    return id;
}

int CDiskFileManager::CloseFile(int id)
{
    SDiskOpenFile* rec = FindOpenFile(m_mapOpenFile, id);
    if (rec == nullptr)
        return 0;
    bool ok = true;
    // Only write files are flushed; the close returns that flush's result, and a read-only close
    // of a known id returns 1.
    if (rec->bWrite)
        ok = rec->file->Flush();
    m_mapOpenFile.erase(id);
    return ok ? 1 : 0;
}

int CDiskFileManager::CloseAllFiles()
{
    // Drops every record at once without the flush CloseFile does; returns 1 even when none were
    // open.
    m_mapOpenFile.clear();
    return 1;
}

int CDiskFileManager::ReadFile(int id, void* buffer, uint32_t count, uint32_t* read)
{
    // Zeroed first so every failure path reports 0 bytes.
    if (read != nullptr)
        *read = 0;
    SDiskOpenFile* found = FindOpenFile(m_mapOpenFile, id);
    if (found == nullptr)
        return 0;
    SDiskOpenFile& rec = *found;
    // A zero count succeeds even with a null buffer.
    if (count == 0)
        return 1;
    if (buffer == nullptr)
        return 0;
    uint64_t length = rec.file->Length();
    // Clamped to the bytes left: length 100, position 90, count 50 gives n = 10; at or past the
    // end n is 0 and the call returns 1 with 0 read.
    uint64_t left = rec.n64Pos < length ? length - rec.n64Pos : 0;
    uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(count, left));
    std::size_t got = n > 0 ? rec.file->ReadAt(rec.n64Pos, buffer, n) : 0;
    rec.n64Pos += got;
    if (read != nullptr)
        *read = static_cast<uint32_t>(got);
    // A short ReadAt returns 0, but the position has still moved by the bytes got.
    return got == n ? 1 : 0;
}

int CDiskFileManager::WriteFile(int id, const void* buffer, uint32_t count, uint32_t* written)
{
    if (written != nullptr)
        *written = 0;
    SDiskOpenFile* found = FindOpenFile(m_mapOpenFile, id);
    if (found == nullptr)
        return 0;
    SDiskOpenFile& rec = *found;
    // A file opened without GENERIC_WRITE refuses every write.
    if (!rec.bWrite)
        return 0;
    if (count == 0)
        return 1;
    if (buffer == nullptr)
        return 0;
    // Writes at the record's position, which seeks can move.
    std::size_t put = rec.file->WriteAt(rec.n64Pos, buffer, count);
    rec.n64Pos += put;
    if (written != nullptr)
        *written = static_cast<uint32_t>(put);
    return put == count ? 1 : 0;
}

uint32_t CDiskFileManager::GetFileSize(int id, uint32_t*)
{
    const SDiskOpenFile* rec = FindOpenFile(m_mapOpenFile, id);
    if (rec == nullptr)
        return 0;
    // Larger files report 0xFFFFFFFF; the high part is never written.
    return static_cast<uint32_t>(std::min<uint64_t>(rec->file->Length(), 0xFFFFFFFFu));
}

int CDiskFileManager::GetFileName(int id, char* buffer, int size)
{
    return CopyOpenFileName(m_mapOpenFile, id, buffer, size);
}

int CDiskFileManager::GetFileTime(int id, FILETIME* creation, FILETIME* lastWrite)
{
    SDiskOpenFile* rec = FindOpenFile(m_mapOpenFile, id);
    if (rec == nullptr)
        return 0;
    // Flushed before the host's time is read (and before it is set at 855), so pending writes of
    // this record do not land after it.
    rec->file->Flush();
    std::error_code ec;
    fs::file_time_type t = fs::last_write_time(rec->strPath, ec);
    if (ec)
        return 0;
    // The host keeps no creation time: both are the last write.
    FILETIME ft = FileTimeFromHost(t);
    if (creation != nullptr)
        *creation = ft;
    if (lastWrite != nullptr)
        *lastWrite = ft;
    return 1;
}

int CDiskFileManager::SetFileTime(int id, const FILETIME*, const FILETIME* lastWrite)
{
    SDiskOpenFile* rec = FindOpenFile(m_mapOpenFile, id);
    if (rec == nullptr)
        return 0;
    // The creation time is ignored; a null last-write time succeeds without change.
    if (lastWrite == nullptr)
        return 1;
    rec->file->Flush();
    std::error_code ec;
    fs::last_write_time(rec->strPath, FileTimeToHost(*lastWrite), ec);
    return ec ? 0 : 1;
}

CFileManagerBase::SSeekFile CDiskFileManager::SeekFile(int id)
{
    SDiskOpenFile* rec = FindOpenFile(m_mapOpenFile, id);
    if (rec == nullptr)
        return {};
    // Hands the base class the record's own position, so its seeks move the position ReadFile and
    // WriteFile use; an unknown id gives an empty SSeekFile.
    return {&rec->n64Pos, rec->file->Length(), true, true};
}

int CDiskFileManager::CreateDirectory(const char* name)
{
    std::error_code ec;
    // A folder that already exists gives 0.
    return fs::create_directory(Resolve(name), ec) && !ec ? 1 : 0;
}

int CDiskFileManager::RemoveDirectory(const char* name)
{
    std::string full = Resolve(name);
    std::error_code ec;
    // symlink_status makes a link to a folder fail here rather than be removed; remove fails on a
    // non-empty folder.
    fs::file_status st = fs::symlink_status(full, ec);
    if (ec || !fs::is_directory(st))
        return 0;
    return fs::remove(full, ec) && !ec ? 1 : 0;  // an empty folder only
}

int CDiskFileManager::SetRootDirectory()
{
    // Fails until SetUserPath has set a root, or when the root folder is gone.
    if (m_strRoot.empty() || !plat::HostPath::IsFolder(m_strRoot)) {
        ReportUsage("폴더 변경 실패.");
        return 0;
    }
    m_strCurrent = m_strRoot;
    return 1;
}

int CDiskFileManager::SetCurrentDirectory(const char* path)
{
    // A null or empty path succeeds without change.
    if (path == nullptr || path[0] == '\0')
        return 1;
    // Lexical normalizing makes ".." step up by text: "/d/a/" with ".." becomes "/d/".
    std::string target = NormalFolder(Resolve(path));
    if (!plat::HostPath::IsFolder(target)) {
        ReportUsage("폴더 변경 실패.");
        return 0;
    }
    m_strCurrent = target;
    return 1;
}

int CDiskFileManager::GetCurrentDirectory(int size, char* buffer)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    // The buffer must hold the NUL too: "/d/" needs size 4; a smaller size leaves "" and returns
    // 0.
    if (m_strCurrent.size() >= static_cast<std::size_t>(size)) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, m_strCurrent.c_str(), m_strCurrent.size() + 1);
    return static_cast<int>(m_strCurrent.size());
}

void CDiskFileManager::SetUserPath(const char* path)
{
    std::string p = plat::HostPath::ToHost(path != nullptr ? path : "");
    // Every call also resets the current folder to the new root; an empty path clears both.
    m_strRoot = p.empty() ? std::string() : NormalFolder(p);
    m_strCurrent = m_strRoot;
}

void CDiskFileManager::GetUserPath(char* buffer)
{
    if (buffer == nullptr)
        return;
    // At most 259 bytes and a NUL, the 260 the interface allows.
    std::size_t n = std::min<std::size_t>(m_strRoot.size(), 259);
    std::memcpy(buffer, m_strRoot.data(), n);
    buffer[n] = '\0';
}

bool CDiskFileManager::FillFind(SPackFind* find, SPackFindData* data)
{
    // Skips names whose status fails; the memset keeps szName and work terminated, szName keeping
    // 88 bytes and work up to 319 for EnterFound. Both times are the last write.
    auto* search = static_cast<SDiskSearch*>(find->hFind);
    while (search->next < search->names.size()) {
        const std::string& name = search->names[search->next++];
        std::string full = search->folder + name;
        std::error_code ec;
        fs::file_status st = fs::status(full, ec);
        if (ec)
            continue;  // vanished since the search began
        if (data != nullptr) {
            std::memset(data, 0, sizeof *data);
            bool folder = fs::is_directory(st);
            data->byType = folder ? PACK_OBJ_FOLDER : PACK_OBJ_FILE;
            if (!folder) {
                uint64_t size = fs::file_size(full, ec);
                data->nSize = ec ? 0 : static_cast<uint32_t>(std::min<uint64_t>(size, 0xFFFFFFFFu));
            }
            fs::file_time_type t = fs::last_write_time(full, ec);
            if (!ec)
                data->ftCreation = data->ftLastWrite = FileTimeFromHost(t);
            std::size_t n = std::min(name.size(), sizeof data->szName - 1);
            std::memcpy(data->szName, name.data(), n);
            // The whole name, for names longer than the record's field.
            n = std::min(name.size(), sizeof data->work - 1);
            std::memcpy(data->work, name.data(), n);
        }
        find->bFound = 1;
        return true;
    }
    find->bFound = 0;
    return false;
}

SPackFind CDiskFileManager::FindFirstFile(const char* pattern, SPackFindData* data)
{
    // A missing current folder returns bFound 0 with a null hFind, and the search is freed.
    SPackFind find{};
    std::string p = pattern != nullptr ? pattern : "";
    auto search = std::make_unique<SDiskSearch>();
    search->folder = m_strCurrent;
    std::error_code ec;
    if (!plat::HostPath::IsFolder(m_strCurrent))
        return find;
    // directory_iterator never yields "." and "..", so they are added first when the pattern
    // matches them.
    for (const char* dot : {".", ".."})
        if (WildMatch(p, dot))
            search->names.push_back(dot);
    std::vector<std::string> names;
    // An iteration error ends the listing quietly with the names gathered so far.
    for (fs::directory_iterator it(m_strCurrent, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (WildMatch(p, name))
            names.push_back(std::move(name));
    }
    // Sorted by bytes, so the order is the same between searches.
    std::sort(names.begin(), names.end());
    search->names.insert(search->names.end(), names.begin(), names.end());
    find.hFind = search.get();
    // Registered even when nothing matched, so the caller still owes a FindClose.
    m_Searches.insert(search.release());
    FillFind(&find, data);
    return find;
}

int CDiskFileManager::FindNextFile(SPackFind* find, SPackFindData* data)
{
    // Finished searches and pointers not in m_Searches (closed or foreign) are refused.
    if (find == nullptr || !find->bFound || m_Searches.count(static_cast<SDiskSearch*>(find->hFind)) == 0) {
        if (find != nullptr)
            find->bFound = 0;
        return 0;
    }
    return FillFind(find, data) ? 1 : 0;
}

int CDiskFileManager::FindClose(SPackFind* find)
{
    if (find == nullptr)
        return 0;
    auto* search = static_cast<SDiskSearch*>(find->hFind);
    // Only registered searches are deleted; a second FindClose on the same handle frees nothing.
    if (m_Searches.erase(search) != 0)
        delete search;
    find->hFind = nullptr;
    find->bFound = 0;
    return 1;
}

int CDiskFileManager::Access(const char* name, int mode)
{
    // Only 0, 2, 4 and 6 are accepted; bit 2 asks for write access.
    if (mode != 0 && mode != 2 && mode != 4 && mode != 6)
        return -1;
    std::string full = Resolve(name);
    std::error_code ec;
    fs::file_status st = fs::status(full, ec);
    if (ec || !fs::exists(st))
        return -1;
    // For a folder, write access is judged by the owner-write bit only.
    if (fs::is_directory(st)) {
        if ((mode & 2) != 0 && (st.permissions() & fs::perms::owner_write) == fs::perms::none)
            return -1;
        return 0;
    }
    // Trial opens that change nothing: "r+b" neither creates nor truncates.
    std::FILE* f = std::fopen(full.c_str(), (mode & 2) != 0 ? "r+b" : "rb");
    if (f == nullptr)
        return -1;
    std::fclose(f);
    return 0;
}

void CDiskFileManager::SaveFolder(std::string& text, uint64_t& position)
{
    // The path is the whole state; the position is always 0 and RestoreFolder ignores it.
    text = m_strCurrent;
    position = 0;
}

void CDiskFileManager::RestoreFolder(const std::string& text, uint64_t) { m_strCurrent = text; }

int CDiskFileManager::EnterFound(const SPackFindData& folder)
{
    // The whole name lies in the work area.  Linked folders are not walked
    // into: a link back up the tree would never end.
    std::string name(reinterpret_cast<const char*>(folder.work),
                     strnlen(reinterpret_cast<const char*>(folder.work), sizeof folder.work));
    // Empty names and "." or ".." are skipped; a missing or non-folder entry gives ENTER_FAILED
    // below.
    if (name.empty() || name == "." || name == "..")
        return ENTER_SKIPPED;
    std::string full = m_strCurrent + name;
    std::error_code ec;
    fs::file_status st = fs::symlink_status(full, ec);
    if (!ec && fs::is_symlink(st))
        return ENTER_SKIPPED;
    if (ec || !fs::is_directory(st))
        return ENTER_FAILED;
    // The slash keeps m_strCurrent ending in "/" for later Resolve calls.
    m_strCurrent = WithSlash(full);
    return ENTERED;
}
