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
#include "sound/CMp3BufferOutput.h"
#include "sound/CMp3Decoder.h"
#include "tools/lib/CMemoryFileManager.h"

namespace {

void PutLe(std::FILE* f, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        std::fputc(static_cast<int>((v >> (8 * i)) & 0xFF), f);
}

void WriteWaveHeader(std::FILE* f, int rate, int channels, uint32_t dataBytes)
{
    std::fwrite("RIFF", 1, 4, f);
    PutLe(f, 36 + dataBytes, 4);
    std::fwrite("WAVEfmt ", 1, 8, f);
    PutLe(f, 16, 4);
    PutLe(f, 1, 2);  // PCM
    PutLe(f, static_cast<uint32_t>(channels), 2);
    PutLe(f, static_cast<uint32_t>(rate), 4);
    PutLe(f, static_cast<uint32_t>(rate * channels * 2), 4);
    PutLe(f, static_cast<uint32_t>(channels * 2), 2);
    PutLe(f, 16, 2);
    std::fwrite("data", 1, 4, f);
    PutLe(f, dataBytes, 4);
}

// Where the samples go while decoding: a temporary file beside OUT, renamed
// over it only when everything was written, so a failed or interrupted
// decode never leaves a cut file under OUT's name.  A special file (a pipe,
// /dev/null) is written directly.
class COutputFile {
public:
    explicit COutputFile(std::string path) : m_path(std::move(path))
    {
        std::error_code ec;
        const auto st = std::filesystem::status(m_path, ec);
        m_direct = !ec && std::filesystem::exists(st) && !std::filesystem::is_regular_file(st);
        m_temp = m_direct ? m_path : m_path + ".tavu-tmp";
    }
    ~COutputFile()
    {
        if (m_file != nullptr)
            std::fclose(m_file);
        if (!m_committed && !m_direct)
            std::remove(m_temp.c_str());
    }
    std::FILE* Open()
    {
        m_file = std::fopen(m_temp.c_str(), "wb");
        return m_file;
    }
    bool Commit()
    {
        const bool closed = std::fclose(m_file) == 0;
        m_file = nullptr;
        if (!closed)
            return false;
        if (!m_direct && std::rename(m_temp.c_str(), m_path.c_str()) != 0)
            return false;
        m_committed = true;
        return true;
    }

private:
    std::string m_path, m_temp;
    std::FILE* m_file = nullptr;
    bool m_direct = false, m_committed = false;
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
    std::FILE* f = output.Open();
    if (f == nullptr) {
        std::fprintf(stderr, "tavu-tool decode: %s: cannot create the output file\n", out);
        return 1;
    }
    const int rate = decoder.GetSampleRate();
    const int channels = decoder.GetChannels();
    if (wav)
        WriteWaveHeader(f, rate, channels, 0);
    uint64_t bytes = 0;
    bool writeFailed = false;
    int writeError = 0;  // the system's reason for the first failed write
    CMp3BufferOutput sink(channels, [&](const int16_t* s, size_t n) {
        if constexpr (std::endian::native == std::endian::little) {
            if (std::fwrite(s, sizeof *s, n, f) != n && !writeFailed) {
                writeFailed = true;
                writeError = errno;
            }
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
            if (std::fwrite(buf, 1, take * 2, f) != take * 2 && !writeFailed) {
                writeFailed = true;
                writeError = errno;
            }
            bytes += take * 2;
            s += take;
            n -= take;
        }
    });
    decoder.DecodeAll(sink);
    const long frames = decoder.GetFramesDecoded();
    if (wav && bytes <= 0xFFFFFFFFull - 36) {
        std::fseek(f, 0, SEEK_SET);
        WriteWaveHeader(f, rate, channels, static_cast<uint32_t>(bytes));
    }
    if (std::fflush(f) != 0 && !writeFailed) {
        writeFailed = true;
        writeError = errno;
    }
    if (std::ferror(f))
        writeFailed = true;
    std::fprintf(stderr, "%s: %d Hz, %d channel%s, %ld frames\n", in, rate, channels, channels == 1 ? "" : "s", frames);
    if (frames == 0) {
        std::fprintf(stderr, "tavu-tool decode: %s: no playable frame\n", in);
        return 1;
    }
    if (!writeFailed && !output.Commit()) {
        writeFailed = true;
        writeError = errno;
    }
    if (writeFailed) {
        std::fprintf(stderr, "tavu-tool decode: %s: write failed: %s\n", out,
                     writeError != 0 ? std::strerror(writeError) : "an error");
        return 1;
    }
    return 0;
}

ToolCommand s_decode{"decode", "decode an MPEG audio file to raw PCM or WAVE", &RunDecode};

}  // namespace
