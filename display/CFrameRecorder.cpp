/*
 * Writes the capture file through one open stream. Start lays down the header, the index and the
 * palette record. Each Capture appends an optional scroll record and then a change record, and
 * Stop patches the frame count at offset 8 and closes the file. Capture diffs the canvas against a
 * comparison image kept in m_Buffer, so a change of geometry makes Fit rebuild the buffer and that
 * frame goes out in full.
 */
#include "display/CFrameRecorder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

void Put32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

void Put16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

bool CFrameRecorder::Start(const std::string& path, const uint8_t* pPalette)
{
    Stop();
    // The file is created or truncated with "wb", then reopened "rb+" so Stop and the index
    // updates can seek back and rewrite the header in place.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    std::fclose(f);
    m_pFile = std::fopen(path.c_str(), "rb+");
    if (m_pFile == nullptr)
        return false;
    std::vector<uint8_t> header(kHeaderSize);
    std::memcpy(header.data(), "1CMM", 4);
    Put32(header.data() + 4, 1);
    Put32(header.data() + 8, 0);
    // Each entry starts at kHeaderSize (12 + 40000 = 40012), the offset where the palette record
    // begins.
    for (uint32_t i = 0; i < kIndexEntries; ++i)
        Put32(header.data() + 12 + 4 * i, kHeaderSize);
    std::fwrite(header.data(), 1, header.size(), m_pFile);
    uint8_t palette[1024] = {};
    if (pPalette != nullptr)
        std::memcpy(palette, pPalette, sizeof palette);
    WriteRecord(0, palette, sizeof palette);
    m_nCounter = 0;
    m_nRowBytes = m_nRows = 0;
    m_Buffer.clear();
    return true;
}

