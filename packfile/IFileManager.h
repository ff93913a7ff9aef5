#pragma once
// Public interface of the pack-file library libVekFileManager.so.
//
// This is the only header a host includes.  The library is loaded at run
// time (see CFileManagerLoader.h) and exports two C functions:
//     int VekDllCreateObject(int type, IFileManager** out, int version);
//     int VekDllReleaseObject(IFileManager* object);
// Objects are created and destroyed only inside the library.  Between host
// and library pass only the interface pointer, integer file ids, records the
// caller owns (below), path strings and the caller's callback functions.
//
// Paths use "\" separators.  In a pack the root is "Z:\"; relative paths are
// taken from the object's current folder.
//
// The virtual operations keep their slot order for ever: a host built apart
// from the library calls them by slot.  Records that cross the boundary carry
// static_asserts on their layout.
#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr int FILE_MANAGER_VERSION = 0x1002;

// Object types.
constexpr int FM_TYPE_PACK = 1;
constexpr int FM_TYPE_DISK = 2;

// Access values of OpenFile / OpenFileStream.
constexpr uint32_t GENERIC_READ = 0x80000000u;
constexpr uint32_t GENERIC_WRITE = 0x40000000u;

// Seek methods of SetFilePointer.
constexpr int FILE_BEGIN = 0;
constexpr int FILE_CURRENT = 1;
constexpr int FILE_END = 2;

// Entry types (SPackFindData::byType).
constexpr uint8_t PACK_OBJ_EMPTY = 0;
constexpr uint8_t PACK_OBJ_FOLDER = 1;
constexpr uint8_t PACK_OBJ_FILE = 2;

// Callback kinds.
enum : int {
    FMCB_ERROR = 0,     // a read or write of the pack itself failed; expr is the failed condition
    FMCB_USAGE = 1,     // a refused operation or a bad argument; expr is "false"
    FMCB_FOLDER = 2,    // import/export progress: the folder being copied
    FMCB_FILE = 3,      // import/export progress: the file being copied
    FMCB_PROGRESS = 4,  // import/export progress: text carries the per-mille value, see FMCB_PERMILLE
    FMCB_REASON = 5,    // the cause of the report that follows: text in the system's words
                        // ("No such file or directory"); expr "busy" when another open holds
                        // the file's lock, else "system"
};

// The expr of an FMCB_ERROR report made while the library takes back a
// change that failed (a folder's import undone, an entry rewritten in place
// put back as it was): what the failure left, not a failure of its own.
constexpr const char* FMCB_EXPR_TAKE_BACK = "take back";
constexpr const char* FMCB_EXPR_PUT_BACK = "put back";

// Error and progress callback.  For FMCB_ERROR and FMCB_USAGE a nonzero
// result suppresses the message box the library would otherwise show;
// progress kinds and FMCB_REASON never show a box.
using FileManagerCallback = int (*)(int kind, const char* text, const char* expr);

// The per-mille value (0..1000) an FMCB_PROGRESS call carries in its text.
inline int FMCB_PERMILLE(const char* text) { return static_cast<int>(reinterpret_cast<intptr_t>(text)); }

// Enumeration kinds of EnumerateAll.
enum : int {
    FMENUM_BEGIN = 0,  // once before the walk; data is null
    FMENUM_ENTER = 1,  // before descending into a folder; data is the folder
    FMENUM_LEAVE = 2,  // after returning from it; data is null
    FMENUM_FILE = 3,   // a file matching the pattern
};

// Times are Windows FILETIME values: 100 ns units since 1601-01-01 UTC.
// Byte-aligned, as it sits at odd offsets inside the records of the pack.
#pragma pack(push, 1)
struct FILETIME {
    uint32_t dwLowDateTime;
    uint32_t dwHighDateTime;
};
#pragma pack(pop)
static_assert(sizeof(FILETIME) == 8 && alignof(FILETIME) == 1);

