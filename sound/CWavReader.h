#pragma once
// Reader of RIFF WAVE files: the "fmt " chunk (PCM, or any other format with
// its extra bytes) and the "data" chunk, read in pieces.  Every size in the
// file is checked against the file itself before it is used.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "sound/SWaveFormat.h"
#include "sound/VoiceResult.h"

class CWavReader {
public:
    static constexpr int WAVEFILE_READ = 1;
    // Largest "data" chunk accepted.
    static constexpr uint32_t MAX_DATA_BYTES = 64u << 20;

    CWavReader() = default;
    ~CWavReader() { Close(); }
    CWavReader(const CWavReader&) = delete;
    CWavReader& operator=(const CWavReader&) = delete;

    // mode 1: opens the file for reading (host path, or a game path with
    // "\" separators), reads the chunks and rewinds to the data.
    HRESULT Open(const std::string& name, int mode = WAVEFILE_READ);
    // The same over bytes held in memory.
    HRESULT OpenMemory(const uint8_t* data, size_t size);
    void Close();

    // Back to the first byte of the sound's data.
    HRESULT Rewind();
    // Up to size bytes of the data from the current place.
    HRESULT Read(uint8_t* buffer, uint32_t size, uint32_t* got);
    uint32_t GetSize() const { return m_dwSize; }
    const SWaveFormat& GetFormat() const { return m_Format; }
    const std::vector<uint8_t>& GetExtra() const { return m_Extra; }

private:
    HRESULT ReadChunks();
    bool ReadAt(uint64_t pos, void* out, uint32_t bytes);

    std::FILE* m_file = nullptr;
    std::vector<uint8_t> m_mem;
    bool m_bMemory = false;
    uint64_t m_nFileSize = 0;
    SWaveFormat m_Format;
    std::vector<uint8_t> m_Extra;  // extra format bytes of a non-PCM format
    uint64_t m_nDataStart = 0;
    uint32_t m_dwSize = 0;
    uint32_t m_dwPos = 0;
    int m_nMode = 0;
};
