#pragma once
// Ordinary files below a root folder behind IFileManager, so that a host can
// read loose files in place of a pack.  The object keeps its own absolute
// current folder and resolves every name against it; it never changes the
// process's working directory.  The root is no sandbox: ".." and absolute
// names reach outside it, as any program's file calls would.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "packfile/impl/CFileManagerBase.h"
#include "packfile/impl/CPackIO.h"

struct SDiskOpenFile {
    std::unique_ptr<CPackIO> file;
    uint64_t n64Pos = 0;
    bool bWrite = false;
    std::string strPath;  // full host path
};

struct SDiskSearch;

class CDiskFileManager : public CFileManagerBase {
public:
    CDiskFileManager() = default;
    ~CDiskFileManager() override;

    int GetType() override { return FM_TYPE_DISK; }
    int Create(const char*, int) override { return 1; }
    int Open(const char*, int, int) override { return 1; }
    int Close() override { return 1; }
    bool IsOpen() override { return true; }
    int CloseAllFiles() override;
    int GetOpenFileCount() override { return static_cast<int>(m_mapOpenFile.size()); }
    int OpenFileByFindData(const SPackFindData*) override { return -1; }
    int OpenFile(const char* path, uint32_t access, uint32_t size) override;
    int CreateWriteFile(const char*, uint32_t) override { return 0; }
    int DeleteFile(const char*) override { return 0; }
    int CloseFile(int id) override;
    int ReadFile(int id, void* buffer, uint32_t count, uint32_t* read) override;
    int WriteFile(int id, const void* buffer, uint32_t count, uint32_t* written) override;
    uint64_t GetCurrentFolderPosition() override { return 0; }
    int SetCurrentFolderPosition(uint64_t) override { return 0; }
    int CreateDirectory(const char* name) override;
    int RemoveDirectory(const char* name) override;
    int SetRootDirectory() override;
    int SetCurrentDirectory(const char* path) override;
    int GetCurrentDirectory(int size, char* buffer) override;
    void SetUserPath(const char* path) override;
    void GetUserPath(char* buffer) override;
    SPackFind FindFirstFile(const char* pattern, SPackFindData* data) override;
    int FindNextFile(SPackFind* find, SPackFindData* data) override;
    int FindClose(SPackFind* find) override;
    int GetFileName(int id, char* buffer, int size) override;
    uint32_t GetFileSize(int id, uint32_t* high) override;
    int GetFileTime(int id, FILETIME* creation, FILETIME* lastWrite) override;
    int SetFileTime(int id, const FILETIME* creation, const FILETIME* lastWrite) override;
    int ImportFolder(const char*, const char*, const char*, bool) override { return 0; }
    int ImportFile(const char*, const char*, const char*, bool) override { return 0; }
    int ExportFolder(const char*, const char*, const char*, bool) override { return 0; }
    int ExportFile(const char*, const char*, const char*, int) override { return 0; }
    int Access(const char* name, int mode) override;
    int Refresh() override { return 0; }
    int Reserved45(int) override { return 0; }
    int Lock(int) override { return 0; }
    int Unlock() override { return 0; }

protected:
    void SaveFolder(std::string& text, uint64_t& position) override;
    void RestoreFolder(const std::string& text, uint64_t position) override;
    int EnterFound(const SPackFindData& folder) override;
    SSeekFile SeekFile(int id) override;

private:
    // A name of the host, in the game's form or the host's, against the
    // current folder.
    std::string Resolve(const char* name) const;
    bool FillFind(SPackFind* find, SPackFindData* data);

    std::string m_strRoot;     // absolute, ends in "/"
    std::string m_strCurrent;  // absolute, ends in "/"
    std::unordered_map<int, SDiskOpenFile> m_mapOpenFile;
    std::unordered_set<SDiskSearch*> m_Searches;
};
