/*
 * Holds an exclusive non-blocking flock on a lock file in the run-time folder, or on a folder
 * itself. The descriptor stays open for as long as the lock is held. Take releases any earlier
 * lock first, so one object holds at most one lock, and the destructor releases it.
 */
#include "platform/host/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/host/HostPath.h"

namespace plat {

InstanceLock::~InstanceLock() { Release(); }

std::string InstanceLock::LockFilePath(const std::string& name)
{
    std::string safe;
    for (char c : name) {
        // Other characters become "_": "my app/1" gives "my_app_1".
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                  c == '.';
        safe.push_back(ok ? c : '_');
    }
    // An empty name or one starting with "." gets a leading "_": ".x" gives "_.x".
    if (safe.empty() || safe[0] == '.')
        safe.insert(safe.begin(), '_');
    return HostPath::RuntimeFolder() + "tavu-" + safe + ".lock";
}

bool InstanceLock::Acquire(const std::string& name) { return Take(LockFilePath(name), O_RDWR | O_CREAT); }

bool InstanceLock::AcquireFolder(const std::string& hostFolder) { return Take(hostFolder, O_RDONLY | O_DIRECTORY); }

bool InstanceLock::Take(const std::string& path, int flags)
{
    Release();
    // Reset so AlreadyExists and Error describe only this attempt.
    m_exists = false;
    m_error.clear();
    int fd = open(path.c_str(), flags | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_error = path + ": " + std::strerror(errno);
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        // Only EWOULDBLOCK means another holder; any other failure is reported in m_error.
        m_exists = err == EWOULDBLOCK;
        if (!m_exists)
            m_error = path + ": " + std::strerror(err);
        close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void InstanceLock::Release()
{
    if (m_fd >= 0) {
        flock(m_fd, LOCK_UN);
        close(m_fd);
        m_fd = -1;
    }
}

}  // namespace plat
