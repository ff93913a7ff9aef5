#pragma once
// A file of the host read and written at explicit positions (no shared file
// position, no stream buffer): one system call per transfer.
#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

class HostFile {
public:
    enum class Mode { Read, ReadWrite, Create };  // Create makes the file, keeping what is there

    HostFile() = default;
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;
    ~HostFile() { Close(); }

    // Fails on folders.
    bool Open(const std::string& hostPath, Mode mode);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    // Bytes moved; fewer than asked means the end of the file or an error
    // (interrupted transfers are resumed).
    std::size_t ReadAt(uint64_t position, void* buffer, std::size_t count);
    std::size_t WriteAt(uint64_t position, const void* buffer, std::size_t count);
    // The file's size now; 0 when it cannot be told.
    uint64_t Size() const;
    // Hands written data to the system (not a sync to the disk).
    bool Flush() { return IsOpen(); }
    // Takes an advisory lock on the whole file without waiting: exclusive
    // (one holder) or shared (any number of shared holders).  False when
    // another open of the file, in this process or another, holds a lock
    // that conflicts.  The lock goes with Close.
    bool TryLock(bool exclusive);
    // Cuts the file to the given length.
    bool Truncate(uint64_t length);

    // Why the last Open, TryLock, Truncate or WriteAt failed, in the
    // system's words ("No such file or directory", "Is a directory", "No
    // space left on device"); "" after a successful Open.
    const std::string& LastError() const { return m_strError; }
    // The last TryLock failed because another open holds the lock.
    bool LastWasBusy() const { return m_bBusy; }

private:
    void Failed(int error);

    int m_fd = -1;
    std::string m_strError;
    bool m_bBusy = false;
};

}  // namespace plat
