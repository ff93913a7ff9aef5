#pragma once
// Sound files made by our own code: ".sss" effect files (short tones and
// noise bursts, one distinct sound per effect id) and RIFF WAVE files.
// Shared by the data-set builder and the tests.
#include <cstdint>
#include <vector>

class CEffectSynth {
public:
    // A ".sss" file: 44-byte header (tag, N, format at 12) then the data.
    static std::vector<uint8_t> MakeSss(uint16_t channels, uint32_t rate, uint16_t bits,
                                        const std::vector<uint8_t>& data);
    // A canonical RIFF WAVE file ("fmt " of 16 bytes, then "data").
    static std::vector<uint8_t> MakeWav(uint16_t channels, uint32_t rate, uint16_t bits,
                                        const std::vector<uint8_t>& data);
    // 16-bit little-endian bytes of samples.
    static std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples);
    // The sound of effect id 1..58: 22050 Hz mono 16-bit, 60-400 ms; tones
    // with a pitch of their own for most ids, noise bursts for every fifth.
    static std::vector<int16_t> EffectSamples(int id);
    static std::vector<uint8_t> MakeEffect(int id);
};
