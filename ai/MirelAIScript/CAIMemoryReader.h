#pragma once
// Reads compiled code from a caller's buffer.
#include "ai/MirelAIScript/CAIReader.h"

class CAIMemoryReader : public CAIReader {
public:
    CAIMemoryReader() = default;
    CAIMemoryReader(const void* buffer, size_t size) { SetBuffer(buffer, size); }

    void SetBuffer(const void* buffer, size_t size)
    {
        m_pData = static_cast<const uint8_t*>(buffer);
        m_nRemaining = buffer != nullptr ? size : 0;
    }
    // Copies and advances when at least count bytes remain; otherwise the
    // rest is dropped and the read fails.
    bool Read(void* buffer, size_t count) override
    {
        if (count > m_nRemaining) {
            m_nRemaining = 0;
            return false;
        }
        if (count != 0) {
            std::memcpy(buffer, m_pData, count);
            m_pData += count;
            m_nRemaining -= count;
        }
        return true;
    }
    size_t Remaining() const { return m_nRemaining; }

private:
    const uint8_t* m_pData = nullptr;
    size_t m_nRemaining = 0;
};
