/*
 * Opens a music file through the file manager, skips a leading ID3v2 tag and reads the file frame
 * by frame. ReadHeader slides byte by byte to the next acceptable header, ReadFrame pulls the body
 * into a zero-padded buffer, and GetBits reads that buffer most significant bit first. Once
 * SetPattern has stored the first header's fields, later searches demand they repeat. Every file
 * position is counted from the tag's end (m_nOrigin): SeekDirect uses a fixed frame length, and
 * SeekScan adds a padding table entry and reads headers forward when the target lies past the
 * highest frame seen. Failures set MP3_ERROR_FILE and return false.
 */
#include "sound/CMp3Stream.h"

#include <climits>
#include <cstring>

#include "sound/CMp3Header.h"
#include "sound/CMp3OpenError.h"
#include "sound/Mp3Error.h"

CMp3Stream::CMp3Stream(const char* name, IFileManager* files) : m_pFiles(files)
{
    PackStreamInit(&m_stream);
    if (files == nullptr || name == nullptr || !files->OpenFileStream(&m_stream, name, GENERIC_READ, 0)) {
        g_nMp3Error = MP3_ERROR_FILE;
        // Closes the stream record only when the failed open left a file id in it.
        if (files != nullptr && m_stream.nFileId != -1)
            PackStreamClose(&m_stream);
        m_stream.nFileId = -1;
        throw CMp3OpenError("cannot open the music file");
    }
    SkipTag();
}

CMp3Stream::~CMp3Stream() { Close(); }

void CMp3Stream::Close()
{
    PackStreamClose(&m_stream);
    m_stream.nFileId = -1;
}

// An ID3v2 tag ("ID3", version, flags, four 7-bit size bytes) at the start
// of the file may hold byte patterns that look like frame headers.  The
// stream origin moves behind it; everything else reads as before.
void CMp3Stream::SkipTag()
{
    uint8_t tag[10];
    uint32_t got = PackStreamRead(&m_stream, tag, sizeof tag);
    uint32_t origin = 0;
    // The size bytes must each have the top bit clear, since each carries only 7 bits.
    if (got == sizeof tag && tag[0] == 'I' && tag[1] == 'D' && tag[2] == '3' && tag[3] != 0xFF && tag[4] != 0xFF &&
        (tag[6] | tag[7] | tag[8] | tag[9]) < 0x80) {
        // Example: size bytes 00 00 02 01 give 2*128 + 1 = 257, so the origin is 10 + 257 = 267,
        // or 277 when flag bit 4 (a footer) is set.
        uint32_t size = (uint32_t(tag[6]) << 21) | (uint32_t(tag[7]) << 14) | (uint32_t(tag[8]) << 7) | tag[9];
        origin = 10 + size + ((tag[5] & 0x10) != 0 ? 10 : 0);
    }
    m_nOrigin = origin;
    PackStreamRealign(&m_stream);
    // Without a tag the origin is 0, so the ten bytes just read are read again as audio.
    m_pFiles->SetFilePointer(m_stream.nFileId, static_cast<int>(origin), FILE_BEGIN);
}

bool CMp3Stream::SeekTo(int64_t position)
{
    // Positions are limited to the int range because SetFilePointer takes an int.
    if (!IsOpen() || position < 0 || position > INT_MAX) {
        g_nMp3Error = MP3_ERROR_FILE;
        return false;
    }
    PackStreamRealign(&m_stream);
    if (m_pFiles->SetFilePointer(m_stream.nFileId, static_cast<int>(position), FILE_BEGIN) == -1) {
        g_nMp3Error = MP3_ERROR_FILE;
        return false;
    }
    return true;
}

bool CMp3Stream::Rewind()
{
    if (!SeekTo(m_nOrigin))
        return false;
    m_nBitPos = 0;
    // Frame counters start over, so the next header found is frame 0.
    m_nFrameIndex = -1;
    m_nHighestFrame = -1;
    return true;
}

bool CMp3Stream::MatchesPattern(const uint8_t* b, bool matchPattern) const
{
    if (b[0] != 0xFF || b[1] == 0xFF)
        return false;
    // Layer bits 00 are reserved: no decoder and no frame length exist for them.
    if ((b[1] & 0x06) == 0)
        return false;
    // Without a pattern, only the twelve sync bits (0xFF and a high nibble of 0xF) are checked.
    if (!matchPattern)
        return (b[1] & 0xF0) == 0xF0;
    // With a pattern, byte 1's top five bits, byte 2's sampling-frequency bits and whether the
    // mode bits are 11 (single channel) must equal what SetPattern stored.
    return (b[1] & 0xF8) == m_byPattern1 && (b[2] & 0x0C) == m_byPattern2 &&
           ((b[3] & 0xC0) == 0xC0) == m_bSingleChannel;
}

bool CMp3Stream::ReadHeader(uint32_t& header, bool matchPattern)
{
    uint8_t b[4];
    uint32_t got = PackStreamRead(&m_stream, b, 4);
    m_nBytesRead += got;
    if (got < 4) {
        g_nMp3Error = MP3_ERROR_FILE;
        return false;
    }
    // Each failed try moves on by one byte, inside the stream's buffer.
    while (!MatchesPattern(b, matchPattern)) {
        b[0] = b[1];
        b[1] = b[2];
        b[2] = b[3];
        if (PackStreamRead(&m_stream, &b[3], 1) < 1) {
            g_nMp3Error = MP3_ERROR_FILE;
            return false;
        }
        ++m_nBytesRead;
    }
    // The header's first byte ends up as the word's most significant byte.
    header = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
    ++m_nFrameIndex;
    // m_nHighestFrame keeps the furthest frame reached, which SeekScan uses to tell whether it
    // must read forward.
    if (m_nFrameIndex > m_nHighestFrame)
        m_nHighestFrame = m_nFrameIndex;
    return true;
}

