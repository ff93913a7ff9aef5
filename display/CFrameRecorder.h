#pragma once
// Records presented frames into a capture file ("mmc"): a header with an
// index of every 1000th frame, the palette, then per frame an optional
// scroll step and the bytes that changed since the frame before.
//
// File, little-endian: "1CMM", 1, frame count (written at the end), 10000
// index entries (file offset of frame 0, 1000, 2000 ...; 40012 until set),
// then records: type byte, 32-bit length L, L bytes, L again.  Type 0: the
// 1024-byte palette.  Type 1 (24 bytes): right, down, bytes kept per row,
// rows kept, left, up.  Type 2: 32-bit time, 32-bit pair count, then pairs of
// 16-bit unchanged and changed byte counts, each followed by the changed
// bytes.  The frame's geometry is the canvas's own (rows of width x bytes
// per pixel).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "display/SSurfaceDesc.h"

class CFrameRecorder {
public:
    static constexpr uint32_t kIndexEntries = 10000;
    static constexpr uint32_t kHeaderSize = 12 + 4 * kIndexEntries;
    static constexpr uint32_t kRunLimit = 65530;

    CFrameRecorder() = default;
    ~CFrameRecorder() { Stop(); }

    // Creates (or truncates) the file and writes the header and the palette.
    bool Start(const std::string& hostPath, const uint8_t* pPalette);
    void Stop();
    bool IsRecording() const { return m_pFile != nullptr; }
    // One presented frame of nBytesPerPixel with the scroll since the last one.
    void Capture(const SSurfaceDesc& desc, int nBytesPerPixel, int nScrollX, int nScrollY, uint32_t dwTime);
    uint32_t FrameCount() const { return m_nCounter; }

private:
    void WriteRecord(uint8_t type, const uint8_t* data, uint32_t length);
    bool Fit(int rowBytes, int rows);

    std::FILE* m_pFile = nullptr;
    std::vector<uint8_t> m_Buffer;  // reference image, comparison image, encoded frame
    uint32_t m_nCounter = 0;
    size_t m_nRefOffset = 0;
    size_t m_nCmpOffset = 0;
    size_t m_nOutOffset = 0;
    int m_nRowBytes = 0;
    int m_nRows = 0;
};
