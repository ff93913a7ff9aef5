#pragma once
// The pack file itself: one open file with a cached position, so that the
// many small reads of a folder walk or of a sprite image never seek when the
// file already stands where they start.
#include <cstdint>
#include <cstdio>
#include <string>

class CPackIO {
public:
    static constexpr uint64_t UNKNOWN = ~0ull;

    CPackIO() = default;
    CPackIO(const CPackIO&) = delete;
    CPackIO& operator=(const CPackIO&) = delete;
    ~CPackIO() { Close(); }

    // Opens an existing file (read-only, or read/write) or creates one,
    // replacing what was there.  Host paths.
    bool Open(const std::string& hostPath, bool writable);
    bool Create(const std::string& hostPath);
    void Close();
    bool IsOpen() const { return m_pFile != nullptr; }

    // Bytes moved; fewer than asked means the end of the file or an error.
    std::size_t ReadAt(uint64_t position, void* buffer, std::size_t count);
    std::size_t WriteAt(uint64_t position, const void* buffer, std::size_t count);
    bool Flush();

    uint64_t Length() const { return m_n64Length; }
    uint64_t CachedPosition() const { return m_n64Position; }

private:
    enum class Last { None, Read, Write };
    bool SeekTo(uint64_t position, Last next);

    std::FILE* m_pFile = nullptr;
    uint64_t m_n64Position = UNKNOWN;
    uint64_t m_n64Length = 0;
    Last m_last = Last::None;
};
