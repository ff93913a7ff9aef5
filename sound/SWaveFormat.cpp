#include "sound/SWaveFormat.h"

namespace {
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) { return Le16(p) | (static_cast<uint32_t>(Le16(p + 2)) << 16); }
}  // namespace

SWaveFormat SWaveFormat::Parse(const uint8_t* p, bool withExtra)
{
    SWaveFormat f;
    f.wFormatTag = Le16(p);
    f.nChannels = Le16(p + 2);
    f.nSamplesPerSec = Le32(p + 4);
    f.nAvgBytesPerSec = Le32(p + 8);
    f.nBlockAlign = Le16(p + 12);
    f.wBitsPerSample = Le16(p + 14);
    f.cbSize = withExtra ? Le16(p + 16) : 0;
    return f;
}

bool SWaveFormat::IsPlayablePcm() const
{
    if (wFormatTag != FORMAT_PCM)
        return false;
    if (nChannels < 1 || nChannels > 2)
        return false;
    if (wBitsPerSample != 8 && wBitsPerSample != 16)
        return false;
    if (nSamplesPerSec < 100 || nSamplesPerSec > 200000)
        return false;
    if (nBlockAlign != nChannels * (wBitsPerSample / 8))
        return false;
    return nAvgBytesPerSec == nSamplesPerSec * nBlockAlign;
}

plat::AudioFormat SWaveFormat::ToAudio() const
{
    plat::AudioFormat a;
    a.channels = nChannels;
    a.rate = nSamplesPerSec;
    a.bits = wBitsPerSample;
    return a;
}
