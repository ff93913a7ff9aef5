#pragma once
// The pack file itself, read and written at explicit positions, with its
// length kept as it grows.
#include <cstdint>
#include <string>
#include <utility>

#include "platform/host/HostFile.h"

class CPackIO {
public:
    CPackIO() = default;
    CPackIO(const CPackIO&) = delete;
    CPackIO& operator=(const CPackIO&) = delete;

    // Opens an existing file (read-only, or read/write) or creates one,
    // replacing what was there.  Host paths.  A read/write open or a
    // creation holds the file alone (an exclusive lock), a read-only open
    // shares it with other readers; either fails, with IsBusy, while another
    // open holds a lock that conflicts.  A creation replaces nothing then.
    bool Open(const std::string& hostPath, bool writable);
    bool Create(const std::string& hostPath);
    // The last Open or Create failed because the file was in use.
    bool IsBusy() const { return m_bBusy; }
    // Why the last Open or Create failed, in the system's words.
    const std::string& FailReason() const { return m_File.LastError(); }
    // Why the last write that fell short did so, in the system's words ("No
    // space left on device", "File too large"); handed out once, then "".
    std::string TakeWriteError() { return std::exchange(m_strWriteError, std::string()); }
    void Close();
    bool IsOpen() const { return m_File.IsOpen(); }

    // Bytes moved; fewer than asked means the end of the file or an error.
    std::size_t ReadAt(uint64_t position, void* buffer, std::size_t count);
    std::size_t WriteAt(uint64_t position, const void* buffer, std::size_t count);
    bool Flush() { return m_File.Flush(); }

    uint64_t Length() const { return m_n64Length; }

private:
    plat::HostFile m_File;
    uint64_t m_n64Length = 0;
    std::string m_strWriteError;
    bool m_bBusy = false;
};
