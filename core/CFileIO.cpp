/*
 * Maps handles 1 to 16 onto a fixed table of stdio streams, opened read-only in binary mode at the
 * host form of the path. Close, Read, Write, Seek and GetSize find their stream through Get, so a
 * closed or out-of-range handle yields -1.
 */
#include "core/CFileIO.h"

#include <string>

#include "platform/host/HostPath.h"

CFileIO g_FileIO;

CFileIO::~CFileIO()
{
    // Streams still open are closed when the global object is torn down.
    for (std::FILE*& f : m_files)
        if (f != nullptr) {
            std::fclose(f);
            f = nullptr;
        }
}

std::FILE* CFileIO::Get(int handle) const { return handle >= 1 && handle <= kMaxFiles ? m_files[handle - 1] : nullptr; }

int CFileIO::Open(const char* path, int mode, int)
{
    if (mode < 0 || mode > 2)
        return mode;
    if (mode != 0)
        return 0;
    if (path == nullptr)
        return -1;
    // The first free slot is taken; with all 16 in use the call returns -1.
    for (int i = 0; i < kMaxFiles; ++i) {
        if (m_files[i] != nullptr)
            continue;
        m_files[i] = std::fopen(plat::HostPath::ToHost(path).c_str(), "rb");
        // A failed fopen leaves the slot null and free.
        return m_files[i] != nullptr ? i + 1 : -1;
    }
    return -1;
}

int CFileIO::Close(int handle)
{
    std::FILE* f = Get(handle);
    if (f == nullptr)
        return -1;
    std::fclose(f);
    m_files[handle - 1] = nullptr;
    return 0;
}

int CFileIO::Read(int handle, void* buffer, int bytes)
{
    std::FILE* f = Get(handle);
    if (f == nullptr || buffer == nullptr || bytes < 0)
        return -1;
    return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(bytes), f));
}

int CFileIO::Write(int handle, const void* buffer, int bytes)
{
    std::FILE* f = Get(handle);
    if (f == nullptr || buffer == nullptr || bytes < 0)
        return -1;
    return static_cast<int>(std::fwrite(buffer, 1, static_cast<size_t>(bytes), f));
}

long CFileIO::Seek(int handle, long offset, int origin)
{
    std::FILE* f = Get(handle);
    if (f == nullptr || std::fseek(f, offset, origin) != 0)
        return -1;
    return std::ftell(f);
}

long CFileIO::Tell(int handle) { return Seek(handle, 0, SEEK_CUR); }

long CFileIO::GetSize(int handle)
{
    std::FILE* f = Get(handle);
    if (f == nullptr || std::fseek(f, 0, SEEK_END) != 0)
        return -1;
    long size = std::ftell(f);
    // The position is left at the start of the file, whatever it was before.
    std::fseek(f, 0, SEEK_SET);
    return size;
}
