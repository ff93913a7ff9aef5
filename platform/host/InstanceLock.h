#pragma once
// A named single-instance lock (in place of a named mutex): a lock file in
// the run-time folder held with an exclusive advisory lock for the life of
// the object.  A crashed holder releases it automatically.
#include <string>

namespace plat {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process now holds the name; false when another holds
    // it (AlreadyExists then answers true) or the lock file cannot be made.
    bool Acquire(const std::string& name);
    // The same lock held on a folder itself (nothing is written in it): one
    // process at a time works in the folder.
    bool AcquireFolder(const std::string& hostFolder);
    bool AlreadyExists() const { return m_exists; }
    // Why the lock file could not be used (empty after a success or when
    // another process holds the name).
    const std::string& Error() const { return m_error; }
    void Release();
    // The lock file used for a name (names are reduced to safe characters).
    static std::string LockFilePath(const std::string& name);

private:
    bool Take(const std::string& path, int flags);

    int m_fd = -1;
    bool m_exists = false;
    std::string m_error;
};

}  // namespace plat