// The record a search fills (448 bytes, the same bytes on every platform).
#pragma pack(push, 1)
struct SPackFindData {
    FILETIME ftCreation;   // creation time
    FILETIME ftLastWrite;  // last-write time
    uint64_t n64EntryPos;  // position of the entry itself (pack; 0 on disk)
    uint64_t n64Position;  // file: first data byte; folder: first directory block (0 on disk)
    uint32_t nSize;        // size in bytes (0 for folders)
    uint8_t byType;        // PACK_OBJ_FOLDER or PACK_OBJ_FILE
    char szName[89];       // NUL-terminated
    uint8_t reserved[2];   // zero
    uint8_t work[320];     // work area of the disk implementation
};
#pragma pack(pop)
static_assert(sizeof(SPackFindData) == 448);
static_assert(offsetof(SPackFindData, ftCreation) == 0);
static_assert(offsetof(SPackFindData, ftLastWrite) == 8);
static_assert(offsetof(SPackFindData, n64EntryPos) == 16);
static_assert(offsetof(SPackFindData, n64Position) == 24);
static_assert(offsetof(SPackFindData, nSize) == 32);
static_assert(offsetof(SPackFindData, byType) == 36);
static_assert(offsetof(SPackFindData, szName) == 37);
static_assert(offsetof(SPackFindData, reserved) == 126);
static_assert(offsetof(SPackFindData, work) == 128);

// Search state, returned by value from FindFirstFile and passed back to
// FindNextFile and FindClose.  bFound is nonzero while the search stands on
// a match; everything else belongs to the implementation.
struct SPackFind {
    uint8_t bFound;
    uint8_t bPrivate[7];
    uint64_t n64Block;    // pack: folder block being scanned
    uint64_t n64Next;     // pack: index of the next entry to look at
    char szPattern[880];  // the search pattern, split by the implementation
    void* hFind;          // disk: the open folder handle
};
static_assert(sizeof(SPackFind) == 912);
static_assert(offsetof(SPackFind, bFound) == 0);
static_assert(offsetof(SPackFind, n64Block) == 8);
static_assert(offsetof(SPackFind, n64Next) == 16);
static_assert(offsetof(SPackFind, szPattern) == 24);
static_assert(offsetof(SPackFind, hFind) == 904);

using FileEnumCallback = void (*)(int kind, const SPackFindData* data, void* user);

// Argument of BrowseDialog.
struct SFileDialogParam {
    void* hOwner;            // owner window
    int bOpen;               // nonzero: title "Open"; 0: "Write"
    const char* pszFilter;   // search pattern; null: all files
    char* pszFolder;         // receives the chosen folder (at most 256 bytes with its NUL)
    char* pszFile;           // receives the chosen file name (at most 256 bytes with its NUL)
    uint8_t bRestoreFolder;  // go back to the current folder afterwards
    uint8_t bAllowMove;      // the user may move between folders
};
static_assert(offsetof(SFileDialogParam, hOwner) == 0);
static_assert(offsetof(SFileDialogParam, bOpen) == 8);
static_assert(offsetof(SFileDialogParam, pszFilter) == 16);
static_assert(offsetof(SFileDialogParam, pszFolder) == 24);
static_assert(offsetof(SFileDialogParam, pszFile) == 32);
static_assert(offsetof(SFileDialogParam, bRestoreFolder) == 40);
static_assert(offsetof(SFileDialogParam, bAllowMove) == 41);
static_assert(sizeof(SFileDialogParam) == 48);

class IFileManager;

// A 4096-byte buffer in front of one file of an IFileManager, for readers
// that take a few bytes at a time.  The library only opens it
// (OpenFileStream); reading, realigning, rewinding and closing are the
// owner's, through the helpers below.
//
// Read mode: the bytes from pCur to pEnd are read from the file but not yet
// taken, and the file's own position lies just behind pEnd.  Write mode: the
// bytes from buf to pCur are taken but not yet written, and the file's own
// position lies where the first of them belongs.
constexpr uint32_t PACK_STREAM_BUFFER = 4096;

