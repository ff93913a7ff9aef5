#pragma once
// What both file-system objects share: the callback and owner window of
// their reports, the host program's folder and name, the caption of
// invalid-id reports, file-id allocation, the lookup of an open id and the
// seek of an open file.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "packfile/IFileManager.h"
#include "packfile/impl/ReportNames.h"

class CFileManagerBase : public IFileManager {
public:
    CFileManagerBase();
    // Destroyed by VekDllReleaseObject only; this is the slot after the 50
    // operations.
    virtual ~CFileManagerBase() = default;

    const char* GetModuleFolder() override { return m_strModuleFolder.c_str(); }
    const char* GetModuleName() override { return m_strModuleName.c_str(); }
    void* GetOwnerWindow() override { return m_hOwnerWnd; }
    void SetOwnerWindow(void* window) override { m_hOwnerWnd = window; }
    void SetCallback(FileManagerCallback callback) override { m_pfnCallback = callback; }
    bool OpenFileStream(SPackStream* stream, const char* path, uint32_t access, uint32_t size) override;
    int BrowseDialog(SFileDialogParam* param) override;
    int EnumerateAll(FileEnumCallback callback, const char* pattern, void* user) override
    {
        return WalkAll(callback, pattern, user);
    }
    int CheckVersion(int version) override;
    // The new offset from the file's start (FILE_BEGIN), its current
    // position or its end, within what the implementation allows (SeekFile);
    // -1 when refused, the position unchanged.
    int SetFilePointer(int id, int distance, int method) final;

    // The walk behind EnumerateAll (shared by both implementations): any
    // depth, with an explicit stack; 0 when it could not see the whole tree.
    int WalkAll(FileEnumCallback callback, const char* pattern, void* user);
    // A damaged structure met by a walk (pack only).
    virtual void ReportWalkError(const std::string& text, const char* expr);
    // The check of the whole layout that a pack's walks and changes make
    // first: false, with the damage reported once, when it fails.
    virtual bool CheckLayout() { return true; }

    // Folder levels below the root that this library makes (walks go to any
    // depth a pack holds; older readers walk packs recursively).
    static constexpr int MAX_WALK_DEPTH = 256;

    // A refused operation or bad argument: callback, then (unless it answers
    // nonzero) a box.
    void ReportUsage(const std::string& text, const char* caption = "");
    // The same, captioned with a name (a path that failed to open).
    void ReportUsage(const std::string& text, const SShownName& caption) { ReportUsage(text, caption.text.c_str()); }

protected:
    // Where the walk stands, and going back there; entering a found folder:
    // ENTERED, SKIPPED (a folder not walked on purpose, such as a link on
    // disk) or FAILED (reported by the implementation).
    enum { ENTER_FAILED = -1, ENTER_SKIPPED = 0, ENTERED = 1 };
    virtual void SaveFolder(std::string& text, uint64_t& position) = 0;
    virtual void RestoreFolder(const std::string& text, uint64_t position) = 0;
    virtual int EnterFound(const SPackFindData& folder) = 0;

    // A failed read or write of the file itself; expr is the failed condition
    // and the box's caption.  The system's reason for a write that fell
    // short (TakeWriteReason) goes first, as FMCB_REASON.
    void ReportError(const std::string& text, const char* expr);
    virtual std::string TakeWriteReason() { return {}; }
    // The system's reason for the report that comes next (FMCB_REASON):
    // callback only.
    void ReportReason(const std::string& text, bool busy);
    // FMCB_ERROR reports so far: a walk that saw one did not see everything.
    unsigned ErrorReports() const { return m_nErrorReports; }
    // Import and export progress: callback only, never a box.
    void ReportProgress(int kind, const char* text);
    void ReportPermille(int permille);
    void ReportInvalidId();
    // The caption of later invalid-id reports.
    void RememberFailedPath(const SShownName& path) { m_strLastFailedPath = path.text; }

    // The next free id after the last one, 1..0x7FFFFFFE; -1 when none.
    template <class Map>
    int AllocFileId(const Map& open)
    {
        if (open.size() >= 0x7FFFFFFEu)
            return -1;
        int id = m_nLastFileId;
        do {
            id = id >= 0x7FFFFFFE ? 1 : id + 1;
        } while (open.count(id) != 0);
        m_nLastFileId = id;
        return id;
    }

    // The record of an open id in either implementation's table; an id that
    // is not open gets its report (notOpenText, or the invalid-id report)
    // and null.
    template <class Map>
    typename Map::mapped_type* FindOpenFile(Map& open, int id, const char* notOpenText = nullptr)
    {
        auto it = open.find(id);
        if (it != open.end())
            return &it->second;
        if (notOpenText != nullptr)
            ReportUsage(notOpenText);
        else
            ReportInvalidId();
        return nullptr;
    }

    // What a seek moves and how far it may go.  A pack file's position stays
    // within the file, and a refused seek says why; a disk file's may go past
    // its end, as the system's seek does, up to the last position that a
    // 32-bit answer can give (0xFFFFFFFF is the failure value), and a refused
    // seek is silent.
    struct SSeekFile {
        uint64_t* position = nullptr;  // null: the id is not open (reported)
        uint64_t end = 0;
        bool pastEnd = false;
        bool quiet = false;
    };
    virtual SSeekFile SeekFile(int id) = 0;

    // GetFileName over either implementation's table of open files (entries
    // with a strPath): the path when it fits the buffer, else 0.
    template <class Map>
    int CopyOpenFileName(Map& open, int id, char* buffer, int size)
    {
        const auto* rec = FindOpenFile(open, id);
        if (rec == nullptr)
            return 0;
        const std::string& p = rec->strPath;
        if (buffer == nullptr || size <= 0 || p.size() >= static_cast<std::size_t>(size))
            return 0;
        p.copy(buffer, p.size());
        buffer[p.size()] = '\0';
        return 1;
    }

    FileManagerCallback m_pfnCallback = nullptr;
    void* m_hOwnerWnd = nullptr;
    int m_nLastFileId = 0;
    // While set, usage reports are silent (the trial opens of Access).
    bool m_bQuietUsage = false;

private:
    // The files of the current folder that match the pattern.
    void WalkFiles(FileEnumCallback callback, const char* pattern, void* user);
    // The sub-folders of the current folder, in entry order.
    std::vector<SPackFindData> SubFolders();
    void Show(const std::string& text, const char* caption);

    unsigned m_nErrorReports = 0;

    std::string m_strModuleFolder;
    std::string m_strModuleName;
    std::string m_strLastFailedPath;
};
