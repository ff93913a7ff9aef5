/*
 * Every override ignores the path, id and mode arguments and answers at once. Operations that hand
 * back a file id, plus SetFilePointer and Access, fail with -1; the count and status operations
 * fail with 0 or false. Several overrides also clear an output buffer or count they are given, so
 * a caller that reads it after the failure finds an empty string, zero bytes or id -1. The
 * constexpr constructor lets the shared instance be built at compile time.
 */
#pragma once
// A file manager on which every operation fails (-1, 0 or false), as a pack
// that did not open answers.  The game falls back to it when the pack
// library cannot be loaded, and small file managers for tools and tests
// derive from it and override only what they serve.
#include "packfile/IFileManager.h"

class CNullFileManager : public IFileManager {
public:
    constexpr CNullFileManager() = default;
    // The one shared object the game falls back to; never released.
    static IFileManager* Instance();

    int GetType() override { return 0; }
    int Create(const char*, int) override { return 0; }
    int Open(const char*, int, int) override { return 0; }
    int Close() override { return 0; }
    bool IsOpen() override { return false; }
    int CloseAllFiles() override { return 0; }
    int GetOpenFileCount() override { return 0; }
    int OpenFileByFindData(const SPackFindData*) override { return -1; }
    // The stream's id gets the same -1 that OpenFile returns on failure.
    bool OpenFileStream(SPackStream* stream, const char*, uint32_t, uint32_t) override
    {
        if (stream != nullptr)
            stream->nFileId = -1;
        return false;
    }
    int OpenFile(const char*, uint32_t, uint32_t) override { return -1; }
    int CreateWriteFile(const char*, uint32_t) override { return -1; }
    int DeleteFile(const char*) override { return 0; }
    int CloseFile(int) override { return 0; }
    // A read loop that stops on a zero count ends after its first call.
    int ReadFile(int, void*, uint32_t, uint32_t* read) override
    {
        if (read != nullptr)
            *read = 0;
        return 0;
    }
    int WriteFile(int, const void*, uint32_t, uint32_t* written) override
    {
        if (written != nullptr)
            *written = 0;
        return 0;
    }
    const char* GetModuleFolder() override { return ""; }
    const char* GetModuleName() override { return ""; }
    uint64_t GetCurrentFolderPosition() override { return 0; }
    // Failing with 0 makes CPassedOverFolders::Find skip every row on this object.
    int SetCurrentFolderPosition(uint64_t) override { return 0; }
    int CreateDirectory(const char*) override { return 0; }
    int RemoveDirectory(const char*) override { return 0; }
    int SetRootDirectory() override { return 0; }
    int SetCurrentDirectory(const char*) override { return 0; }
    // The terminator is written only when size leaves room for it; a zero or negative size leaves
    // the buffer untouched.
    int GetCurrentDirectory(int size, char* buffer) override
    {
        if (buffer != nullptr && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    void SetUserPath(const char*) override {}
    // No size is passed, so only the first byte is written, making the buffer an empty string.
    void GetUserPath(char* buffer) override
    {
        if (buffer != nullptr)
            buffer[0] = '\0';
    }
    // The find-data argument is left exactly as the caller set it.
    SPackFind FindFirstFile(const char*, SPackFindData*) override { return SPackFind{}; }
    int FindNextFile(SPackFind*, SPackFindData*) override { return 0; }
    int FindClose(SPackFind*) override { return 0; }
    int GetFileName(int, char* buffer, int size) override
    {
        if (buffer != nullptr && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    uint32_t GetFileSize(int, uint32_t*) override { return 0; }
    int GetFileTime(int, FILETIME*, FILETIME*) override { return 0; }
    int SetFileTime(int, const FILETIME*, const FILETIME*) override { return 0; }
    int SetFilePointer(int, int, int) override { return -1; }
    void* GetOwnerWindow() override { return nullptr; }
    void SetOwnerWindow(void*) override {}
    void SetCallback(FileManagerCallback) override {}
    int ImportFolder(const char*, const char*, const char*, bool) override { return 0; }
    int ImportFile(const char*, const char*, const char*, bool) override { return 0; }
    int ExportFolder(const char*, const char*, const char*, bool) override { return 0; }
    int ExportFile(const char*, const char*, const char*, int) override { return 0; }
    int Access(const char*, int) override { return -1; }
    int BrowseDialog(SFileDialogParam*) override { return 0; }
    // Unlike the base EnumerateAll, which walks and returns 1, this makes no callback at all, not
    // even FMENUM_BEGIN. A CPassedOverFolders fed from it therefore stays empty, and its Find
    // returns nothing.
    int EnumerateAll(FileEnumCallback, const char*, void*) override { return 0; }
    int Refresh() override { return 0; }
    int Reserved45(int) override { return 0; }
    int GetVersion() override { return 0; }
    // GetVersion and CheckVersion answer 0, where the base returns FILE_MANAGER_VERSION and
    // accepts that value.
    int CheckVersion(int) override { return 0; }
    int Lock(int) override { return 0; }
    int Unlock() override { return 0; }
};
