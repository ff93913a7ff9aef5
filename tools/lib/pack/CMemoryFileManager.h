/*
 * Keeps a map from names to either shared in-memory text or a host path, and a map of open handles
 * whose ids count up from 1. OpenFile turns an entry into a handle: it shares the text, or it
 * opens the host file and measures it. ReadFile, SetFilePointer and GetFileSize then use the
 * handle's own position and size. Host handles own a FILE that CloseFile, CloseAllFiles and the
 * destructor close. Replacing an entry leaves open handles on the old text, since each holds its
 * own shared pointer.
 */
#pragma once
// A small IFileManager for tools, tests, fuzz targets and benchmarks: files
// held in memory or host files, opened by name for reading.  Everything a
// reader of music files does not need fails.
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "packfile/CNullFileManager.h"

class CMemoryFileManager final : public CNullFileManager {
public:
    CMemoryFileManager() = default;
    // Closes the FILE of every host handle still open.
    ~CMemoryFileManager() { CloseAllFiles(); }
    CMemoryFileManager(const CMemoryFileManager&) = delete;
    CMemoryFileManager& operator=(const CMemoryFileManager&) = delete;

    void AddFile(const std::string& name, std::string bytes) { AddData(name, std::move(bytes)); }
    void AddData(const std::string& name, std::string bytes)
    {
        m_files[name] = Entry{std::make_shared<std::string>(std::move(bytes)), {}};
    }
    // The host file is not touched here; a path that cannot be opened shows only as -1 from
    // OpenFile.
    void AddHostFile(const std::string& name, const std::string& hostPath) { m_files[name] = Entry{nullptr, hostPath}; }
    // Counters that let tests see how the reader used the file.
    long ReadCalls() const { return m_nReadCalls; }
    long BytesRead() const { return m_nBytesRead; }
    long SeekCalls() const { return m_nSeekCalls; }
    // Makes every later read fail after this many bytes of the file (-1: never).
    void FailReadsAfter(long bytes) { m_nFailAfter = bytes; }

