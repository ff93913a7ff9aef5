/*
 * Parses each frame's 32-bit header word from the stream, taking the version and sample index from
 * the first one only. From each word it derives layer, mode, bit rate and frame length, reads the
 * body and, for protected frames, the stored CRC and a fresh accumulator. At sample index 0 it
 * also keeps a running count of padded frames, which Seek hands to the stream's scan together with
 * the unpadded body size. GetFrameCount and GetLength estimate from the file size.
 */
#include "sound/CMp3Header.h"

#include "sound/CMp3Stream.h"
#include "sound/Mp3Crc16.h"
#include "sound/Mp3Error.h"

namespace {

// Bit rates in kbit/s by version (0 the lower sampling frequencies,
// 1 MPEG-1), layer and index; 0 and 15 stand for 0.
constexpr int kBitrates[2][3][16] = {
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}},
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
};

// Indexed by version, then sample index; Read refuses index 3, and GetSampleRate takes it modulo 3
// anyway.
constexpr int kSampleRates[2][3] = {{22050, 24000, 16000}, {44100, 48000, 32000}};

constexpr float kMsPerFrame[3][3] = {
    {8.707483f, 8.0f, 12.0f},
    {26.12245f, 24.0f, 36.0f},
    {26.12245f, 24.0f, 36.0f},
};

}  // namespace

int CMp3Header::GetBitrate() const
{
    if (m_nLayer < 1 || m_nLayer > 3)
        return 0;
    // The masks keep the version and bit-rate index inside the table; the result is in bit/s, e.g.
    // MPEG-1 Layer III index 9 gives 128 × 1000.
    return kBitrates[m_nVersion & 1][m_nLayer - 1][m_nBitrateIndex & 15] * 1000;
}

int CMp3Header::GetSampleRate() const { return kSampleRates[m_nVersion & 1][m_nSampleIndex % 3]; }

float CMp3Header::GetMsPerFrame() const
{
    if (m_nLayer < 1 || m_nLayer > 3)
        return 0.0f;
    return kMsPerFrame[m_nLayer - 1][m_nSampleIndex % 3];
}

int CMp3Header::GetSamplesPerFrame() const
{
    if (m_nLayer == 1)
        return 384;
    // Layer III at the lower sampling frequencies has 576 samples; Layer II and MPEG-1 Layer III
    // have 1152.
    if (m_nLayer == 3 && m_nVersion == 0)
        return 576;
    return 1152;
}

