/*
 * Writes 16-bit PCM WAV files. Open writes a 44-byte header with a zero data length, each Append
 * writes samples and then rewrites the header with the new length, and Close rewrites the header
 * once more before closing. Because the header is refreshed and the file flushed after every
 * append, a file that is cut short keeps a header that matches the data up to its last completed
 * append.
 */
#include "platform/WaveFileWriter.h"

#include <cstring>

namespace plat {

namespace {
void Put16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v)
{
    Put16(p, v & 0xFFFF);
    Put16(p + 2, v >> 16);
}
}  // namespace

bool WaveFileWriter::Open(const std::string& hostPath, uint16_t channels, uint32_t rate)
{
    Close();
    m_file = std::fopen(hostPath.c_str(), "wb");
    if (m_file == nullptr)
        return false;
    m_channels = channels;
    m_rate = rate;
    m_dataBytes = 0;
    WriteHeader();
    return std::ferror(m_file) == 0;
}

void WaveFileWriter::WriteHeader()
{
    uint8_t h[44];
    std::memcpy(h, "RIFF", 4);
    Put32(h + 4, 36 + m_dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);
    Put16(h + 22, m_channels);
    Put32(h + 24, m_rate);
    // Byte rate; for example, 44100 Hz stereo gives 176400.
    Put32(h + 28, m_rate * m_channels * 2u);
    Put16(h + 32, m_channels * 2u);
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, m_dataBytes);
    std::fseek(m_file, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, m_file);
    // Returns to the end so the next append continues after the data.
    std::fseek(m_file, 0, SEEK_END);
}

bool WaveFileWriter::Append(const int16_t* samples, size_t count)
{
    if (m_file == nullptr)
        return false;
    // Stay below the 4 GB limit of the format.
    if (static_cast<uint64_t>(m_dataBytes) + count * 2 > 0xFFFFFF00ull)
        return false;
    uint8_t tmp[4096];
    size_t done = 0;
    while (done < count) {
        // Converts up to 2048 samples per batch through a byte buffer, so the file is
        // little-endian whatever the host byte order.
        size_t n = count - done < sizeof tmp / 2 ? count - done : sizeof tmp / 2;
        for (size_t i = 0; i < n; ++i)
            Put16(tmp + 2 * i, static_cast<uint16_t>(samples[done + i]));
        // On a short write the length is not updated, so the header keeps the previous length.
        if (std::fwrite(tmp, 2, n, m_file) != n)
            return false;
        done += n;
    }
    m_dataBytes += static_cast<uint32_t>(count * 2);
    WriteHeader();
    std::fflush(m_file);
    return true;
}

void WaveFileWriter::Close()
{
    if (m_file != nullptr) {
        WriteHeader();
        std::fclose(m_file);
        m_file = nullptr;
    }
}

}  // namespace plat
