/*
 * Wraps one POSIX file descriptor. Open chooses the access flags, refuses folders and records why
 * it failed. Reads and writes go through pread and pwrite at the given position, and locks use
 * flock. Failed stores the system's message and clears the busy flag, which only TryLock sets
 * again afterwards.
 */
#include "platform/host/HostFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plat {

void HostFile::Failed(int error)
{
    m_strError = std::strerror(error);
    m_bBusy = false;
}

bool HostFile::Open(const std::string& hostPath, Mode mode)
{
    Close();
    m_strError.clear();
    m_bBusy = false;
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::Read:
        flags |= O_RDONLY;
        break;
    case Mode::ReadWrite:
        flags |= O_RDWR;
        break;
    case Mode::Create:
        flags |= O_RDWR | O_CREAT;
        break;
    }
    int fd;
    do {
        fd = ::open(hostPath.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        Failed(errno);
        return false;
    }
    struct stat st {};
    // Opening a folder read-only succeeds on POSIX, so fstat is checked and a folder is refused
    // with EISDIR.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        Failed(error);
        return false;
    }
    m_fd = fd;
    return true;
}

void HostFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

std::size_t HostFile::ReadAt(uint64_t position, void* buffer, std::size_t count)
{
    std::size_t done = 0;
    while (m_fd >= 0 && done < count) {
        ssize_t n = ::pread(m_fd, static_cast<char*>(buffer) + done, count - done, static_cast<off_t>(position + done));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the end of the file and a negative value an error; either one stops with the
        // bytes read so far. For example, asking for 100 bytes at 40 before the end returns 40.
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::size_t HostFile::WriteAt(uint64_t position, const void* buffer, std::size_t count)
{
    std::size_t done = 0;
    while (m_fd >= 0 && done < count) {
        ssize_t n =
            ::pwrite(m_fd, static_cast<const char*>(buffer) + done, count - done, static_cast<off_t>(position + done));
        if (n < 0 && errno == EINTR)
            continue;
        // Only a negative result records an error; a write of 0 bytes stops the loop with a short
        // count and no message.
        if (n < 0)
            Failed(errno);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

bool HostFile::TryLock(bool exclusive)
{
    if (m_fd < 0)
        return false;
    int r;
    do {
        r = ::flock(m_fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        const int error = errno;
        Failed(error);
        // EWOULDBLOCK means another open holds a conflicting lock; any other errno is a real
        // failure and does not count as busy.
        m_bBusy = error == EWOULDBLOCK;
    }
    return r == 0;
}

bool HostFile::Truncate(uint64_t length)
{
    if (m_fd < 0)
        return false;
    int r;
    do {
        r = ::ftruncate(m_fd, static_cast<off_t>(length));
    } while (r != 0 && errno == EINTR);
    if (r != 0)
        Failed(errno);
    return r == 0;
}

uint64_t HostFile::Size() const
{
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || st.st_size < 0)
        return 0;
    return static_cast<uint64_t>(st.st_size);
}

}  // namespace plat
