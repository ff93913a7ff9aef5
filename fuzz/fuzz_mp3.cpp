// Fuzz target of the MPEG audio decoder: arbitrary bytes as a music file
// through sync, header, CRC, the three layers, synthesis and seeking.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "sound/CMp3BufferOutput.h"
#include "sound/CMp3Decoder.h"
#include "tools/lib/pack/CMemoryFileManager.h"
#include "tools/lib/sound/CMp3FrameWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    // The low two bits of the last byte choose the selection passed to Open, 0 to 3: a last byte
    // of 0x07 gives 3, and an empty input gives 0.
    const int selection = size > 0 ? data[size - 1] & 3 : 0;
    CMemoryFileManager files;
    // The bytes go into an in-memory file manager under a fixed name, so the decoder opens them
    // without any disk file.
    files.AddData("Bgm\\fuzz.mp3", bytes);
    CMp3Decoder dec;
    if (!dec.Open(&files, "Bgm\\fuzz.mp3", selection))
        return 0;
    size_t samples = 0;
    // Decoded samples are only counted through the callback and otherwise dropped.
    CMp3BufferOutput out(dec.GetChannels(), [&](const int16_t*, size_t n) { samples += n; });
    dec.DecodeAll(out, 400);
    // Seek to frames named by the input, as the player does on a wrap.
    for (size_t i = 0; i < 3 && i < size; ++i) {
        // Each of the first three bytes (fewer on a shorter input) names a frame from 0 to 39, so
        // a byte of 85 seeks frame 5; a refused seek ends the loop.
        if (!dec.Seek(data[i] % 40))
            break;
        dec.DecodeAll(out, 8);
    }
    return 0;
}

void TavuFuzzSeeds(std::vector<std::string>& seeds)
{
    using W = CMp3FrameWriter;
    // A fixed seed makes --write-seeds produce the same files on every run.
    std::mt19937 rng(1234);
    auto random = [&](size_t n) {
        std::string s(n, '\0');
        for (char& c : s)
            c = static_cast<char>(rng());
        return s;
    };
    struct FrameKind {
        int layer, bitrate, sample, mode, ext, version;
        bool crc;
    };
    const FrameKind kinds[] = {
        {1, 12, 0, 1, 1, 1, true}, {1, 6, 2, 3, 0, 1, true},  {2, 10, 1, 1, 0, 1, true},
        {2, 4, 2, 0, 0, 1, false}, {2, 3, 0, 3, 0, 1, true},  {3, 9, 0, 1, 3, 1, true},
        {3, 5, 1, 3, 0, 1, false}, {3, 8, 0, 1, 3, 0, false}, {3, 4, 2, 3, 0, 0, true},
    };
    for (const FrameKind& s : kinds) {
        W::Header h;
        h.layer = s.layer;
        h.bitrateIndex = s.bitrate;
        h.sampleIndex = s.sample;
        h.mode = s.mode;
        h.modeExt = s.ext;
        h.version = s.version;
        h.crc = s.crc;
        std::string file;
        // Six frames per kind, with padding alternating off and on.
        for (int i = 0; i < 6; ++i) {
            h.padding = i & 1;
            if (s.layer == 3)
                file +=
                    i % 2 ? W::RawFrame(h, random(static_cast<size_t>(W::FrameLength(h)))) : W::Layer3SilentFrame(h);
            else
                file += W::Layer12Frame(h, W::Body{1 + i * 2, i & 3, 5 + i, static_cast<unsigned>(rng()), i == 4});
        }
        seeds.push_back(file);
    }
    // Layer III frames with content: intensity (and middle/side) stereo on
    // long, short and mixed blocks, MPEG-1 and the lower sampling
    // frequencies.
    for (int version = 0; version < 2; ++version) {
        W::Header h;
        h.layer = 3;
        h.version = version;
        h.bitrateIndex = 14;
        h.mode = 1;
        h.modeExt = version ? 3 : 1;
        h.crc = version == 1;
        std::string file;
        for (int frame = 0; frame < 3; ++frame) {
            // Four granules for version 1, two for version 0.
            std::vector<W::Granule> granules(version ? 4 : 2);
            for (size_t k = 0; k < granules.size(); ++k) {
                W::Granule& g = granules[k];
                g.globalGain = 170 + static_cast<int>(k);
                // Frame 0 uses block type 0, frames 1 and 2 use type 2, and only frame 2 is mixed.
                g.blockType = frame == 0 ? 0 : 2;
                g.mixed = frame == 2;
                g.slen[0] = g.slen[1] = 3;
                g.slen[2] = version ? 0 : 2;
                for (int& sf : g.longSf)
                    sf = static_cast<int>(rng() % 8);
                for (auto& w : g.shortSf)
                    for (int& sf : w)
                        sf = static_cast<int>(rng() % 4);
                // After the random fill, the last long scale factor and entry 12 of each short
                // window are set to 0.
                g.longSf[21] = 0;
                for (auto& w : g.shortSf)
                    w[12] = 0;
                const int top = k % 2 == 1 ? 200 : 576;  // the right channel ends early
                for (int i = 0; i < top; ++i)
                    g.lines[i] = static_cast<int>(rng() % 3) - 1;
            }
            file += W::Layer3Frame(h, granules);
        }
        seeds.push_back(file);
    }
}
