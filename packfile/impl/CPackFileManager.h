#pragma once
// A .pk2 pack archive behind IFileManager: a tree of folders and files in
// one file, read and written in place.  One class; its methods are defined
// in CPackFileManager.cpp (opening, checks) and one CPackFileManager*.cpp
// per concern, named with each group below.
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "packfile/impl/CFileManagerBase.h"
#include "packfile/impl/CPackIO.h"
#include "packfile/impl/PackFormat.h"

struct SPackOpenFile {
    int nId = -1;
    bool bWrite = false;
    uint64_t n64EntryPos = 0;
    uint64_t n64DataPos = 0;
    uint32_t nSize = 0;      // writing: the highest offset written so far
    uint64_t n64CurPos = 0;  // offset from the first data byte
    uint32_t nCapacity = 0;  // writing: bytes reserved, 0 = no limit; reading: the size
    std::string strPath;
    // Writing: the entry as it will be written at close (the pack holds no
    // entry for the new data before then), the folder it goes into, and the
    // file it replaces (whose entry the close switches over).
    SPackObj pending{};
    uint64_t n64Folder = 0;
    bool bReplace = false;
    uint64_t n64OldDataPos = 0;
    uint32_t nOldSize = 0;
    // Writing: a write failed (or the writer gave the file up); the close
    // then leaves the pack as it was.
    bool bFailed = false;
};

class CPackFileManager : public CFileManagerBase {
public:
    CPackFileManager() = default;
    ~CPackFileManager() override;

    int GetType() override { return FM_TYPE_PACK; }
    int Create(const char* path, int reserved) override;
    int Open(const char* path, int reserved, int mode) override;
    int Close() override;
    bool IsOpen() override { return m_File.IsOpen(); }
    int CloseAllFiles() override;
    int GetOpenFileCount() override { return static_cast<int>(m_mapOpenFile.size()); }
    int OpenFileByFindData(const SPackFindData* data) override;
    int OpenFile(const char* path, uint32_t access, uint32_t size) override;
    int CreateWriteFile(const char* path, uint32_t size) override;
    int DeleteFile(const char* name) override;
    int CloseFile(int id) override;
    int ReadFile(int id, void* buffer, uint32_t count, uint32_t* read) override;
    int WriteFile(int id, const void* buffer, uint32_t count, uint32_t* written) override;
    uint64_t GetCurrentFolderPosition() override { return m_n64CurFolder; }
    int SetCurrentFolderPosition(uint64_t position) override;
    int CreateDirectory(const char* name) override;
    int RemoveDirectory(const char* name) override;
    int SetRootDirectory() override;
    int SetCurrentDirectory(const char* path) override;
    int GetCurrentDirectory(int size, char* buffer) override;
    void SetUserPath(const char* path) override { m_strUserPath = path != nullptr ? path : ""; }
    void GetUserPath(char* buffer) override;
    SPackFind FindFirstFile(const char* pattern, SPackFindData* data) override;
    int FindNextFile(SPackFind* find, SPackFindData* data) override;
    int FindClose(SPackFind*) override { return 1; }
    int GetFileName(int id, char* buffer, int size) override;
    uint32_t GetFileSize(int id, uint32_t* high) override;
    int GetFileTime(int id, FILETIME* creation, FILETIME* lastWrite) override;
    int SetFileTime(int id, const FILETIME* creation, const FILETIME* lastWrite) override;
    int ImportFolder(const char* diskParent, const char* packParent, const char* name, bool overwrite) override;
    int ImportFile(const char* diskFolder, const char* packFolder, const char* name, bool overwrite) override;
    int ExportFolder(const char* packParent, const char* diskParent, const char* name, bool overwrite) override;
    int ExportFile(const char* packFolder, const char* diskFolder, const char* name, int reserved) override;
    int Access(const char* name, int mode) override;
    int Refresh() override;
    int Reserved45(int) override { return 0; }
    int Lock(int caseMode) override;
    int Unlock() override;
    // The walk of the tree, after the check of the whole pack's layout:
    // damage that no search shows (CollectRegions) fails the walk too.
    int EnumerateAll(FileEnumCallback callback, const char* pattern, void* user) override;

    void ReportWalkError(const std::string& text, const char* expr) override;
    bool CheckLayout() override;

protected:
    void SaveFolder(std::string& text, uint64_t& position) override;
    void RestoreFolder(const std::string& text, uint64_t position) override;
    int EnterFound(const SPackFindData& folder) override;
    SSeekFile SeekFile(int id) override;

private:
    friend struct SPackOpScope;
    struct SRegion {
        uint64_t start;
        uint64_t size;
        int kind;               // REGION_*
        std::size_t owner = 0;  // while CollectRegions checks them: who holds it, for its report
    };
    enum { REGION_HEADER, REGION_BLOCK, REGION_DATA, REGION_RESERVED };
    // Puts the current folder back when an operation that walks a path is
    // done.
    struct SFolderRestore {
        CPackFileManager* self;
        uint64_t folder;
        ~SFolderRestore() { self->m_n64CurFolder = folder; }
    };

