/*
 * Keeps whole files as byte vectors keyed by pack path and serves them through ids. PutHostFile
 * fills the map from a host file. OpenFile hands out a new id whose state points at the map entry
 * and starts at position 0. ReadFile, SetFilePointer and GetFileSize act on that id until
 * CloseFile drops it. Since the state holds a pointer to the vector, a later Put on an open path
 * makes that id read the new bytes.
 */
#include "tools/lib/pack/CBytesFileManager.h"

#include <algorithm>
#include <cstring>
#include <fstream>

bool CBytesFileManager::PutHostFile(const std::string& path, const std::string& hostPath)
{
    std::ifstream in(hostPath, std::ios::binary);
    if (!in)
        return false;
    // Read by istream::read, which turns a failing read (a folder, a device
    // error) into the bad state instead of an exception.
    std::vector<uint8_t> bytes;
    char chunk[65536];
    // A short last chunk fails the stream but still sets gcount, so its tail is kept before the
    // break; e.g. 70,000 bytes give chunks of 65,536 and 4,464.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
        if (!in)
            break;
    }
    // End of file only sets eof and fail, so this rejects just a real read error.
    if (in.bad())
        return false;
    Put(path, std::move(bytes));
    return true;
}

int CBytesFileManager::OpenFile(const char* path, uint32_t access, uint32_t)
{
    // Only exactly GENERIC_READ opens a file; any other flag fails it. Ids start at 1 and are
    // never reused.
    if (path == nullptr || access != GENERIC_READ)
        return -1;
    auto it = m_files.find(path);
    if (it == m_files.end())
        return -1;
    int id = m_nNextId++;
    m_open[id] = OpenFileState{&it->second, 0};
    return id;
}

int CBytesFileManager::ReadFile(int id, void* buffer, uint32_t count, uint32_t* read)
{
    if (read != nullptr)
        *read = 0;
    auto it = m_open.find(id);
    if (it == m_open.end() || (count > 0 && buffer == nullptr))
        return 0;
    OpenFileState& f = it->second;
    long size = static_cast<long>(f.data->size());
    long want = f.pos >= size ? 0 : std::min<long>(static_cast<long>(count), size - f.pos);
    // A read across the limit is cut short, not failed. With a limit of 100, position 90, 50 asked
    // and 200 held, it gives 10 bytes and returns 1; from 100 on, it gives 0.
    if (m_nFailAfter >= 0 && f.pos + want > m_nFailAfter)
        want = f.pos >= m_nFailAfter ? 0 : m_nFailAfter - f.pos;
    if (want > 0)
        std::memcpy(buffer, f.data->data() + f.pos, static_cast<std::size_t>(want));
    f.pos += want;
    if (read != nullptr)
        *read = static_cast<uint32_t>(want);
    return 1;
}

int CBytesFileManager::GetCurrentDirectory(int size, char* buffer)
{
    if (size > 0 && buffer != nullptr)
        buffer[0] = 0;
    return 0;
}

SPackFind CBytesFileManager::FindFirstFile(const char*, SPackFindData*)
{
    SPackFind f;
    std::memset(&f, 0, sizeof f);
    return f;
}

uint32_t CBytesFileManager::GetFileSize(int id, uint32_t*)
{
    auto it = m_open.find(id);
    return it == m_open.end() ? 0xFFFFFFFFu : static_cast<uint32_t>(it->second.data->size());
}

int CBytesFileManager::SetFilePointer(int id, int distance, int method)
{
    auto it = m_open.find(id);
    if (it == m_open.end())
        return -1;
    OpenFileState& f = it->second;
    // Any method other than FILE_BEGIN or FILE_CURRENT counts from the end. A target past the end
    // is kept, and a read there gives 0 bytes.
    long base = method == FILE_BEGIN ? 0 : method == FILE_CURRENT ? f.pos : static_cast<long>(f.data->size());
    long to = base + distance;
    if (to < 0)
        return -1;
    f.pos = to;
    return static_cast<int>(to);
}
