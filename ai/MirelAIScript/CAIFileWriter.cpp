#include "ai/MirelAIScript/CAIFileWriter.h"

#include <string>

#include "platform/HostPath.h"

CAIFileWriter::~CAIFileWriter() { Close(); }

bool CAIFileWriter::Open(const char* path)
{
    Close();
    if (path == nullptr || *path == '\0')
        return false;
    m_pFile = std::fopen(plat::HostPath::ToHost(path).c_str(), "wb");
    return m_pFile != nullptr;
}

bool CAIFileWriter::Close()
{
    if (m_pFile == nullptr)
        return true;
    bool ok = std::fclose(m_pFile) == 0;
    m_pFile = nullptr;
    return ok;
}

bool CAIFileWriter::Write(const void* buffer, size_t count)
{
    if (m_pFile == nullptr)
        return false;
    if (count == 0)
        return true;
    return std::fwrite(buffer, 1, count, m_pFile) == count;
}
