/*
 * Builds sound files in memory: a 44-byte header written field by field, low byte first, followed
 * by the sample bytes copied unchanged. EffectSamples synthesises a decaying tone or noise burst
 * for an id, Pcm16 packs it into bytes, and MakeEffect wraps those in a mono 22050 Hz 16-bit .sss
 * file.
 */
#include "tools/lib/CEffectSynth.h"

#include <cmath>
#include <cstring>

namespace {
// The caller must leave two bytes of room at at, since v is indexed directly.
void Put16(std::vector<uint8_t>& v, size_t at, uint32_t x)
{
    v[at] = static_cast<uint8_t>(x);
    v[at + 1] = static_cast<uint8_t>(x >> 8);
}
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x)
{
    Put16(v, at, x & 0xFFFF);
    Put16(v, at + 2, x >> 16);
}
// Fills the 16-byte PCM format block; mono 16-bit 22050 Hz gives a block align of 2 and 44100
// bytes per second.
void PutFormat(std::vector<uint8_t>& v, size_t at, uint16_t channels, uint32_t rate, uint16_t bits)
{
    uint16_t align = static_cast<uint16_t>(channels * (bits / 8));
    Put16(v, at, 1);
    Put16(v, at + 2, channels);
    Put32(v, at + 4, rate);
    Put32(v, at + 8, rate * align);
    Put16(v, at + 12, align);
    Put16(v, at + 14, bits);
}
}  // namespace

std::vector<uint8_t> CEffectSynth::MakeSss(uint16_t channels, uint32_t rate, uint16_t bits,
                                           const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> f(44 + data.size(), 0);
    Put32(f, 0, 0x57415645);
    Put32(f, 4, static_cast<uint32_t>(data.size()));
    PutFormat(f, 12, channels, rate, bits);
    Put16(f, 28, 0);
    if (!data.empty())
        std::memcpy(f.data() + 44, data.data(), data.size());
    return f;
}

std::vector<uint8_t> CEffectSynth::MakeWav(uint16_t channels, uint32_t rate, uint16_t bits,
                                           const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> f(44 + data.size(), 0);
    std::memcpy(f.data(), "RIFF", 4);
    // Counts everything after the first eight bytes: 36 more header bytes plus the data.
    Put32(f, 4, static_cast<uint32_t>(36 + data.size()));
    std::memcpy(f.data() + 8, "WAVEfmt ", 8);
    Put32(f, 16, 16);
    PutFormat(f, 20, channels, rate, bits);
    std::memcpy(f.data() + 36, "data", 4);
    Put32(f, 40, static_cast<uint32_t>(data.size()));
    if (!data.empty())
        std::memcpy(f.data() + 44, data.data(), data.size());
    return f;
}

std::vector<uint8_t> CEffectSynth::Pcm16(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> b(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i)
        Put16(b, 2 * i, static_cast<uint16_t>(samples[i]));
    return b;
}

std::vector<int16_t> CEffectSynth::EffectSamples(int id)
{
    const double rate = 22050.0;
    // The length runs from 60 to 399 ms; id 3 gives 60 + 111 = 171 ms, which truncates to 3770
    // samples.
    const int ms = 60 + (id * 37) % 340;
    const size_t n = static_cast<size_t>(rate * ms / 1000.0);
    std::vector<int16_t> s(n);
    const bool noise = id % 5 == 0;
    // Pitches on a scale spread over four octaves, one per id.
    const double freq = 110.0 * std::pow(2.0, (id % 48) / 12.0);
    uint32_t lfsr = 0xACE1u + static_cast<uint32_t>(id) * 7919u;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        // The envelope falls from 1 to about e^-4 ≈ 0.018 at the last sample, and the first 64
        // samples ramp up linearly.
        double env = std::exp(-4.0 * static_cast<double>(i) / static_cast<double>(n));
        double attack = i < 64 ? static_cast<double>(i) / 64.0 : 1.0;
        double v;
        if (noise) {
            lfsr = lfsr * 1664525u + 1013904223u;
            // The top 16 bits of the multiply-add step are scaled into [-1, 1) and then to ±0.6.
            v = (static_cast<double>(lfsr >> 16) / 32768.0 - 1.0) * 0.6;
        } else {
            double ph = 2.0 * 3.14159265358979323846 * freq * t;
            v = 0.5 * std::sin(ph) + 0.2 * std::sin(2.0 * ph + id);
        }
        // Peaks stay under 0.7 × 20000 = 14000 for tones and 0.6 × 20000 = 12000 for noise, inside
        // the int16 range.
        s[i] = static_cast<int16_t>(std::lround(v * env * attack * 20000.0));
    }
    return s;
}

std::vector<uint8_t> CEffectSynth::MakeEffect(int id) { return MakeSss(1, 22050, 16, Pcm16(EffectSamples(id))); }
