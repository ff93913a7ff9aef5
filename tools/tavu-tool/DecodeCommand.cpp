// tavu-tool decode [--wav] IN OUT: decodes an MPEG audio file with the
// game's decoder core and writes signed 16-bit little-endian interleaved PCM
// (or a WAVE file) to OUT.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "ReadableFile.h"
#include "ToolArgs.h"
#include "ToolCommand.h"
#include "platform/audio/WaveFileWriter.h"
#include "platform/host/FileReplace.h"
#include "sound/CMp3BufferOutput.h"
#include "sound/CMp3Decoder.h"
#include "tools/lib/pack/CMemoryFileManager.h"

namespace {

// Where the samples go while decoding: a temporary file of its own beside
// OUT (never a file of the user's), renamed over OUT only when everything
// was written, so a failed or interrupted decode never leaves a cut file
// under OUT's name; a device or a pipe (/dev/null) is written as it is.
// The first failed write keeps its reason; the later ones are not tried.
class COutputFile {
public:
    explicit COutputFile(std::string path) : m_writer(std::move(path), true) {}
    bool Open() { return m_writer.Open() || Failed(m_writer.Error()); }
    void Write(const void* data, std::size_t n)
    {
        if (m_error.empty() && !m_writer.Write(data, n))
            Failed(m_writer.Error());
    }
    // The header, filled in at the end (a pipe keeps the first one).
    void WriteHeader(const uint8_t* header)
    {
        if (m_error.empty() && !m_writer.WriteAt(0, header, plat::WaveFileWriter::kHeaderBytes))
            Failed(m_writer.Error());
    }
    bool Commit() { return m_error.empty() && (m_writer.Commit() || Failed(m_writer.Error())); }
    // Why the output could not be written, in the system's words.
    const std::string& Error() const { return m_error; }

private:
    bool Failed(const std::string& why)
    {
        if (m_error.empty())
            m_error = why.empty() ? "a write failed" : why;
        return false;
    }

    plat::FileReplace::Writer m_writer;
    std::string m_error;
};

// What a file that opens but holds no audio the decoder can play is.
constexpr const char* kNoFrame = "it holds no playable frame of MPEG audio";

const char USAGE[] =
    "usage: tavu-tool decode [--wav] IN OUT\n"
    "  Decodes the MPEG audio file IN (Layers I, II, III) with the game's decoder and\n"
    "  writes signed 16-bit little-endian interleaved PCM to OUT, or a WAVE file with\n"
    "  --wav.  Prints the sample rate, channels and frames decoded to stderr.\n";

int RunDecode(int argc, char** argv)
{
    bool wav = false;
    CToolArgs args("tavu-tool decode", USAGE);
    args.Flag("--wav", &wav);
    if (const int rc = args.Parse(argc, argv); rc >= 0)
        return rc;
    if (args.Words().size() != 2)
        return args.UsageError(args.Words().size() > 2 ? "one input and one output"
                               : args.Words().empty()  ? "IN and OUT are missing"
                                                       : "OUT is missing");
    const char* in = args.Words()[0].c_str();
    const char* out = args.Words()[1].c_str();

    std::error_code ec;
    if (std::filesystem::equivalent(in, out, ec)) {
        std::fprintf(stderr, "tavu-tool decode: %s: the output would overwrite the input\n", out);
        return 1;
    }
    if (const std::string why = WhyUnreadable(in); !why.empty()) {
        std::fprintf(stderr, "tavu-tool decode: cannot open %s: %s\n", in, why.c_str());
        return 1;
    }
    CMemoryFileManager files;
    files.AddHostFile("input", in);
    CMp3Decoder decoder;
    if (!decoder.Open(&files, "input")) {
        std::fprintf(stderr, "tavu-tool decode: %s: %s\n", in, kNoFrame);
        return 1;
    }
    COutputFile output(out);
    if (!output.Open()) {
        std::fprintf(stderr, "tavu-tool decode: %s: cannot create the output file: %s\n", out, output.Error().c_str());
        return 1;
    }
    const int rate = decoder.GetSampleRate();
    const int channels = decoder.GetChannels();
    uint8_t header[plat::WaveFileWriter::kHeaderBytes];
    if (wav) {
        plat::WaveFileWriter::MakeHeader(header, static_cast<uint16_t>(channels), static_cast<uint32_t>(rate), 0);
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
        plat::WaveFileWriter::MakeHeader(header, static_cast<uint16_t>(channels), static_cast<uint32_t>(rate),
                                         static_cast<uint32_t>(bytes));
        output.WriteHeader(header);
    }
    std::fprintf(stderr, "%s: %d Hz, %d channel%s, %ld frames\n", in, rate, channels, channels == 1 ? "" : "s", frames);
    if (frames == 0) {
        std::fprintf(stderr, "tavu-tool decode: %s: %s\n", in, kNoFrame);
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