void CMp3Stream::SetPattern(uint32_t header)
{
    m_byPattern1 = static_cast<uint8_t>((header >> 16) & 0xF8);
    m_byPattern2 = static_cast<uint8_t>((header >> 8) & 0x0C);
    m_bSingleChannel = (header & 0xC0) == 0xC0;
}

bool CMp3Stream::ReadFrame(uint32_t bytes)
{
    if (bytes == 0 || bytes > FRAME_BUFFER_BYTES) {
        g_nMp3Error = MP3_ERROR_FILE;
        return false;
    }
    uint32_t got = PackStreamRead(&m_stream, m_frame, bytes);
    m_nBytesRead += got;
    // Zeroes the rest of the buffer, including the 8 look-ahead bytes, so a short read leaves
    // zeros behind what arrived.
    std::memset(m_frame + got, 0, sizeof m_frame - got);
    m_nFrameLength = bytes;
    m_nBitPos = 0;
    // The length and bit position are set even when the read comes up short.
    if (got < bytes) {
        g_nMp3Error = MP3_ERROR_FILE;
        return false;
    }
    return true;
}

unsigned CMp3Stream::GetBits(int n)
{
    if (n <= 0)
        return 0;
    uint32_t pos = m_nBitPos;
    // The position advances even when the read lies past the end.
    m_nBitPos = pos + static_cast<uint32_t>(n);
    if (pos >= m_nFrameLength * 8)
        return 0;
    // The buffer is zero behind the body, so bits past its end read as 0.
    const uint8_t* p = m_frame + (pos >> 3);
    // Five bytes cover any n up to 32 after a shift of up to 7; p[4] may lie past the body but
    // stays inside the zeroed buffer. Example: pos 13, n 4 gives p = byte 1, a shift left by 5 and
    // the top 4 bits, which are bits 5 to 8 counted from byte 1's top.
    uint64_t v = (uint64_t(p[0]) << 56) | (uint64_t(p[1]) << 48) | (uint64_t(p[2]) << 40) | (uint64_t(p[3]) << 32) |
                 (uint64_t(p[4]) << 24);
    return static_cast<unsigned>((v << (pos & 7)) >> (64 - n));
}

bool CMp3Stream::GetFileSize(uint32_t& size)
{
    if (!IsOpen()) {
        g_nMp3Error = MP3_ERROR_FILE;
        return false;
    }
    uint32_t high = 0;
    size = m_pFiles->GetFileSize(m_stream.nFileId, &high);
    // 0xFFFFFFFF marks failure; the high word is fetched but not used.
    if (size == 0xFFFFFFFFu) {
        g_nMp3Error = MP3_ERROR_FILE;
        return false;
    }
    return true;
}

bool CMp3Stream::SeekDirect(int frame, uint32_t bodySize)
{
    if (frame < 0) {
        g_nMp3Error = MP3_ERROR_FILE;
        return false;
    }
    // One less than the target, because ReadHeader increments the index on each header it finds.
    m_nFrameIndex = frame - 1;
    // Each frame takes body plus 4 header bytes: frame 10 with a 413-byte body starts at origin +
    // 10 * 417 = origin + 4170.
    return SeekTo(int64_t(m_nOrigin) + int64_t(frame) * (int64_t(bodySize) + 4));
}

bool CMp3Stream::SeekScan(int frame, uint32_t unpaddedBodySize, CMp3Header& header,
                          const std::vector<uint32_t>& padding)
{
    if (frame < 0) {
        g_nMp3Error = MP3_ERROR_FILE;
        return false;
    }
    // The padding table's entry for frame k, or 0 for any index outside the table, including -1
    // before the first frame.
    auto padded = [&](int k) -> int64_t {
        return (k >= 0 && static_cast<size_t>(k) < padding.size()) ? padding[static_cast<size_t>(k)] : 0;
    };
    const int64_t length = int64_t(unpaddedBodySize) + 4;
    uint16_t* crc = nullptr;
    // Target not yet reached: seek to just after the highest known frame, then read headers until
    // the highest frame equals the target, so the target's header is the last one read.
    if (m_nHighestFrame < frame) {
        int highest = m_nHighestFrame;
        if (!SeekTo(int64_t(m_nOrigin) + int64_t(highest + 1) * length + padded(highest)))
            return false;
        m_nFrameIndex = highest;
        while (m_nHighestFrame < frame) {
            if (!header.Read(*this, &crc)) {
                g_nMp3Error = MP3_ERROR_FILE;
                return false;
            }
        }
        return true;
    }
    // Target already passed once: seek straight to it, using the previous frame's padding entry,
    // and read its header.
    if (!SeekTo(int64_t(m_nOrigin) + int64_t(frame) * length + padded(frame - 1)))
        return false;
    m_nFrameIndex = frame - 1;
    if (!header.Read(*this, &crc)) {
        g_nMp3Error = MP3_ERROR_FILE;
        return false;
    }
    return true;
}
