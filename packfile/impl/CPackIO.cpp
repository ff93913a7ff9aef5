/*
 * Opens or creates the pack file under a lock, then reads and writes at explicit positions,
 * keeping the file's length as writes extend it and storing why a write fell short for
 * TakeWriteError.
 */
#include "packfile/impl/CPackIO.h"

bool CPackIO::Open(const std::string& hostPath, bool writable)
{
    Close();
    if (!m_File.Open(hostPath, writable ? plat::HostFile::Mode::ReadWrite : plat::HostFile::Mode::Read))
        return false;
    // The lock is exclusive only for a writable open; on refusal the handle is closed, so a failed
    // Open leaves nothing open.
    if (!m_File.TryLock(writable)) {
        m_bBusy = m_File.LastWasBusy();
        m_File.Close();
        return false;
    }
    m_n64Length = m_File.Size();
    return true;
}

bool CPackIO::Create(const std::string& hostPath)
{
    Close();
    if (!m_File.Open(hostPath, plat::HostFile::Mode::Create))
        return false;
    // The old content goes only once the file is ours.
    if (!m_File.TryLock(true)) {
        m_bBusy = m_File.LastWasBusy();
        m_File.Close();
        return false;
    }
    if (!m_File.Truncate(0)) {
        m_File.Close();
        return false;
    }
    m_n64Length = 0;
    return true;
}

void CPackIO::Close()
{
    m_File.Close();
    m_n64Length = 0;
    m_bBusy = false;
}

std::size_t CPackIO::ReadAt(uint64_t position, void* buffer, std::size_t count)
{
    // Refuses ranges whose end would pass INT64_MAX, as well as empty ones, returning 0 bytes
    // moved.
    if (count == 0 || position > INT64_MAX - count)
        return 0;
    return m_File.ReadAt(position, buffer, count);
}

std::size_t CPackIO::WriteAt(uint64_t position, const void* buffer, std::size_t count)
{
    if (count == 0 || position > INT64_MAX - count)
        return 0;
    std::size_t put = m_File.WriteAt(position, buffer, count);
    if (put != count)
        m_strWriteError = m_File.LastError().empty() ? "the write stopped short" : m_File.LastError();
    // Counts only the bytes actually written, so a short write grows the length by what landed;
    // the length never shrinks here.
    if (position + put > m_n64Length)
        m_n64Length = position + put;
    return put;
}
