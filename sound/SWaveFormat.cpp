/*
 * Decodes the format record field by field, judges whether the mixer can play it, and copies
 * channels, rate and bits into the mixer's format.
 */
#include "sound/SWaveFormat.h"

#include "core/LittleEndian.h"

SWaveFormat SWaveFormat::Parse(const uint8_t* p, bool withExtra)
{
    SWaveFormat f;
    f.wFormatTag = le::U16(p);
    f.nChannels = le::U16(p + 2);
    f.nSamplesPerSec = le::U32(p + 4);
    f.nAvgBytesPerSec = le::U32(p + 8);
    f.nBlockAlign = le::U16(p + 12);
    f.wBitsPerSample = le::U16(p + 14);
    f.cbSize = withExtra ? le::U16(p + 16) : 0;
    return f;
}

const char* SWaveFormat::WhyNotPlayable() const
{
    if (wFormatTag != FORMAT_PCM)
        return "the sound is not PCM";
    if (nChannels < 1 || nChannels > 2)
        return "the sound has neither one channel nor two";
    if (wBitsPerSample != 8 && wBitsPerSample != 16)
        return "the sound has neither 8 nor 16 bits a sample";
    if (nSamplesPerSec < 100 || nSamplesPerSec > 200000)
        return "the sound's sample rate is outside 100 to 200000 Hz";
    // 16-bit stereo at 44100 Hz passes with block align 4 and byte rate 176400; the checks run in
    // order, so only the first failure is reported.
    if (nBlockAlign != nChannels * (wBitsPerSample / 8))
        return "the sound's block size does not fit its channels and bits";
    if (nAvgBytesPerSec != nSamplesPerSec * nBlockAlign)
        return "the sound's byte rate does not fit its sample rate";
    return nullptr;
}

plat::AudioFormat SWaveFormat::ToAudio() const
{
    plat::AudioFormat a;
    a.channels = nChannels;
    a.rate = nSamplesPerSec;
    a.bits = wBitsPerSample;
    return a;
}
