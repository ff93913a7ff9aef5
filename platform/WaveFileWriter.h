#pragma once
// Writes 16-bit PCM to a RIFF WAVE file.  The header's sizes are brought up
// to date after every append, so the file is complete at any moment (even
// when the program never closes it).
#include <cstdint>
#include <cstdio>
#include <string>

namespace plat {

class WaveFileWriter {
public:
    WaveFileWriter() = default;
    ~WaveFileWriter() { Close(); }
    WaveFileWriter(const WaveFileWriter&) = delete;
    WaveFileWriter& operator=(const WaveFileWriter&) = delete;

    bool Open(const std::string& hostPath, uint16_t channels, uint32_t rate);
    bool IsOpen() const { return m_file != nullptr; }
    // Appends interleaved samples (a multiple of the channel count).
    bool Append(const int16_t* samples, size_t count);
    void Close();
    uint32_t DataBytes() const { return m_dataBytes; }

private:
    void WriteHeader();
    std::FILE* m_file = nullptr;
    uint16_t m_channels = 2;
    uint32_t m_rate = 44100;
    uint32_t m_dataBytes = 0;
};

}  // namespace plat
