#pragma once
// The 44-byte header of a ".sss" sound-effect file (little-endian):
//   0  tag 0x57415645            4  data byte count N     8  (not read)
//   12 WAVEFORMATEX (18 bytes)   30 (not read)            44 N bytes of PCM
// The fields are taken one by one; a header is accepted only when its PCM
// can be played and its data lies inside the file.
#include <cstddef>
#include <cstdint>

#include "sound/SWaveFormat.h"

class CSssHeader {
public:
    static constexpr uint32_t TAG = 0x57415645;
    static constexpr uint32_t SIZE = 44;

    // Parses the header at p (size bytes available) of a file of fileSize
    // bytes.  False for a short header, a wrong tag, a format that is not
    // playable PCM, N = 0, or data reaching past the end of the file.
    bool Parse(const uint8_t* p, size_t size, uint32_t fileSize);

    uint32_t m_nDataBytes = 0;
    SWaveFormat m_Format;
    // Why Parse refused the header, in a few words; null when it did not.
    const char* m_pszWhy = nullptr;
};