struct SPackStream {
    uint8_t* pCur;  // next byte to take (read) or to fill (write)
    uint8_t* pEnd;  // read: one past the last valid byte; initially one past buf
    uint8_t buf[PACK_STREAM_BUFFER];
    IFileManager* pOwner;  // the object that opened the file
    int32_t nFileId;       // -1 when no file is open
    uint32_t dwFlushed;    // bytes written by the last flush
    uint32_t dwReserved;   // zero
    uint8_t bWrite;        // opened with GENERIC_WRITE
    uint8_t bOpen;         // OpenFileStream was called
    uint8_t reserved[2];   // zero
};
static_assert(offsetof(SPackStream, pCur) == 0);
static_assert(offsetof(SPackStream, pEnd) == 8);
static_assert(offsetof(SPackStream, buf) == 16);
static_assert(offsetof(SPackStream, pOwner) == 4112);
static_assert(offsetof(SPackStream, nFileId) == 4120);
static_assert(offsetof(SPackStream, dwFlushed) == 4124);
static_assert(offsetof(SPackStream, dwReserved) == 4128);
static_assert(offsetof(SPackStream, bWrite) == 4132);
static_assert(offsetof(SPackStream, bOpen) == 4133);
static_assert(offsetof(SPackStream, reserved) == 4134);
static_assert(sizeof(SPackStream) == 4136);

// The file-system interface.  Operations return nonzero (1) for success and
// 0 for failure unless noted; file ids are -1 on failure.
class IFileManager {
public:
    virtual int GetType() = 0;                                       // 0
    virtual int Create(const char* path, int reserved) = 0;          // 1
    virtual int Open(const char* path, int reserved, int mode) = 0;  // 2: mode 0 read-only
    virtual int Close() = 0;                                         // 3
    virtual bool IsOpen() = 0;                                       // 4
    virtual int CloseAllFiles() = 0;                                 // 5
    virtual int GetOpenFileCount() = 0;                              // 6
    virtual int OpenFileByFindData(const SPackFindData* data) = 0;   // 7
    virtual bool OpenFileStream(SPackStream* stream, const char* path, uint32_t access, uint32_t size) = 0;  // 8
    virtual int OpenFile(const char* path, uint32_t access, uint32_t size) = 0;                              // 9
    virtual int CreateWriteFile(const char* path, uint32_t size) = 0;                                        // 10
    virtual int DeleteFile(const char* name) = 0;                                                            // 11
    // A write file is stored at its close only when every write to it went
    // in: after a failed WriteFile (a full disk, a file-size limit, or a
    // null buffer, which a writer passes to give the file up) the close
    // returns 0 and the pack keeps what it held (the old file of a replace).
    virtual int CloseFile(int id) = 0;                                                         // 12
    virtual int ReadFile(int id, void* buffer, uint32_t count, uint32_t* read) = 0;            // 13
    virtual int WriteFile(int id, const void* buffer, uint32_t count, uint32_t* written) = 0;  // 14
    virtual const char* GetModuleFolder() = 0;                                                 // 15
    virtual const char* GetModuleName() = 0;                                                   // 16
    virtual uint64_t GetCurrentFolderPosition() = 0;                                           // 17
    virtual int SetCurrentFolderPosition(uint64_t position) = 0;                               // 18
    virtual int CreateDirectory(const char* name) = 0;                                         // 19
    virtual int RemoveDirectory(const char* name) = 0;                                         // 20
    virtual int SetRootDirectory() = 0;                                                        // 21
    virtual int SetCurrentDirectory(const char* path) = 0;                                     // 22
    virtual int GetCurrentDirectory(int size, char* buffer) = 0;                               // 23: -> length
    virtual void SetUserPath(const char* path) = 0;                                            // 24
    virtual void GetUserPath(char* buffer) = 0;                                                // 25: at most 260 bytes
    virtual SPackFind FindFirstFile(const char* pattern, SPackFindData* data) = 0;             // 26
    virtual int FindNextFile(SPackFind* find, SPackFindData* data) = 0;                        // 27
    virtual int FindClose(SPackFind* find) = 0;                                                // 28
    virtual int GetFileName(int id, char* buffer, int size) = 0;                               // 29
    virtual uint32_t GetFileSize(int id, uint32_t* high) = 0;                      // 30: high is not written
    virtual int GetFileTime(int id, FILETIME* creation, FILETIME* lastWrite) = 0;  // 31
    virtual int SetFileTime(int id, const FILETIME* creation, const FILETIME* lastWrite) = 0;  // 32
    virtual int SetFilePointer(int id, int distance, int method) = 0;  // 33: -> new position or -1
    virtual void* GetOwnerWindow() = 0;                                // 34
    virtual void SetOwnerWindow(void* window) = 0;                     // 35
    virtual void SetCallback(FileManagerCallback callback) = 0;        // 36
    virtual int ImportFolder(const char* diskParent, const char* packParent, const char* name,
                             bool overwrite) = 0;                                                                  // 37
    virtual int ImportFile(const char* diskFolder, const char* packFolder, const char* name, bool overwrite) = 0;  // 38
    virtual int ExportFolder(const char* packParent, const char* diskParent, const char* name,
                             bool overwrite) = 0;                                                                // 39
    virtual int ExportFile(const char* packFolder, const char* diskFolder, const char* name, int reserved) = 0;  // 40
    virtual int Access(const char* name, int mode) = 0;  // 41: 0 or -1
    virtual int BrowseDialog(SFileDialogParam* param);   // 42
    // 0 when the walk could not see the whole tree: a folder it could not
    // enter, a folder loop, or damage or a failed read met on the way.
    virtual int EnumerateAll(FileEnumCallback callback, const char* pattern, void* user);  // 43
    virtual int Refresh() = 0;                                                             // 44
    virtual int Reserved45(int) = 0;                                                       // 45
    virtual int GetVersion();                                                              // 46
    virtual int CheckVersion(int version);                                                 // 47
    virtual int Lock(int caseMode) = 0;                                                    // 48: 1 upper, 2 lower
    virtual int Unlock() = 0;                                                              // 49

