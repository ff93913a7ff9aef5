#pragma once
// Frame reader over one music file: a buffered byte reader on the pack
// library's stream record, frame synchronisation, the frame body with a bit
// reader, and seeking by frame number.
#include <cstdint>
#include <vector>

#include "packfile/IFileManager.h"

class CMp3Header;

class CMp3Stream {
public:
    // Largest frame body (Layer II, 384 kbit/s at 32 kHz, padded: 1725 bytes)
    // fits with room to spare.
    static constexpr uint32_t FRAME_BUFFER_BYTES = 1732;

    // Opens the named file of the file manager for reading.  Throws
    // CMp3OpenError (error 3 set) when the file cannot be opened.
    CMp3Stream(const char* name, IFileManager* files);
    ~CMp3Stream();
    CMp3Stream(const CMp3Stream&) = delete;
    CMp3Stream& operator=(const CMp3Stream&) = delete;

    void Close();
    // Back to the first frame of the file.
    bool Rewind();

    // Finds the next frame header (see the sync rules in the source) and
    // returns its four bytes as a big-endian word.
    bool ReadHeader(uint32_t& header, bool matchPattern);
    // Reads the frame body (bytes after the header) into the frame buffer.
    bool ReadFrame(uint32_t bytes);
    // The next n bits (1 to 32) of the frame body, most significant first.
    // Bits past the end of the body read as 0.
    unsigned GetBits(int n);
    // Binds the fields every later header must repeat: sync, version,
    // sampling frequency and the single-channel property.
    void SetPattern(uint32_t header);

    // File size in bytes; false (error 3) when it cannot be had.
    bool GetFileSize(uint32_t& size);
    // Positions the stream so that the next header read reads `frame`.
    bool SeekDirect(int frame, uint32_t bodySize);
    // Seeks through the padding table and reads frames up to `frame`; ends
    // with the target frame read.
    bool SeekScan(int frame, uint32_t unpaddedBodySize, CMp3Header& header, const std::vector<uint32_t>& padding);

    int GetHighestFrame() const { return m_nHighestFrame; }
    int GetFrameIndex() const { return m_nFrameIndex; }
    uint32_t GetFrameLength() const { return m_nFrameLength; }
    uint32_t GetBitPosition() const { return m_nBitPos; }
    const uint8_t* GetFrameBytes() const { return m_frame; }
    // Where the first frame may start: after an ID3v2 tag at the file's
    // start, else 0.
    uint32_t GetOrigin() const { return m_nOrigin; }
    bool IsOpen() const { return m_stream.nFileId != -1; }
    // Bytes taken from the file by header searches and frame reads since
    // the stream was opened.
    uint64_t GetBytesRead() const { return m_nBytesRead; }

    SPackStream m_stream;  // first member: the stream record over the file

private:
    bool MatchesPattern(const uint8_t* b, bool matchPattern) const;
    bool SeekTo(int64_t position);
    void SkipTag();

    IFileManager* m_pFiles = nullptr;
    // Frame body, followed by zeros so the bit reader may look ahead.
    uint8_t m_frame[FRAME_BUFFER_BYTES + 8] = {};
    uint32_t m_nFrameLength = 0;
    uint32_t m_nBitPos = 0;
    uint8_t m_byPattern1 = 0;  // sync and version bits of header byte 1
    uint8_t m_byPattern2 = 0;  // sampling-frequency bits of header byte 2
    bool m_bSingleChannel = false;
    int m_nFrameIndex = -1;
    int m_nHighestFrame = -1;
    uint32_t m_nOrigin = 0;
    uint64_t m_nBytesRead = 0;
};