void CFrameRecorder::Stop()
{
    if (m_pFile != nullptr) {
        uint8_t count[4];
        Put32(count, m_nCounter);
        std::fseek(m_pFile, 8, SEEK_SET);
        std::fwrite(count, 1, 4, m_pFile);
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    m_Buffer.clear();
    m_Buffer.shrink_to_fit();
    m_nCounter = 0;
    m_nRefOffset = 0;
    m_nCmpOffset = 0;
}

void CFrameRecorder::WriteRecord(uint8_t type, const uint8_t* data, uint32_t length)
{
    // The length is written again after the payload, so a 24-byte scroll record takes 5 + 24 + 4 =
    // 33 bytes.
    uint8_t head[5] = {type};
    Put32(head + 1, length);
    std::fwrite(head, 1, 5, m_pFile);
    if (length != 0)
        std::fwrite(data, 1, length, m_pFile);
    std::fwrite(head + 1, 1, 4, m_pFile);
}

// The work buffer for this geometry: both images and the worst encoded frame.
bool CFrameRecorder::Fit(int rowBytes, int rows)
{
    // Returns true only when the geometry changed or no buffer exists yet, and Capture then sends
    // a full frame.
    if (rowBytes == m_nRowBytes && rows == m_nRows && !m_Buffer.empty())
        return false;
    const size_t frame = static_cast<size_t>(rowBytes) * rows;
    // Room for the frame, plus a 4-byte pair header per started kRunLimit bytes plus one, plus 16
    // more; 640 x 480 x 1 = 307200 bytes adds 4 * 6 + 16 = 40.
    const size_t worst = frame + 4 * ((frame + kRunLimit - 1) / kRunLimit + 1) + 16;
    // The reference image sits at 0, the comparison image at frame and the output at 2 * frame,
    // all zeroed.
    m_Buffer.assign(2 * frame + worst, 0);
    m_nRowBytes = rowBytes;
    m_nRows = rows;
    m_nRefOffset = 0;
    m_nCmpOffset = frame;
    m_nOutOffset = 2 * frame;
    return true;
}

void CFrameRecorder::Capture(const SSurfaceDesc& d, int bpp, int sx, int sy, uint32_t time)
{
    if (m_pFile == nullptr || d.pBits == nullptr || d.nWidth <= 0 || d.nHeight <= 0 || bpp <= 0 ||
        static_cast<int64_t>(d.nWidth) * bpp > d.nPitch)
        return;
    const int rowBytes = d.nWidth * bpp, rows = d.nHeight;
    const size_t frame = static_cast<size_t>(rowBytes) * rows;
    bool full = Fit(rowBytes, rows);
    uint8_t* ref = m_Buffer.data() + m_nRefOffset;
    uint8_t* cmp = m_Buffer.data() + m_nCmpOffset;
    // Every 1000th frame is a key frame: both images are zeroed, so every nonzero byte of the
    // canvas counts as changed.
    if (m_nCounter % 1000 == 0)
        full = true;
    if (full) {
        // Indexed up to entry 9999; later key frames are not indexed.
        if (m_nCounter % 1000 == 0 && m_nCounter / 1000 < kIndexEntries) {
            // The index entry for this key frame gets the current end of the file; frame 3000
            // writes at offset 12 + 4 * 3 = 24.
            long pos = std::ftell(m_pFile);
            uint8_t v[4];
            Put32(v, static_cast<uint32_t>(pos));
            std::fseek(m_pFile, static_cast<long>(12 + 4 * (m_nCounter / 1000)), SEEK_SET);
            std::fwrite(v, 1, 4, m_pFile);
            std::fseek(m_pFile, pos, SEEK_SET);
        }
        std::memset(ref, 0, frame);
        std::memset(cmp, 0, frame);
    } else if (sx != 0 || sy != 0) {
        // The comparison image is shifted by the scroll so that moved content need not be resent.
        // With sx = 2, bpp = 2 and 640 bytes per row, 636 bytes per row are copied from column 4
        // to column 0. When fewer than 6 bytes or rows would be kept, no shift is made.
        const int64_t shiftBytes = static_cast<int64_t>(std::abs(static_cast<int64_t>(sx))) * bpp;
        const int64_t kept = rowBytes - shiftBytes;
        const int64_t keptRows = rows - std::abs(static_cast<int64_t>(sy));
        if (kept >= 6 && keptRows >= 6) {
            // The copy in ref is a snapshot, so the shift never reads bytes it has already
            // overwritten.
            std::memcpy(ref, cmp, frame);
            for (int64_t r = 0; r < keptRows; ++r) {
                const int64_t srcRow = sy > 0 ? r + sy : r, dstRow = sy > 0 ? r : r - sy;
                const int64_t srcCol = sx > 0 ? shiftBytes : 0, dstCol = sx > 0 ? 0 : shiftBytes;
                std::memcpy(cmp + dstRow * rowBytes + dstCol, ref + srcRow * rowBytes + srcCol,
                            static_cast<size_t>(kept));
            }
            uint8_t rec[24];
            Put32(rec, sx > 0 ? static_cast<uint32_t>(sx) : 0);
            Put32(rec + 4, sy > 0 ? static_cast<uint32_t>(sy) : 0);
            Put32(rec + 8, static_cast<uint32_t>(kept));
            Put32(rec + 12, static_cast<uint32_t>(keptRows));
            Put32(rec + 16, sx < 0 ? static_cast<uint32_t>(-static_cast<int64_t>(sx)) : 0);
            Put32(rec + 20, sy < 0 ? static_cast<uint32_t>(-static_cast<int64_t>(sy)) : 0);
            WriteRecord(1, rec, sizeof rec);
        }
    }
    // Runs of unchanged and changed bytes, compared a word at a time.  Each
    // pair's header is reserved first and its changed bytes follow it.
    uint8_t* out = m_Buffer.data() + m_nOutOffset;
    // Bytes 0..7 are left for the time and pair count, and the first pair header is reserved at 8.
    size_t o = 8;
    uint32_t pairs = 0;
    uint32_t unchanged = 0, changed = 0;
    bool inChanged = false;
    size_t headerAt = o;
    o += 4;
    auto flushPair = [&] {
        Put16(out + headerAt, unchanged);
        Put16(out + headerAt + 2, changed);
        ++pairs;
        headerAt = o;
        o += 4;
        unchanged = changed = 0;
    };
    for (int r = 0; r < rows; ++r) {
        const uint8_t* src = static_cast<const uint8_t*>(d.pBits) + static_cast<intptr_t>(r) * d.nPitch;
        uint8_t* c = cmp + static_cast<size_t>(r) * rowBytes;
        for (int x = 0; x < rowBytes;) {
            const int n = std::min(4, rowBytes - x);
            // All n bytes of a word join the same run, even when only one of them differs.
            const bool diff = std::memcmp(src + x, c + x, static_cast<size_t>(n)) != 0;
            for (int k = 0; k < n; ++k) {
                if (diff) {
                    if (changed >= kRunLimit)
                        flushPair();  // a run of 0 unchanged bytes follows
                    out[o++] = src[x + k];
                    ++changed;
                    inChanged = true;
                } else {
                    if (inChanged || unchanged >= kRunLimit) {
                        flushPair();
                        inChanged = false;
                    }
                    ++unchanged;
                }
            }
            if (diff)
                std::memcpy(c + x, src + x, static_cast<size_t>(n));
            x += n;
        }
    }
    // The last pair (possibly without changed bytes).
    Put16(out + headerAt, unchanged);
    Put16(out + headerAt + 2, changed);
    ++pairs;
    Put32(out, time);
    Put32(out + 4, pairs);
    WriteRecord(2, out, static_cast<uint32_t>(o));
    ++m_nCounter;
}
