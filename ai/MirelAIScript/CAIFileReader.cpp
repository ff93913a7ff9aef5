/*
 * Puts a binary stdio file behind the CAIReader interface. The game path is converted to a host
 * path first, and Open closes any earlier file, so one reader can be reused.
 */
#include "ai/MirelAIScript/CAIFileReader.h"

#include <string>

#include "platform/host/HostPath.h"

CAIFileReader::~CAIFileReader() { Close(); }

bool CAIFileReader::Open(const char* path)
{
    Close();
    if (path == nullptr || *path == '\0')
        return false;
    m_pFile = std::fopen(plat::HostPath::ToHost(path).c_str(), "rb");
    return m_pFile != nullptr;
}

void CAIFileReader::Close()
{
    if (m_pFile != nullptr) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
}

bool CAIFileReader::Read(void* buffer, size_t count)
{
    if (m_pFile == nullptr)
        return false;
    if (count == 0)
        return true;
    // A short read fails the whole request, whether it comes from end of file or an error; the
    // bytes already copied stay in buffer.
    return std::fread(buffer, 1, count, m_pFile) == count;
}
