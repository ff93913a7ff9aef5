/*
 * Puts a binary stdio file behind CAIWriter. It keeps the first errno seen by a failed write or
 * close, so Close can report a failure from an earlier Write and LastError names its cause.
 */
#include "ai/MirelAIScript/CAIFileWriter.h"

#include <cerrno>
#include <string>

#include "platform/host/HostPath.h"

CAIFileWriter::~CAIFileWriter() { Close(); }

bool CAIFileWriter::Open(const char* path)
{
    Close();
    if (path == nullptr || *path == '\0')
        return false;
    // The error is cleared only once the path is accepted, so a rejected empty path leaves the
    // earlier error readable.
    m_nError = 0;
    m_pFile = std::fopen(plat::HostPath::ToHost(path).c_str(), "wb");
    if (m_pFile == nullptr)
        m_nError = errno;
    return m_pFile != nullptr;
}

bool CAIFileWriter::Close()
{
    if (m_pFile == nullptr)
        return true;
    bool ok = std::fclose(m_pFile) == 0;
    if (!ok && m_nError == 0)
        m_nError = errno;
    m_pFile = nullptr;
    // A failed Write makes Close fail even when fclose succeeds: a short write followed by a clean
    // close still returns false.
    return ok && m_nError == 0;
}

bool CAIFileWriter::Write(const void* buffer, size_t count)
{
    if (m_pFile == nullptr)
        return false;
    if (count == 0)
        return true;
    if (std::fwrite(buffer, 1, count, m_pFile) == count)
        return true;
    if (m_nError == 0)
        m_nError = errno;
    return false;
}
