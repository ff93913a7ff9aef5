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