    // Opening and checks (CPackFileManager.cpp).
    // Why the pack file did not open or could not be made (FMCB_REASON).
    void ReportOpenReason();
    std::string TakeWriteReason() override { return m_File.TakeWriteError(); }
    // Checks before a change; each reports its own refusal.
    bool CheckOpen();
    bool CheckChangeable(const char* readOnlyText);
    bool CheckWriteMode(const char* readOnlyText);
    // No write file open (one at a time) and the pack not found damaged:
    // an entry or a block may be added.
    bool CheckFreeToAdd();
    // No name of a path that a write is to make or go through is one that
    // the pack reads as a pattern ("*.spr", "Brask.*"): every later lookup
    // of other names would find it, and a lookup of it other entries.  ("*"
    // alone, or "a*b.spr", names only itself.)
    bool CheckNoPattern(std::string_view path);
    void MarkDamaged(const std::string& text, const char* expr);

    // Entries (CPackFileManagerEntries.cpp).
    bool ReadObj(uint64_t position, SPackObj& obj);
    // True when readers now see the new entry: it is written, or it was an
    // entry deleted whose type byte went but not all of its body (reported:
    // the entry is free).  False leaves the old entry, put back where the
    // write changed it (put back failing too marks the pack damaged).
    bool WriteObj(uint64_t position, const SPackObj& obj, bool keepNext = true);
    bool ReadBlock(uint64_t position, SPackObj (&objs)[PACK_BLOCK_ENTRIES]);
    bool WriteNewBlock(uint64_t position, const SPackObj* dot, const SPackObj* dotdot);
    // The blocks of a folder in chain order; the chain ends early, with one
    // report, at a link that is out of the file or loops.
    const std::vector<uint64_t>& Chain(uint64_t first);
    // A folder's first block: its entry 0 is a folder "." pointing to itself.
    bool IsFolderBlock(uint64_t position);
    bool ZeroEntry(uint64_t entryPos);

    // Lookups (CPackFileManagerIndex.cpp).
    // The first used entry of a folder matching a pattern (or of type file,
    // or of exactly that name).
    enum { FIND_ANY, FIND_FILE, FIND_EXACT, FIND_SAME };  // FIND_SAME: the name, ignoring case
    bool FindEntry(uint64_t folder, std::string_view pattern, uint64_t* entryPos, SPackObj* obj, int how = FIND_ANY);
    // The entry that a write of a name takes in a folder: the one a read of
    // the name finds, so that what is written reads back under its name, and
    // no other is replaced.  Refused (reported): a name that is a pattern,
    // and a name whose read finds an entry whose own name is a pattern
    // ("*.spr" for "Brask.spr"; a pack made before such names were refused).
    enum { WRITE_NEW, WRITE_FOUND, WRITE_REFUSED };
    int FindForWrite(uint64_t folder, std::string_view name, uint64_t* entryPos, SPackObj* obj);
    bool FindFolderEntryPointingTo(uint64_t folder, uint64_t target, SPackObj* obj);
    // A free entry of a folder, adding a block when every entry is used.
    bool FindFreeEntry(uint64_t folder, uint64_t* entryPos);
    bool FillFind(SPackFind* find, SPackFindData* data);

    // Space (CPackFileManagerSpace.cpp).
    // The used space, and the check of the whole pack's layout that every
    // change and every walk makes first (false: damaged, reported once).
    bool CollectRegions();
    uint64_t Allocate(uint64_t bytes);
    void AddRegion(uint64_t start, uint64_t size, int kind);
    void RemoveRegion(uint64_t start, int kind);
    void ForgetLayout();
    // Calls f(entryPos, obj, folder) for every entry below a folder that is
    // not free (of a known type or not), depth first; folder is the row of
    // its folder in *folders (the start is row 0), which the walk fills in
    // as it goes down.  Stops when f is false.
    struct SWalkFolder {
        std::size_t parent;  // row
        std::string name;
        uint64_t block;  // the folder's first block
    };
    template <class F>
    bool WalkTree(uint64_t folder, F&& f, std::vector<SWalkFolder>* folders = nullptr);
    // "Z:\", the names of the folders down to row id, each followed by "\",
    // and name.
    static std::string PathOf(const std::vector<SWalkFolder>& folders, std::size_t id, std::string_view name);
    bool SubtreeHasOpenFile(uint64_t folderBlock);
    // A write file whose entry will go into this folder or below it.
    bool PendingWriteBelow(uint64_t folderBlock);
    bool ClearTree(uint64_t folderBlock);

