// tavu-tool decode [--wav] IN OUT: decodes an MPEG audio file with the
// game's decoder core and writes signed 16-bit little-endian interleaved PCM
// (or a WAVE file) to OUT.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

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

    CMemoryFileManager files;
    files.AddHostFile("input", in);
    CMp3Decoder decoder;
    if (!decoder.Open(&files, "input")) {
        std::fprintf(stderr, "tavu-tool decode: %s: cannot open the file or it holds no playable frame\n", in);
        return 1;
    }
    std::FILE* f = std::fopen(out, "wb");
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
    CMp3BufferOutput sink(channels, [&](const int16_t* s, size_t n) {
        // Little-endian on every host.
        unsigned char buf[1152 * 2 * 2];
        while (n > 0) {
            size_t take = n < sizeof buf / 2 ? n : sizeof buf / 2;
            for (size_t i = 0; i < take; ++i) {
                const uint16_t v = static_cast<uint16_t>(s[i]);
                buf[2 * i] = static_cast<unsigned char>(v & 0xFF);
                buf[2 * i + 1] = static_cast<unsigned char>(v >> 8);
            }
            if (std::fwrite(buf, 1, take * 2, f) != take * 2)
                writeFailed = true;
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
    if (std::fclose(f) != 0)
        writeFailed = true;
    if (writeFailed) {
        std::fprintf(stderr, "tavu-tool decode: %s: write failed\n", out);
        return 1;
    }
    std::fprintf(stderr, "%s: %d Hz, %d channel%s, %ld frames\n", in, rate, channels, channels == 1 ? "" : "s", frames);
    if (frames == 0) {
        std::fprintf(stderr, "tavu-tool decode: %s: no playable frame\n", in);
        return 1;
    }
    return 0;
}

ToolCommand s_decode{"decode", "decode an MPEG audio file to raw PCM or WAVE", &RunDecode};

}  // namespace
