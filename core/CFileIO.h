#pragma once
// A small file wrapper with integer handles (-1 on failure).  Part of the
// program's core library; the game itself reads through the pack library.
#include <cstdint>
#include <cstdio>

class CFileIO {
public:
    CFileIO() = default;
    virtual ~CFileIO();

    // Mode 0 opens for reading and returns a handle or -1; modes 1 and 2 are
    // not supported and return 0; any other mode is returned as it is.
    int Open(const char* path, int mode, int unused);
    int Close(int handle);
    int Read(int handle, void* buffer, int bytes);
    int Write(int handle, const void* buffer, int bytes);
    long Seek(int handle, long offset, int origin);
    long Tell(int handle);
    long GetSize(int handle);
    int Flush(int, int) { return 0; }

private:
    static constexpr int kMaxFiles = 16;
    std::FILE* Get(int handle) const;
    std::FILE* m_files[kMaxFiles] = {};
};

extern CFileIO g_FileIO;
