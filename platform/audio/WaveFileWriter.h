#pragma once
// Writes 16-bit PCM to a RIFF WAVE file, in one of two ways:
// - in place (Open): the header's sizes are brought up to date after every
//   append, so the file is complete at any moment, even when the program
//   never closes it;
// - whole or not at all (OpenWhole): the file is written under a temporary
//   name of its own beside its final one and takes that name at Close, only
//   when every byte went in; a write that fails (a full disk, the file-size
//   limit) leaves nothing under the final name and a file there as it was;
//   a device or a pipe (/dev/null, a FIFO) is written in place.
// The first failed write's reason is kept; the later appends are not tried.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/host/FileReplace.h"

namespace plat {

class WaveFileWriter {
public:
    WaveFileWriter() = default;
    // A whole file never closed is given up.
    ~WaveFileWriter();
    WaveFileWriter(const WaveFileWriter&) = delete;
    WaveFileWriter& operator=(const WaveFileWriter&) = delete;

    bool Open(const std::string& hostPath, uint16_t channels, uint32_t rate);
    bool OpenWhole(const std::string& hostPath, uint16_t channels, uint32_t rate);
    bool IsOpen() const { return m_file != nullptr || m_whole != nullptr; }
    // Appends interleaved samples (a multiple of the channel count).
    bool Append(const int16_t* samples, size_t count);
    // Closes the file (a whole one is put in place now).  False when a write
    // failed or the file could not be put in place: Error() says why.
    bool Close();
    uint32_t DataBytes() const { return m_dataBytes; }
    // Why a write failed, in the system's words ("File too large"); empty
    // while every write went in.
    const std::string& Error() const { return m_error; }

    // The 44 bytes of a 16-bit PCM WAVE header.
    static constexpr size_t kHeaderBytes = 44;
    static void MakeHeader(uint8_t* h, uint16_t channels, uint32_t rate, uint32_t dataBytes);

private:
    void Header(uint8_t* h) const { MakeHeader(h, m_channels, m_rate, m_dataBytes); }
    void WriteHeader();
    bool Failed(const std::string& why);
    void Start(uint16_t channels, uint32_t rate);

    std::FILE* m_file = nullptr;
    std::unique_ptr<FileReplace::Writer> m_whole;
    uint16_t m_channels = 2;
    uint32_t m_rate = 44100;
    uint32_t m_dataBytes = 0;
    std::string m_error;
};

}  // namespace plat