    // BrowseDialog, EnumerateAll, GetVersion and CheckVersion have plain
    // bodies below, for file systems a host implements itself; the library's
    // objects have their own.  With no out-of-line virtual function the
    // interface needs no library code of its own to link.

protected:
    // Objects are destroyed only by VekDllReleaseObject.
    ~IFileManager() = default;
};

// Plain bodies of the shared operations (see above).
namespace fm_detail {
// False when a folder could not be entered (or lay deeper than 64 levels).
inline bool WalkFolder(IFileManager* fm, FileEnumCallback cb, const char* pattern, void* user, int depth)
{
    bool whole = true;
    SPackFindData data{};
    SPackFind find = fm->FindFirstFile("*.*", &data);
    while (find.bFound) {
        if (data.byType == PACK_OBJ_FOLDER && data.szName[0] != '.') {
            SPackFindData folder = data;
            if (cb != nullptr)
                cb(FMENUM_ENTER, &folder, user);
            if (depth < 64 && fm->SetCurrentDirectory(folder.szName)) {
                whole = WalkFolder(fm, cb, pattern, user, depth + 1) && whole;
                fm->SetCurrentDirectory("..");
            } else {
                whole = false;
            }
            if (cb != nullptr)
                cb(FMENUM_LEAVE, nullptr, user);
        }
        if (!fm->FindNextFile(&find, &data))
            break;
    }
    fm->FindClose(&find);
    if (pattern == nullptr || cb == nullptr)
        return whole;
    find = fm->FindFirstFile(pattern, &data);
    while (find.bFound) {
        if (data.byType != PACK_OBJ_FOLDER)
            cb(FMENUM_FILE, &data, user);
        if (!fm->FindNextFile(&find, &data))
            break;
    }
    fm->FindClose(&find);
    return whole;
}

}  // namespace fm_detail

inline int IFileManager::BrowseDialog(SFileDialogParam*) { return 0; }

inline int IFileManager::EnumerateAll(FileEnumCallback callback, const char* pattern, void* user)
{
    if (callback != nullptr)
        callback(FMENUM_BEGIN, nullptr, user);
    return fm_detail::WalkFolder(this, callback, pattern, user, 0) ? 1 : 0;
}

inline int IFileManager::GetVersion() { return FILE_MANAGER_VERSION; }

inline int IFileManager::CheckVersion(int version) { return version == FILE_MANAGER_VERSION ? 1 : 0; }

// The library's exports.
extern "C" {
using PfnVekDllCreateObject = int (*)(int type, IFileManager** out, int version);
using PfnVekDllReleaseObject = int (*)(IFileManager* object);
}

// ---------------------------------------------------------------------------
// Owner operations of SPackStream.

