#pragma once
// A read-only IFileManager over files held in memory, for the sprite and map
// tools, tests, fuzz targets and benchmarks.  Only opening, reading,
// seeking, sizing and closing work; everything else fails.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "packfile/CNullFileManager.h"

class CBytesFileManager final : public CNullFileManager {
public:
    CBytesFileManager() = default;
    ~CBytesFileManager() = default;
    CBytesFileManager(const CBytesFileManager&) = delete;
    CBytesFileManager& operator=(const CBytesFileManager&) = delete;

    void Put(const std::string& path, std::vector<uint8_t> bytes) { m_files[path] = std::move(bytes); }
    // Every file held, by path.
    const std::map<std::string, std::vector<uint8_t>>& Files() const { return m_files; }
    // Reads a host file into the given pack path; false when it cannot be read.
    bool PutHostFile(const std::string& path, const std::string& hostPath);
    // Reads of a file succeed only up to this many bytes of it (-1: always).
    void FailReadsAfter(long bytes) { m_nFailAfter = bytes; }

    int Open(const char*, int, int) override { return 1; }
    int Close() override { return CloseAllFiles(); }
    bool IsOpen() override { return true; }
    int CloseAllFiles() override
    {
        m_open.clear();
        return 1;
    }
    int GetOpenFileCount() override { return static_cast<int>(m_open.size()); }
    bool OpenFileStream(SPackStream*, const char*, uint32_t, uint32_t) override { return false; }
    int OpenFile(const char* path, uint32_t access, uint32_t size) override;
    int CloseFile(int id) override { return m_open.erase(id) != 0 ? 1 : 0; }
    int ReadFile(int id, void* buffer, uint32_t count, uint32_t* read) override;
    int SetRootDirectory() override { return 1; }
    int GetCurrentDirectory(int size, char* buffer) override;
    void GetUserPath(char* buffer) override
    {
        if (buffer != nullptr)
            buffer[0] = 0;
    }
    SPackFind FindFirstFile(const char*, SPackFindData*) override;
    int FindClose(SPackFind*) override { return 1; }
    int GetFileName(int, char* buffer, int size) override { return GetCurrentDirectory(size, buffer); }
    uint32_t GetFileSize(int id, uint32_t*) override;
    int SetFilePointer(int id, int distance, int method) override;
    int Access(const char* name, int) override { return name != nullptr && m_files.count(name) ? 0 : -1; }
    int Refresh() override { return 1; }
    int Lock(int) override { return 1; }
    int Unlock() override { return 1; }

private:
    struct OpenFileState {
        const std::vector<uint8_t>* data;
        long pos;
    };
    std::map<std::string, std::vector<uint8_t>> m_files;
    std::map<int, OpenFileState> m_open;
    int m_nNextId = 1;
    long m_nFailAfter = -1;
};