    // Folders (CPackFileManagerFolders.cpp).
    // Goes down a pack path from the current folder one part at a time:
    // "Z:" goes to the root, empty parts are skipped, enter(part) moves into
    // any other part; false at the first part enter refuses.
    template <class F>
    bool WalkPath(std::string_view path, F&& enter);
    // Enters the folders of a path from the current folder, each looked up
    // as a read finds it, or as a write takes it (FindForWrite); a part that
    // is not a folder restores the folder and reports, unless FindForWrite
    // refused it (reported, *refused set).
    bool EnterPath(std::string_view path, bool forWrite, bool* refused = nullptr);
    // Goes down the folder part of a write's path, each folder as a write
    // takes it (FindForWrite), making the missing ones (a file in the way is
    // deleted first).
    bool CreateFolderPath(std::string_view folderPart);
    // CreateDirectory; *made (when given): the new folder's first block.
    bool MakeFolder(const std::string& name, uint64_t* made);
    // A folder of the tree: the root, or a folder block whose parent (by its
    // "..") holds an entry pointing to it, and so on up to the root.
    bool IsLiveFolder(uint64_t block);
    // Folders from the root down to this one (root 0); MAX_WALK_DEPTH when
    // the chain of ".." entries does not reach the root.
    int FolderDepth(uint64_t folderBlock);
    std::string CurrentPath();

    // Reading (CPackFileManagerRead.cpp).
    // OpenFile; with trialOnly it makes every check of the open and then
    // stops with 0 (success) or -1, opening and writing nothing.
    int OpenFileAt(const char* path, uint32_t access, uint32_t size, bool trialOnly);
    int OpenRead(uint64_t entryPos, const SPackObj& obj, const std::string& path);
    int OpenLocked(const char* path, uint32_t access);

    // Writing (CPackFileManagerWrite.cpp).
    // A name a new file may take (not ".", "..", empty or too long), in a
    // pack whose space can be walked.
    bool CheckWriteName(std::string_view name);
    // Opens a new write file in the current folder; with `replaced`, the new
    // data takes that file's place only when the write file is closed.
    int OpenWrite(std::string_view name, uint32_t size, const std::string& path, const SPackObj* replaced,
                  uint64_t replacedPos);
    // An open id (read or write) refers to this entry.
    bool IsOpenEntry(uint64_t entryPos) const;
    // A write file whose content is not what its writer meant: its close
    // stores nothing.
    void GiveUpWrite(int id);
    // Deletes one entry (a folder with everything below it) unless it is "."
    // or "..", or an open file lies there or below.
    bool DeleteEntry(uint64_t entryPos, const SPackObj& obj, const std::string& name);

    // Import and export (CPackFileManagerImport.cpp, CPackFileManagerImportTree.cpp,
    // CPackFileManagerExport.cpp).
    // The pack name of an imported disk name; false, reported, when it has none.
    bool ImportName(const std::string& diskName, std::string* packName);
    // Copies one disk file (of diskFolder) into the current folder under
    // packName: a new entry, or in the place of *replaced (at replacedPos).
    bool CopyIn(const std::string& diskFolder, const std::string& diskPath, const std::string& packName, uint64_t size,
                const SPackObj* replaced, uint64_t replacedPos);
    // A folder import: the whole disk tree is looked at against the pack
    // first (names, two names that are one to the pack, a file where the
    // pack has a folder or the other way round), and nothing changes when
    // anything is refused; then it is copied in, and a copy that fails
    // part-way is taken back entry by entry (SImportJournal).
    struct SImportItem;
    struct SImportTarget;
    int ImportTree(const std::string& diskFolder, SImportTarget& target, bool overwrite);
    bool PlanTarget(const std::string& diskFolder, SImportTarget& target);
    bool PlanImport(const std::string& diskFolder, uint64_t block, int depth, std::size_t parent,
                    const std::string& packPath, std::vector<SImportItem>& items);
    bool ApplyImport(const SImportTarget& target, std::vector<SImportItem>& items);
    // What a folder import wrote over, to take it back: every entry of the
    // folders that were there before it began, as the pack held it (the
    // entries of folders it made go with them), and the data of the files
    // it replaced, which no new data may take until it is done.
    struct SImportJournal {
        struct SWrite {
            uint64_t position;
            SPackObj old;
            bool known;          // the old bytes were read
            std::string target;  // the pack path of what was being imported, for the report
        };
        std::vector<SWrite> writes;
        std::set<uint64_t> newBlocks;       // blocks of the folders the import made
        std::set<uint64_t> newFolders;      // their first blocks
        std::map<uint64_t, uint64_t> held;  // start -> size
        std::string target;
        bool undoing = false;
        bool InNewBlock(uint64_t position) const;
    };
    // Every entry written over back as it was; false, reported (the pack
    // may be damaged, the entries left new named), when some were not.
    bool UndoImport(SImportJournal& journal);
    SImportJournal* m_pImport = nullptr;
    bool CheckExportName(const std::string& name);
    bool ExportOpened(int id, const std::string& diskFolder, const std::string& name);
    // A disk folder to copy into: made, or (with overwrite) one that exists.
    bool MakeExportFolder(const std::string& diskFolder, bool overwrite);
    // Every entry of the current folder, in search order.
    std::vector<SPackFindData> EntriesHere();