bool CMp3Header::Read(CMp3Stream& stream, uint16_t** crc)
{
    // Cleared first, so every failure path and every unprotected frame leave the caller with no
    // accumulator.
    if (crc != nullptr)
        *crc = nullptr;
    uint32_t word = 0;
    // The first header is read with ReadHeader's second argument false, and later ones with true
    // after SetPattern; version and sample index stay as the first header set them.
    if (!m_bParsed) {
        if (!stream.ReadHeader(word, false))
            return false;
        int sampleIndex = static_cast<int>((word >> 10) & 3);
        // Sample index 3 has no column in kSampleRates and ends the read with MP3_ERROR_FILE.
        if (sampleIndex == 3) {
            g_nMp3Error = MP3_ERROR_FILE;
            return false;
        }
        m_nVersion = static_cast<int>((word >> 19) & 1);
        m_nSampleIndex = sampleIndex;
        // The mask keeps bits 19 to 31, the sample-index bits 10 and 11 and the mode bits 6 and 7
        // of the first header.
        stream.SetPattern(word & 0xFFF80CC0u);
        m_bParsed = true;
    } else if (!stream.ReadHeader(word, true)) {
        return false;
    }

    // Field 3 gives Layer I, 2 Layer II, 1 Layer III.
    m_nLayer = 4 - static_cast<int>((word >> 17) & 3);
    m_nProtection = static_cast<int>((word >> 16) & 1);
    m_nBitrateIndex = static_cast<int>((word >> 12) & 15);
    m_nPadding = static_cast<int>((word >> 9) & 1);
    m_nMode = static_cast<int>((word >> 6) & 3);
    m_nModeExt = static_cast<int>((word >> 4) & 3);
    m_nFlags = static_cast<int>((word >> 2) & 3);

    // The allocation-table rule of Layer II by bit rate per channel, applied
    // to every frame.
    if (m_nLayer == 1) {
        m_nSubbandLimit = 32;
    } else {
        int r = m_nBitrateIndex;
        bool low = false;
        // For two channels the index is lowered by 4, so a stereo index 8 is judged like a
        // single-channel index 4; a stereo index 4 itself counts as low.
        if (m_nMode != 3) {
            if (r == 4)
                low = true;
            else
                r -= 4;
        }
        // Examples: stereo index 8 gives r = 4 and 27 subbands; single-channel index 10 at sample
        // index 0 gives 30; stereo index 4 gives 8, or 12 at sample index 2.
        if (low || r == 1 || r == 2)
            m_nSubbandLimit = m_nSampleIndex == 2 ? 12 : 8;
        else if (m_nSampleIndex == 1 || (r >= 3 && r <= 5))
            m_nSubbandLimit = 27;
        else
            m_nSubbandLimit = 30;
    }
    // Joint stereo only: mode extension 0 to 3 gives bound 4, 8, 12 or 16, cut back to the subband
    // limit; other modes get 0.
    m_nBound = m_nMode == 1 ? 4 * (m_nModeExt + 1) : 0;
    if (m_nBound > m_nSubbandLimit)
        m_nBound = m_nSubbandLimit;

    // Free format and index 15 are not played.  Layers I and II at the lower
    // sampling frequencies are not played either: the frame rules above do
    // not describe them.
    if (m_nBitrateIndex == 0 || m_nBitrateIndex == 15 || (m_nVersion == 0 && m_nLayer != 3)) {
        g_nMp3Error = MP3_ERROR_FILE;
        return false;
    }

    const int bitrate = GetBitrate();
    const int rate = GetSampleRate();
    int length;
    // Whole frame length in bytes, truncated. Example: MPEG-1 Layer III, 128 kbit/s, 44.1 kHz: 144
    // × 128000 / 44100 = 417, plus the padding byte, so the body is 413 or 414.
    if (m_nLayer == 1)
        length = (12 * bitrate / rate + m_nPadding) * 4;
    else if (m_nVersion == 1)
        length = 144 * bitrate / rate + m_nPadding;
    else
        length = 72 * bitrate / rate + m_nPadding;
    m_nBodySize = length - 4;
    if (m_nLayer == 3) {
        // Side-information bytes by version and channel count; the two CRC bytes also come before
        // the main data, e.g. 413 − 32 − 2 = 379.
        int side = m_nVersion == 1 ? (m_nMode == 3 ? 17 : 32) : (m_nMode == 3 ? 9 : 17);
        m_nMainDataSize = m_nBodySize - side - (m_nProtection == 0 ? 2 : 0);
        if (m_nMainDataSize < 0)
            m_nMainDataSize = 0;
    } else {
        m_nMainDataSize = 0;
    }

    if (!stream.ReadFrame(static_cast<uint32_t>(m_nBodySize)))
        return false;

    if (m_nProtection == 0) {
        // The stored CRC is the first 16 bits of the body just read; it is kept for the layer
        // decoder to compare against.
        m_wStoredCrc = static_cast<uint16_t>(stream.GetBits(16));
        // Each frame's check starts afresh: frames read but never checked
        // (at open, inside a seek) leave nothing behind.
        m_bHasCrc = true;
        m_wCrc = 0xFFFF;
        // Seeded with the header word's low 16 bits; the layer decoder adds the protected fields
        // through the pointer handed out below.
        Crc16AddBits(m_wCrc, word & 0xFFFFu, 16);
        if (crc != nullptr)
            *crc = &m_wCrc;
    }

    // The padding table is kept only at sample index 0, the one case Seek scans for.
    if (m_nSampleIndex == 0) {
        const int k = stream.GetFrameIndex();
        if (m_padding.empty()) {
            uint32_t expected = GetFrameCount(stream);
            // The reserve uses the estimate from the first frame's size, capped at 65536 entries;
            // the table can still grow past it.
            m_padding.reserve(expected < 65536 ? expected : 65536);
        }
        // Frames revisited after a seek are skipped, so each entry is written once.
        if (k >= 0 && k == stream.GetHighestFrame()) {
            // Frames are read for the first time in order, so the table
            // grows by one entry; it never relies on the first frame's size.
            const size_t index = static_cast<size_t>(k);
            if (m_padding.size() <= index)
                m_padding.resize(index + 1, 0);
            // Entry k counts padded frames 0 to k: padding flags 0, 1, 1 give 0, 1, 2.
            m_padding[index] = (index > 0 ? m_padding[index - 1] : 0) + static_cast<uint32_t>(m_nPadding);
        }
    }
    return true;
}

uint32_t CMp3Header::GetFrameCount(CMp3Stream& stream)
{
    uint32_t size = 0;
    if (!stream.GetFileSize(size))
        return 0;
    // An ID3v2 tag in front holds no frames.
    size = size > stream.GetOrigin() ? size - stream.GetOrigin() : 0;
    // Unpadded frame length: body plus the 4 header bytes, minus this frame's padding. E.g.
    // 4,000,000 bytes / 417 gives 9592 frames.
    const int length = m_nBodySize - m_nPadding + 4;
    if (length <= 0)
        return 0;
    return size / static_cast<uint32_t>(length);
}

long double CMp3Header::GetLength(CMp3Stream& stream)
{
    // Frame count times ms per frame, e.g. 9592 × 26.12245 ≈ 250,567 ms.
    return static_cast<long double>(GetFrameCount(stream)) * static_cast<long double>(GetMsPerFrame());
}

bool CMp3Header::Seek(CMp3Stream& stream, int frame)
{
    // Other sample indices seek directly with the current body size; sample index 0 scans with the
    // unpadded body size and the padding table.
    if (m_nSampleIndex != 0)
        return stream.SeekDirect(frame, static_cast<uint32_t>(m_nBodySize));
    return stream.SeekScan(frame, static_cast<uint32_t>(m_nBodySize - m_nPadding), *this, m_padding);
}