// Prepares a record before OpenFileStream: all zero, no file, empty buffer.
inline void PackStreamInit(SPackStream* s)
{
    std::memset(s, 0, sizeof(*s));
    s->nFileId = -1;
    s->pCur = s->buf + PACK_STREAM_BUFFER;
    s->pEnd = s->buf + PACK_STREAM_BUFFER;
}

// Reads up to count bytes into dest; returns the bytes taken.  Fewer than
// asked for means the end of the file (or a failed read).
inline uint32_t PackStreamRead(SPackStream* s, void* dest, uint32_t count)
{
    uint8_t* out = static_cast<uint8_t*>(dest);
    uint32_t got = 0;
    uint32_t have = static_cast<uint32_t>(s->pEnd - s->pCur);
    uint32_t take = have < count ? have : count;
    if (take > 0) {
        std::memcpy(out, s->pCur, take);
        s->pCur += take;
        got = take;
    }
    if (got == count || s->nFileId == -1 || s->pOwner == nullptr)
        return got;
    uint32_t missing = count - got;
    uint32_t direct = missing - missing % PACK_STREAM_BUFFER;
    if (direct > 0) {
        uint32_t n = 0;
        if (!s->pOwner->ReadFile(s->nFileId, out + got, direct, &n))
            n = 0;
        got += n;
        if (n != direct)
            return got;
        missing -= direct;
    }
    if (missing > 0) {
        uint32_t n = 0;
        if (!s->pOwner->ReadFile(s->nFileId, s->buf, PACK_STREAM_BUFFER, &n))
            n = 0;
        if (n > PACK_STREAM_BUFFER)
            n = 0;
        s->pCur = s->buf;
        s->pEnd = s->buf + n;
        take = n < missing ? n : missing;
        std::memcpy(out + got, s->pCur, take);
        s->pCur += take;
        got += take;
    }
    return got;
}

// Before a seek or a close: gives back the buffered bytes not yet taken
// (read mode) or writes out the bytes not yet written (write mode).
inline void PackStreamRealign(SPackStream* s)
{
    if (s->nFileId == -1 || s->pOwner == nullptr)
        return;
    if (!s->bWrite) {
        if (s->pCur != s->pEnd) {
            int back = static_cast<int>(s->pEnd - s->pCur);
            s->pOwner->SetFilePointer(s->nFileId, -back, FILE_CURRENT);
            s->pCur = s->pEnd;
        }
    } else if (s->pCur != s->buf) {
        uint32_t n = 0;
        s->pOwner->WriteFile(s->nFileId, s->buf, static_cast<uint32_t>(s->pCur - s->buf), &n);
        s->dwFlushed = n;
        s->pCur = s->buf;
    }
}

// Back to the start of the file; the buffer stays empty.  Returns
// SetFilePointer's result (0, or -1 when no file is open or the seek failed).
inline int PackStreamRewind(SPackStream* s)
{
    if (s->nFileId == -1 || s->pOwner == nullptr)
        return -1;
    PackStreamRealign(s);
    return s->pOwner->SetFilePointer(s->nFileId, 0, FILE_BEGIN);
}

// Writes up to count bytes through the buffer (write mode); returns the
// bytes taken.
inline uint32_t PackStreamWrite(SPackStream* s, const void* src, uint32_t count)
{
    if (s->nFileId == -1 || s->pOwner == nullptr || !s->bWrite)
        return 0;
    const uint8_t* in = static_cast<const uint8_t*>(src);
    uint32_t done = 0;
    while (done < count) {
        uint32_t room = static_cast<uint32_t>(s->buf + PACK_STREAM_BUFFER - s->pCur);
        uint32_t take = count - done < room ? count - done : room;
        std::memcpy(s->pCur, in + done, take);
        s->pCur += take;
        done += take;
        if (s->pCur == s->buf + PACK_STREAM_BUFFER)
            PackStreamRealign(s);
    }
    return done;
}

// Realigns, closes the file and forgets it.  Does nothing when no file is open.
inline void PackStreamClose(SPackStream* s)
{
    if (s->nFileId == -1 || s->pOwner == nullptr)
        return;
    PackStreamRealign(s);
    s->pOwner->CloseFile(s->nFileId);
    s->nFileId = -1;
}