    CPackIO m_File;
    bool m_bWriteMode = false;
    bool m_bWriteFileOpen = false;
    bool m_bLocked = false;
    bool m_bDamaged = false;
    SPackHeader m_Header{};
    std::unordered_map<int, SPackOpenFile> m_mapOpenFile;
    std::unordered_map<std::string, uint64_t> m_mapLockIndex;
    uint64_t m_n64CurFolder = PACK_ROOT;
    // Imports and exports copy through one buffer, made at first use.
    static constexpr std::size_t COPY_BUFFER_BYTES = 1u << 20;
    std::vector<uint8_t>& CopyBuffer();
    std::vector<uint8_t> m_CopyBuffer;
    std::string m_strUserPath;

    // Directory blocks as read, kept up to date by every entry write: folder
    // walks and lookups then read no file.  Bounded; emptied when full
    // (CPackFileManagerEntries.cpp).
    using SBlockEntries = std::array<SPackObj, PACK_BLOCK_ENTRIES>;
    // An entry as the pack holds it, byte for byte (CachedBytes), or with
    // its name ended as every reader takes it (CachedObj).
    bool CachedBytes(uint64_t position, SPackObj& obj) const;
    bool CachedObj(uint64_t position, SPackObj& obj) const;
    void CacheObj(uint64_t position, const SPackObj& obj);
    void CacheBlock(uint64_t position, const SPackObj* objs);
    void UncacheRange(uint64_t position, uint64_t size);
    std::map<uint64_t, SBlockEntries> m_mapBlocks;

    // Per folder: its used entries by chain order (block of the chain x 20
    // + entry), and the entries by the key of their name's parts, so that
    // looking a plain name up is one hash lookup.  Every entry write keeps
    // the index of its folder up to date (CPackFileManagerIndex.cpp).
    struct SIndexed {
        uint64_t position;
        SPackObj obj;
    };
    struct SFolderIndex {
        std::map<uint32_t, SIndexed> entries;
        std::unordered_map<std::string, std::vector<uint32_t>> byKey;  // ascending
        std::set<uint32_t> wild;                                       // names whose base or extension is "*"
        std::set<uint32_t> free;                                       // unused entries of the chain
    };
    struct SBlockOwner {
        uint64_t folder;
        uint32_t chainIndex;
    };
    const SFolderIndex& Index(uint64_t folder);
    void IndexAdd(SFolderIndex& index, uint32_t ordinal, uint64_t position, const SPackObj& obj);
    void IndexRemove(SFolderIndex& index, uint32_t ordinal);
    // An entry of a folder block was written: its folder's index follows.
    void IndexEntryWritten(uint64_t position, const SPackObj& obj);
    void ForgetIndex()
    {
        m_mapFolderIndex.clear();
        m_mapBlockOwner.clear();
    }
    std::unordered_map<uint64_t, SFolderIndex> m_mapFolderIndex;
    // The folder and place in its chain of every block of an indexed folder.
    std::map<uint64_t, SBlockOwner> m_mapBlockOwner;
    std::string m_strKey;  // lookup scratch
    static constexpr std::size_t MAX_INDEXED_FOLDERS = 4096;
    static constexpr std::size_t MAX_CACHED_BLOCKS = 8192;

    // Layout caches: valid while this object is the only writer of its pack.
    std::unordered_map<uint64_t, std::vector<uint64_t>> m_mapChains;
    std::vector<SRegion> m_Regions;
    bool m_bRegionsValid = false;
    // The leading regions with no gap between them, and where they end:
    // first-fit placement starts looking behind them.
    std::size_t m_nDenseRegions = 0;
    uint64_t m_n64DenseEnd = 0;

    // One report of a short entry read per operation.
    int m_nOpDepth = 0;
    bool m_bEntryReadReported = false;
};
