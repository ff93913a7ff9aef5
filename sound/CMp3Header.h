#pragma once
// The header of the current frame of an open music file, with its CRC, the
// frame length and duration rules, the padding table used for seeking at
// 44.1 and 22.05 kHz, and the file's length estimate.
#include <cstdint>
#include <vector>

class CMp3Stream;

class CMp3Header {
public:
    // Reads the next frame: header, body and stored CRC.  crc receives the
    // frame's CRC accumulator when it carries a checksum, else null.
    bool Read(CMp3Stream& stream, uint16_t** crc);

    int GetBitrate() const;     // bits per second
    int GetSampleRate() const;  // samples per second
    float GetMsPerFrame() const;
    int GetSamplesPerFrame() const;
    long double GetLength(CMp3Stream& stream);  // milliseconds
    uint32_t GetFrameCount(CMp3Stream& stream);
    bool Seek(CMp3Stream& stream, int frame);
    int GetChannels() const { return m_nMode == 3 ? 1 : 2; }

    int m_nLayer = 0;       // 1, 2 or 3
    int m_nProtection = 1;  // 0: a CRC follows the header
    int m_nBitrateIndex = 0;
    int m_nPadding = 0;
    int m_nModeExt = 0;
    int m_nVersion = 1;  // 1 MPEG-1, 0 the lower sampling frequencies
    int m_nMode = 0;     // 0 stereo, 1 joint stereo, 2 dual channel, 3 single channel
    int m_nSampleIndex = 0;
    int m_nSubbandLimit = 0;  // Layers I and II
    int m_nBound = 0;         // first intensity subband in joint stereo, Layers I and II
    int m_nFlags = 0;         // copyright and original bits; not used
    bool m_bParsed = false;
    bool m_bHasCrc = false;
    uint16_t m_wCrc = 0xFFFF;         // accumulator, started afresh by every protected header
    std::vector<uint32_t> m_padding;  // padded frames up to and including each frame
    uint16_t m_wStoredCrc = 0;
    int m_nBodySize = 0;
    int m_nMainDataSize = 0;  // Layer III
};
