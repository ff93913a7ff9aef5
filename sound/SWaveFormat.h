#pragma once
// The PCM format record of a sound: the fields of a WAVEFORMATEX as the
// ".sss" and RIFF WAVE files store them (little-endian, 18 bytes with the
// extra size).
#include <cstddef>
#include <cstdint>

#include "platform/audio/AudioMixer.h"

struct SWaveFormat {
    uint16_t wFormatTag = 0;
    uint16_t nChannels = 0;
    uint32_t nSamplesPerSec = 0;
    uint32_t nAvgBytesPerSec = 0;
    uint16_t nBlockAlign = 0;
    uint16_t wBitsPerSample = 0;
    uint16_t cbSize = 0;

    static constexpr uint16_t FORMAT_PCM = 1;

    // Reads the 18 bytes at p (16 when withExtra is false; cbSize then 0).
    static SWaveFormat Parse(const uint8_t* p, bool withExtra);
    // PCM the mixer can play: 1-2 channels, 8 or 16 bits, 100-200000 Hz,
    // block align and byte rate consistent with them.
    bool IsPlayablePcm() const { return WhyNotPlayable() == nullptr; }
    // What keeps it from being played, in a few words; null when nothing.
    const char* WhyNotPlayable() const;
    plat::AudioFormat ToAudio() const;
};
