// tavu-tool decode [--wav] IN OUT: decodes an MPEG audio file with the
// game's decoder core and writes signed 16-bit little-endian interleaved PCM
// (or a WAVE file) to OUT.
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "ToolCommand.h"
#include "platform/FileReplace.h"
#include "sound/CMp3BufferOutput.h"
#include "sound/CMp3Decoder.h"
#include "tools/lib/CMemoryFileManager.h"

namespace {

void PutLe(uint8_t* p, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

// The 44 bytes of a PCM WAVE header.
void WaveHeader(uint8_t* h, int rate, int channels, uint32_t dataBytes)
{
    std::memcpy(h, "RIFF", 4);
    PutLe(h + 4, 36 + dataBytes, 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    PutLe(h + 16, 16, 4);
    PutLe(h + 20, 1, 2);  // PCM
    PutLe(h + 22, static_cast<uint32_t>(channels), 2);
    PutLe(h + 24, static_cast<uint32_t>(rate), 4);
    PutLe(h + 28, static_cast<uint32_t>(rate * channels * 2), 4);
    PutLe(h + 32, static_cast<uint32_t>(channels * 2), 2);
    PutLe(h + 34, 16, 2);
    std::memcpy(h + 36, "data", 4);
    PutLe(h + 40, dataBytes, 4);
}

constexpr std::size_t kWaveHeader = 44;

// Where the samples go while decoding: a temporary file of its own beside
// OUT (never a file of the user's), renamed over OUT only when everything
// was written, so a failed or interrupted decode never leaves a cut file
// under OUT's name.  A special file (a pipe, /dev/null) is written
// directly.  The first failed write keeps its reason; the later ones are
// not tried.
class COutputFile {
public:
    explicit COutputFile(std::string path) : m_path(std::move(path)), m_writer(m_path)
    {
        std::error_code ec;
        const auto st = std::filesystem::status(m_path, ec);
        m_direct = !ec && std::filesystem::exists(st) && !std::filesystem::is_regular_file(st);
    }
    ~COutputFile()
    {
        if (m_file != nullptr)
            std::fclose(m_file);
    }
    bool Open()
    {
        if (!m_direct)
            return m_writer.Open() || Failed(m_writer.Error());
        m_file = std::fopen(m_path.c_str(), "wb");
        return m_file != nullptr || Failed(std::strerror(errno));
    }
    void Write(const void* data, std::size_t n)
    {
        if (!m_error.empty())
            return;
        if (!m_direct) {
            if (!m_writer.Write(data, n))
                Failed(m_writer.Error());
        } else if (std::fwrite(data, 1, n, m_file) != n) {
            Failed(std::strerror(errno));
        }
    }
    // The header, filled in at the end (a special file keeps the first one).
    void WriteHeader(const uint8_t* header)
    {
        if (m_error.empty() && !m_direct && !m_writer.WriteAt(0, header, kWaveHeader))
            Failed(m_writer.Error());
    }
    bool Commit()
    {
        if (!m_error.empty())
            return false;
        if (!m_direct)
            return m_writer.Commit() || Failed(m_writer.Error());
        errno = 0;
        const bool closed = std::fclose(m_file) == 0;
        m_file = nullptr;
        return closed || Failed(errno != 0 ? std::strerror(errno) : "a write failed");
    }
    // Why the output could not be written, in the system's words.
    const std::string& Error() const { return m_error; }

private:
    bool Failed(const std::string& why)
    {
        if (m_error.empty())
            m_error = why.empty() ? "a write failed" : why;
        return false;
    }

    std::string m_path;
    plat::FileReplace::Writer m_writer;
    std::FILE* m_file = nullptr;
    bool m_direct = false;
    std::string m_error;
};

void Usage(std::FILE* out)
{
    std::fprintf(out,
                 "usage: tavu-tool decode [--wav] IN OUT\n"
                 "  Decodes the MPEG audio file IN (Layers I, II, III) with the game's decoder and\n"
                 "  writes signed 16-bit little-endian interleaved PCM to OUT, or a WAVE file with\n"
                 "  --wav.  Prints the sample rate, channels and frames decoded to stderr.\n");
}

int RunDecode(int argc, char** argv)
{
    bool wav = false;
    const char* in = nullptr;
    const char* out = nullptr;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            Usage(stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--wav") == 0)
            wav = true;
        else if (in == nullptr)
            in = argv[i];
        else if (out == nullptr)
            out = argv[i];
        else {
            Usage(stderr);
            return 2;
        }
    }
    if (in == nullptr || out == nullptr) {
        Usage(stderr);
        return 2;
    }

    std::error_code ec;
    if (std::filesystem::equivalent(in, out, ec)) {
        std::fprintf(stderr, "tavu-tool decode: %s: the output would overwrite the input\n", out);
        return 1;
    }
    CMemoryFileManager files;
    files.AddHostFile("input", in);
    CMp3Decoder decoder;
    if (!decoder.Open(&files, "input")) {
        std::fprintf(stderr, "tavu-tool decode: %s: cannot open the file or it holds no playable frame\n", in);
        return 1;
    }
    COutputFile output(out);
    if (!output.Open()) {
        std::fprintf(stderr, "tavu-tool decode: %s: cannot create the output file: %s\n", out, output.Error().c_str());
        return 1;
    }
    const int rate = decoder.GetSampleRate();
    const int channels = decoder.GetChannels();
    uint8_t header[kWaveHeader];
    if (wav) {
        WaveHeader(header, rate, channels, 0);
        output.Write(header, sizeof header);
    }
    uint64_t bytes = 0;
    CMp3BufferOutput sink(channels, [&](const int16_t* s, size_t n) {
        if constexpr (std::endian::native == std::endian::little) {
            output.Write(s, n * sizeof *s);
            bytes += n * sizeof *s;
            return;
        }
        // Little-endian on every host.
        unsigned char buf[1152 * 2 * 2];
        while (n > 0) {
            size_t take = n < sizeof buf / 2 ? n : sizeof buf / 2;
            for (size_t i = 0; i < take; ++i) {
                const uint16_t v = static_cast<uint16_t>(s[i]);
                buf[2 * i] = static_cast<unsigned char>(v & 0xFF);
                buf[2 * i + 1] = static_cast<unsigned char>(v >> 8);
            }
            output.Write(buf, take * 2);
            bytes += take * 2;
            s += take;
            n -= take;
        }
    });
    decoder.DecodeAll(sink);
    const long frames = decoder.GetFramesDecoded();
    if (wav && bytes <= 0xFFFFFFFFull - 36) {
        WaveHeader(header, rate, channels, static_cast<uint32_t>(bytes));
        output.WriteHeader(header);
    }
    std::fprintf(stderr, "%s: %d Hz, %d channel%s, %ld frames\n", in, rate, channels, channels == 1 ? "" : "s", frames);
    if (frames == 0) {
        std::fprintf(stderr, "tavu-tool decode: %s: no playable frame\n", in);
        return 1;
    }
    if (!output.Commit()) {
        std::fprintf(stderr, "tavu-tool decode: %s: write failed: %s\n", out, output.Error().c_str());
        return 1;
    }
    return 0;
}

ToolCommand s_decode{"decode", "decode an MPEG audio file to raw PCM or WAVE", &RunDecode};

}  // namespace
