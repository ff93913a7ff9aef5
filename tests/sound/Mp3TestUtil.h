#pragma once
// Helpers of the decoder tests: decode a file into memory, read reference
// PCM, compare two decodings.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sound/CMp3BufferOutput.h"
#include "sound/CMp3Decoder.h"
#include "tools/lib/pack/CMemoryFileManager.h"
#include "tools/lib/sound/CMp3FrameWriter.h"

struct DecodedPcm {
    bool opened = false;
    int rate = 0;
    int channels = 0;
    long frames = 0;
    std::vector<int16_t> samples;
};

inline DecodedPcm DecodeBytes(const std::string& bytes, int selection = 0)
{
    CMemoryFileManager files;
    files.AddData("Bgm\\test.mp3", bytes);
    CMp3Decoder dec;
    DecodedPcm out;
    out.opened = dec.Open(&files, "Bgm\\test.mp3", selection);
    if (!out.opened)
        return out;
    out.rate = dec.GetSampleRate();
    out.channels = dec.GetChannels();
    CMp3BufferOutput sink(out.channels,
                          [&](const int16_t* s, size_t n) { out.samples.insert(out.samples.end(), s, s + n); });
    dec.DecodeAll(sink);
    out.frames = dec.GetFramesDecoded();
    return out;
}

inline std::string ReadHostFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<int16_t> ToSamples(const std::string& bytes)
{
    std::vector<int16_t> s(bytes.size() / 2);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    return s;
}

struct PcmDiff {
    size_t compared = 0;
    int maxAbs = 0;
    double rms = 0.0;
    size_t firstBad = static_cast<size_t>(-1);  // first sample more than 1 LSB off
    // Against a rounded reference: how far each of our truncated samples
    // lies from the truncations the reference allows (a rounded r > 0 comes
    // from r - 1/2 .. r + 1/2, which truncates to r - 1 or r; r < 0 to r or
    // r + 1; 0 to 0).  Truncation itself costs nothing here.
    double rmsTruncated = 0.0;
};

inline PcmDiff ComparePcm(const std::vector<int16_t>& ours, const std::vector<int16_t>& ref)
{
    PcmDiff d;
    d.compared = ours.size() < ref.size() ? ours.size() : ref.size();
    double sum = 0.0, sumTruncated = 0.0;
    for (size_t i = 0; i < d.compared; ++i) {
        const int r = ref[i], o = ours[i];
        const int lo = r > 0 ? r - 1 : r, hi = r < 0 ? r + 1 : r;
        const int t = o < lo ? lo - o : o > hi ? o - hi : 0;
        sumTruncated += double(t) * double(t);
        int e = std::abs(int(ours[i]) - int(ref[i]));
        if (e > d.maxAbs)
            d.maxAbs = e;
        if (e > 1 && d.firstBad == static_cast<size_t>(-1))
            d.firstBad = i;
        sum += double(e) * double(e);
    }
    d.rms = d.compared > 0 ? std::sqrt(sum / double(d.compared)) : 0.0;
    d.rmsTruncated = d.compared > 0 ? std::sqrt(sumTruncated / double(d.compared)) : 0.0;
    return d;
}

// COUNT copies of one Layer I or II frame.
inline std::string Frames(const CMp3FrameWriter::Header& h, int count,
                          const CMp3FrameWriter::Body& b = CMp3FrameWriter::Body())
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += CMp3FrameWriter::Layer12Frame(h, b);
    return s;
}
