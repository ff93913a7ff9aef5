/*
 * Parses a RIFF WAVE image, from a file or from a copy held in memory, and then hands out its data
 * chunk in pieces. Open and OpenMemory both start with Close, let ReadChunks find the format and
 * data chunks through the bounds-checked ReadAt, and finish with Rewind. Read then serves bytes
 * from m_nDataStart plus the read position. Any failure during opening ends in Close, so a failed
 * reader holds no file and Read and Rewind answer CO_E_NOTINITIALIZED.
 */
#include "sound/CWavReader.h"

#include <algorithm>
#include <cstring>

#include "core/LittleEndian.h"
#include "platform/host/HostPath.h"

// Returns every field to its empty state; Read and Rewind treat an m_nFileSize of 0 as not opened.
void CWavReader::Close()
{
    if (m_file != nullptr)
        std::fclose(m_file);
    m_file = nullptr;
    m_mem.clear();
    m_bMemory = false;
    m_nFileSize = 0;
    m_dwSize = 0;
    m_dwPos = 0;
    m_Extra.clear();
    m_Format = SWaveFormat();
}

HRESULT CWavReader::Open(const std::string& name, int mode)
{
    Close();
    if (mode != WAVEFILE_READ)
        return E_INVALIDARG;  // the writing side has no caller
    m_nMode = mode;
    m_file = std::fopen(plat::HostPath::ToHost(name).c_str(), "rb");
    if (m_file == nullptr)
        return E_FAIL;
    if (std::fseek(m_file, 0, SEEK_END) != 0) {
        Close();
        return E_FAIL;
    }
    // The size comes from seeking to the end; an empty file or a failed ftell fails the open.
    long size = std::ftell(m_file);
    if (size <= 0) {
        Close();
        return E_FAIL;
    }
    m_nFileSize = static_cast<uint64_t>(size);
    HRESULT hr = ReadChunks();
    if (FAILED(hr)) {
        Close();
        return hr;
    }
    return Rewind();
}

HRESULT CWavReader::OpenMemory(const uint8_t* data, size_t size)
{
    Close();
    if (data == nullptr || size == 0)
        return E_INVALIDARG;
    try {
        // The bytes are copied, so the caller's buffer need not outlive the reader; a failed
        // allocation gives E_OUTOFMEMORY.
        m_mem.assign(data, data + size);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    m_bMemory = true;
    m_nMode = WAVEFILE_READ;
    m_nFileSize = size;
    HRESULT hr = ReadChunks();
    if (FAILED(hr)) {
        Close();
        return hr;
    }
    return Rewind();
}

bool CWavReader::ReadAt(uint64_t pos, void* out, uint32_t bytes)
{
    // pos is compared first so that m_nFileSize - pos cannot wrap; a read reaching past the end
    // fails, e.g. 8 bytes at 96 of a 100-byte file.
    if (pos > m_nFileSize || bytes > m_nFileSize - pos)
        return false;
    if (m_bMemory) {
        std::memcpy(out, m_mem.data() + pos, bytes);
        return true;
    }
    if (m_file == nullptr || std::fseek(m_file, static_cast<long>(pos), SEEK_SET) != 0)
        return false;
    return std::fread(out, 1, bytes, m_file) == bytes;
}

HRESULT CWavReader::ReadChunks()
{
    uint8_t riff[12];
    if (!ReadAt(0, riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return E_FAIL;
    // The RIFF chunk's contents end at its size or at the end of the file.
    uint64_t end = 8 + static_cast<uint64_t>(le::U32(riff + 4));
    if (end > m_nFileSize)
        end = m_nFileSize;
    bool haveFormat = false;
    bool haveData = false;
    uint64_t pos = 12;
    // A chunk header must fit wholly before end, so a trailing fragment shorter than 8 bytes ends
    // the scan.
    while (pos + 8 <= end) {
        uint8_t ck[8];
        if (!ReadAt(pos, ck, 8))
            return E_FAIL;
        uint32_t size = le::U32(ck + 4);
        uint64_t body = pos + 8;
        // Only the first fmt and data chunks count; later ones are stepped over by their size like
        // any unknown chunk.
        if (std::memcmp(ck, "fmt ", 4) == 0 && !haveFormat) {
            if (size < 16 || body + size > end)
                return E_FAIL;
            uint8_t f[16];
            if (!ReadAt(body, f, 16))
                return E_FAIL;
            m_Format = SWaveFormat::Parse(f, false);
            if (m_Format.wFormatTag != SWaveFormat::FORMAT_PCM) {
                uint8_t ex[2];
                // A non-PCM format must carry the 2-byte extra-size field, and the extra bytes it
                // counts must lie inside the chunk: with size 20 an extra of 2 fits (18 + 2), but
                // 3 fails.
                if (size < 18 || !ReadAt(body + 16, ex, 2))
                    return E_FAIL;
                uint16_t extra = static_cast<uint16_t>(ex[0] | (ex[1] << 8));
                if (18u + extra > size)
                    return E_FAIL;
                m_Format.cbSize = extra;
                m_Extra.resize(extra);
                if (extra > 0 && !ReadAt(body + 18, m_Extra.data(), extra))
                    return E_FAIL;
            }
            haveFormat = true;
        } else if (std::memcmp(ck, "data", 4) == 0 && !haveData) {
            if (size > MAX_DATA_BYTES)
                return E_OUTOFMEMORY;
            // A data chunk that claims more than the file holds plays what
            // is there; the sound buffer pads the rest with silence.
            m_nDataStart = body;
            m_dwSize = size;
            haveData = true;
        }
        // An odd size skips one pad byte: a 17-byte chunk whose body starts at 36 puts the next
        // header at 54.
        pos = body + size + (size & 1u);  // chunks are word-aligned
    }
    // Both chunks must have been seen, in either order.
    if (!haveFormat || !haveData)
        return E_FAIL;
    return S_OK;
}

HRESULT CWavReader::Rewind()
{
    if (m_nFileSize == 0)
        return CO_E_NOTINITIALIZED;
    m_dwPos = 0;
    return S_OK;
}

HRESULT CWavReader::Read(uint8_t* buffer, uint32_t size, uint32_t* got)
{
    if (got != nullptr)
        *got = 0;
    if (m_nFileSize == 0)
        return CO_E_NOTINITIALIZED;
    if (buffer == nullptr && size > 0)
        return E_INVALIDARG;
    // n is the smaller of the bytes left in the chunk and those asked: with 1000 bytes, 900
    // already read and 256 asked, n is 100.
    uint32_t n = m_dwSize - m_dwPos < size ? m_dwSize - m_dwPos : size;
    if (n > 0) {
        // A file that shrank since it was opened gives what is left.
        uint64_t start = m_nDataStart + m_dwPos;
        uint32_t avail = start >= m_nFileSize ? 0 : static_cast<uint32_t>(std::min<uint64_t>(n, m_nFileSize - start));
        if (!m_bMemory && m_file != nullptr && std::fseek(m_file, static_cast<long>(start), SEEK_SET) == 0)
            avail = static_cast<uint32_t>(std::fread(buffer, 1, avail, m_file));
        else if (m_bMemory)
            std::memcpy(buffer, m_mem.data() + start, avail);
        else
            avail = 0;
        n = avail;
    }
    // The position advances only by what was actually delivered.
    m_dwPos += n;
    if (got != nullptr)
        *got = n;
    return S_OK;
}
