#include "packfile/impl/CPackIO.h"

#include <limits>

namespace {
constexpr std::size_t STREAM_BUFFER = 64 * 1024;
}

bool CPackIO::Open(const std::string& hostPath, bool writable)
{
    Close();
    m_pFile = std::fopen(hostPath.c_str(), writable ? "r+b" : "rb");
    if (m_pFile == nullptr)
        return false;
    std::setvbuf(m_pFile, nullptr, _IOFBF, STREAM_BUFFER);
    m_n64Length = 0;
    if (std::fseek(m_pFile, 0, SEEK_END) == 0) {
        long end = std::ftell(m_pFile);
        if (end > 0)
            m_n64Length = static_cast<uint64_t>(end);
    }
    m_n64Position = UNKNOWN;
    m_last = Last::None;
    return true;
}

bool CPackIO::Create(const std::string& hostPath)
{
    Close();
    m_pFile = std::fopen(hostPath.c_str(), "w+b");
    if (m_pFile == nullptr)
        return false;
    std::setvbuf(m_pFile, nullptr, _IOFBF, STREAM_BUFFER);
    m_n64Length = 0;
    m_n64Position = 0;
    m_last = Last::None;
    return true;
}

void CPackIO::Close()
{
    if (m_pFile != nullptr)
        std::fclose(m_pFile);
    m_pFile = nullptr;
    m_n64Position = UNKNOWN;
    m_n64Length = 0;
    m_last = Last::None;
}

bool CPackIO::SeekTo(uint64_t position, Last next)
{
    // The C library needs a seek between a read and a write in either order.
    if (position == m_n64Position && (m_last == next || m_last == Last::None))
        return true;
    if (position > static_cast<uint64_t>(std::numeric_limits<long>::max()) ||
        std::fseek(m_pFile, static_cast<long>(position), SEEK_SET) != 0) {
        m_n64Position = UNKNOWN;
        return false;
    }
    m_n64Position = position;
    m_last = Last::None;
    return true;
}

std::size_t CPackIO::ReadAt(uint64_t position, void* buffer, std::size_t count)
{
    if (m_pFile == nullptr || !SeekTo(position, Last::Read))
        return 0;
    if (count == 0)
        return 0;
    std::size_t got = std::fread(buffer, 1, count, m_pFile);
    m_last = Last::Read;
    if (got < count) {
        // End of file or an error: the stream's position is no longer ours
        // to trust.
        std::clearerr(m_pFile);
        m_n64Position = UNKNOWN;
    } else {
        m_n64Position = position + got;
    }
    return got;
}

std::size_t CPackIO::WriteAt(uint64_t position, const void* buffer, std::size_t count)
{
    if (m_pFile == nullptr || !SeekTo(position, Last::Write))
        return 0;
    if (count == 0)
        return 0;
    std::size_t put = std::fwrite(buffer, 1, count, m_pFile);
    m_last = Last::Write;
    if (put < count) {
        std::clearerr(m_pFile);
        m_n64Position = UNKNOWN;
    } else {
        m_n64Position = position + put;
    }
    if (position + put > m_n64Length)
        m_n64Length = position + put;
    return put;
}

bool CPackIO::Flush()
{
    return m_pFile != nullptr && std::fflush(m_pFile) == 0;
}
