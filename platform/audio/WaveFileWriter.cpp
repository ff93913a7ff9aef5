/*
 * Writes 16-bit PCM WAVE files in one of two modes. Open writes straight to a file and rewrites
 * the header after each Append, so the file on disk is complete at any moment. OpenWhole writes
 * through a FileReplace::Writer: the header's sizes are patched by Close, which then commits the
 * file under its name. The first failure is kept in m_error and makes every later Append and the
 * final Close return false.
 */
#include "platform/audio/WaveFileWriter.h"

#include <cerrno>
#include <cstring>

namespace plat {

namespace {
// Little-endian, as the WAVE format stores its fields.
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
constexpr size_t kHeader = WaveFileWriter::kHeaderBytes;
}  // namespace

// Dropping m_whole first means a destroyed writer never commits a whole-mode file; Close then
// finishes only a direct file.
WaveFileWriter::~WaveFileWriter()
{
    m_whole.reset();
    Close();
}

void WaveFileWriter::Start(uint16_t channels, uint32_t rate)
{
    m_channels = channels;
    m_rate = rate;
    m_dataBytes = 0;
    m_error.clear();
}

// Keeps the first reason only and returns false so callers can return its result.
bool WaveFileWriter::Failed(const std::string& why)
{
    if (m_error.empty())
        m_error = why.empty() ? "a write failed" : why;
    return false;
}

bool WaveFileWriter::Open(const std::string& hostPath, uint16_t channels, uint32_t rate)
{
    Close();
    Start(channels, rate);
    // "wb" truncates any file already under the path.
    m_file = std::fopen(hostPath.c_str(), "wb");
    if (m_file == nullptr)
        return Failed(std::strerror(errno));
    WriteHeader();
    return m_error.empty();
}

bool WaveFileWriter::OpenWhole(const std::string& hostPath, uint16_t channels, uint32_t rate)
{
    Close();
    Start(channels, rate);
    auto whole = std::make_unique<FileReplace::Writer>(hostPath, true);
    if (!whole->Open())
        return Failed(whole->Error());
    // The sizes are filled in at the close.
    uint8_t h[kHeader];
    Header(h);
    if (!whole->Write(h, sizeof h))
        return Failed(whole->Error());
    m_whole = std::move(whole);
    return true;
}

void WaveFileWriter::MakeHeader(uint8_t* h, uint16_t channels, uint32_t rate, uint32_t dataBytes)
{
    std::memcpy(h, "RIFF", 4);
    // The RIFF size counts everything after its own first 8 bytes: 44 header bytes minus 8 is 36,
    // plus the data.
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);
    Put16(h + 22, channels);
    Put32(h + 24, rate);
    // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400.
    Put32(h + 28, rate * channels * 2u);
    Put16(h + 32, channels * 2u);
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
}

void WaveFileWriter::WriteHeader()
{
    uint8_t h[kHeader];
    Header(h);
    // Returns to the end afterwards so that the next sample write appends.
    std::fseek(m_file, 0, SEEK_SET);
    if (std::fwrite(h, 1, sizeof h, m_file) != sizeof h)
        Failed(std::strerror(errno));
    std::fseek(m_file, 0, SEEK_END);
}

bool WaveFileWriter::Append(const int16_t* samples, size_t count)
{
    if (!IsOpen() || !m_error.empty())
        return false;
    // Stay below the 4 GB limit of the format.
    if (static_cast<uint64_t>(m_dataBytes) + count * 2 > 0xFFFFFF00ull)
        return Failed("a WAVE file holds at most 4 GiB");
    uint8_t tmp[4096];
    size_t done = 0;
    while (done < count) {
        // Converts in chunks of 2048 samples, the 4096-byte scratch buffer's capacity.
        size_t n = count - done < sizeof tmp / 2 ? count - done : sizeof tmp / 2;
        for (size_t i = 0; i < n; ++i)
            Put16(tmp + 2 * i, static_cast<uint16_t>(samples[done + i]));
        if (m_whole != nullptr) {
            if (!m_whole->Write(tmp, n * 2))
                return Failed(m_whole->Error());
        } else if (std::fwrite(tmp, 2, n, m_file) != n) {
            return Failed(std::strerror(errno));
        }
        done += n;
    }
    // Fits in 32 bits because of the size check above.
    m_dataBytes += static_cast<uint32_t>(count * 2);
    // Only in direct mode: the header and a flush after each block keep the file valid on disk.
    if (m_file != nullptr) {
        WriteHeader();
        if (std::fflush(m_file) != 0)
            Failed(std::strerror(errno));
    }
    return m_error.empty();
}

bool WaveFileWriter::Close()
{
    // The header is rewritten even after a failed write, so the sizes match the data that did go
    // in.
    if (m_file != nullptr) {
        WriteHeader();
        if (std::fclose(m_file) != 0)
            Failed(std::strerror(errno));
        m_file = nullptr;
        return m_error.empty();
    }
    if (m_whole == nullptr)
        return m_error.empty();
    std::unique_ptr<FileReplace::Writer> whole = std::move(m_whole);
    if (!m_error.empty())
        return false;  // the temporary file goes with the writer
    uint8_t h[kHeader];
    Header(h);
    // Replaces the placeholder sizes with the final ones, then puts the file in place.
    if (!whole->WriteAt(0, h, sizeof h) || !whole->Commit())
        return Failed(whole->Error());
    return true;
}

}  // namespace plat