    int Open(const char*, int, int) override { return 1; }
    int Close() override { return CloseAllFiles(); }
    bool IsOpen() override { return true; }
    int CloseAllFiles() override
    {
        for (auto& [id, f] : m_open)
            if (f.host != nullptr)
                std::fclose(f.host);
        m_open.clear();
        return 1;
    }
    int GetOpenFileCount() override { return static_cast<int>(m_open.size()); }
    bool OpenFileStream(SPackStream* s, const char* path, uint32_t access, uint32_t size) override
    {
        s->pOwner = this;
        s->bOpen = 1;
        s->bWrite = (access & GENERIC_WRITE) != 0;
        s->nFileId = OpenFile(path, access, size);
        // A read stream starts with pCur at pEnd, holding no buffered bytes; a write stream starts
        // at the front of the buffer.
        s->pCur = s->bWrite ? s->buf : s->buf + PACK_STREAM_BUFFER;
        s->pEnd = s->buf + PACK_STREAM_BUFFER;
        return s->nFileId != -1;
    }
    int OpenFile(const char* path, uint32_t access, uint32_t) override
    {
        // Only the write bit is checked; other access bits are ignored.
        if (path == nullptr || (access & GENERIC_WRITE) != 0)
            return -1;
        auto it = m_files.find(path);
        if (it == m_files.end())
            return -1;
        Handle h;
        if (it->second.data) {
            h.data = it->second.data;
        } else {
            h.host = std::fopen(it->second.host.c_str(), "rb");
            if (h.host == nullptr)
                return -1;
            // The size is taken once, at open, by seeking to the end and back.
            std::fseek(h.host, 0, SEEK_END);
            h.size = std::ftell(h.host);
            std::fseek(h.host, 0, SEEK_SET);
        }
        if (h.data)
            h.size = static_cast<long>(h.data->size());
        int id = m_nNextId++;
        m_open[id] = h;
        return id;
    }
    int CloseFile(int id) override
    {
        auto it = m_open.find(id);
        if (it == m_open.end())
            return 0;
        if (it->second.host != nullptr)
            std::fclose(it->second.host);
        m_open.erase(it);
        return 1;
    }
    int ReadFile(int id, void* buffer, uint32_t count, uint32_t* read) override
    {
        // Counted before any check, so calls with an unknown id count too.
        ++m_nReadCalls;
        if (read != nullptr)
            *read = 0;
        auto it = m_open.find(id);
        if (it == m_open.end())
            return 0;
        Handle& h = it->second;
        long want = static_cast<long>(count);
        if (h.pos >= h.size)
            want = 0;
        else if (want > h.size - h.pos)
            want = h.size - h.pos;
        // Unlike the clipping to the file's end above, a read that crosses the limit fails whole:
        // position and *read stay unchanged. With a limit of 100 at position 90, asking 10
        // succeeds and asking 50 fails.
        if (m_nFailAfter >= 0 && h.pos + want > m_nFailAfter)
            return 0;
        size_t got = 0;
        if (want > 0) {
            if (h.data) {
                std::memcpy(buffer, h.data->data() + h.pos, static_cast<size_t>(want));
                got = static_cast<size_t>(want);
            } else {
                // SetFilePointer moves only h.pos, so each host read first puts the FILE back at
                // that position.
                std::fseek(h.host, h.pos, SEEK_SET);
                got = std::fread(buffer, 1, static_cast<size_t>(want), h.host);
            }
        }
        // The position grows by the bytes really got, so a short fread leaves it where the data
        // ended.
        h.pos += static_cast<long>(got);
        m_nBytesRead += static_cast<long>(got);
        if (read != nullptr)
            *read = static_cast<uint32_t>(got);
        return 1;
    }
    int SetRootDirectory() override { return 1; }
    int GetCurrentDirectory(int size, char* buffer) override
    {
        if (size > 0 && buffer != nullptr)
            buffer[0] = 0;
        return 0;
    }
    void GetUserPath(char* buffer) override
    {
        if (buffer != nullptr)
            buffer[0] = 0;
    }
    SPackFind FindFirstFile(const char*, SPackFindData*) override
    {
        SPackFind f;
        std::memset(&f, 0, sizeof f);
        return f;
    }
    int FindClose(SPackFind*) override { return 1; }
    int GetFileName(int, char* buffer, int size) override
    {
        if (size > 0 && buffer != nullptr)
            buffer[0] = 0;
        return 0;
    }
    uint32_t GetFileSize(int id, uint32_t*) override
    {
        auto it = m_open.find(id);
        // The size measured at open, not the host file's present size.
        return it == m_open.end() ? 0xFFFFFFFFu : static_cast<uint32_t>(it->second.size);
    }
    int SetFilePointer(int id, int distance, int method) override
    {
        ++m_nSeekCalls;
        auto it = m_open.find(id);
        if (it == m_open.end())
            return -1;
        Handle& h = it->second;
        // Any other method counts from the end. A target past the end is allowed, and reads there
        // give 0 bytes.
        long base = method == FILE_BEGIN ? 0 : method == FILE_CURRENT ? h.pos : h.size;
        long to = base + distance;
        if (to < 0)
            return -1;
        h.pos = to;
        return static_cast<int>(to);
    }
    // Checks only that the name was added; a host entry counts even when its file is missing.
    int Access(const char* name, int) override { return name != nullptr && m_files.count(name) ? 0 : -1; }
    int Refresh() override { return 1; }
    int GetVersion() override { return FILE_MANAGER_VERSION; }
    int CheckVersion(int version) override { return version == FILE_MANAGER_VERSION; }
    int Lock(int) override { return 1; }
    int Unlock() override { return 1; }

private:
    // data is set for in-memory entries and host is used only when it is null; OpenFile tests data
    // first.
    struct Entry {
        std::shared_ptr<std::string> data;
        std::string host;
    };
    // host stays null for in-memory handles, which is how the close paths tell the two apart.
    struct Handle {
        std::shared_ptr<std::string> data;
        std::FILE* host = nullptr;
        long size = 0;
        long pos = 0;
    };
    std::map<std::string, Entry> m_files;
    std::map<int, Handle> m_open;
    int m_nNextId = 1;
    // The counters start at 0 and are never reset.
    long m_nReadCalls = 0;
    long m_nBytesRead = 0;
    long m_nSeekCalls = 0;
    long m_nFailAfter = -1;
};
