#pragma once
// Writes compiled code into a caller's buffer of fixed capacity.
#include "ai/MirelAIScript/CAIWriter.h"

class CAIMemoryWriter : public CAIWriter {
public:
    CAIMemoryWriter() = default;
    CAIMemoryWriter(void* buffer, size_t capacity) { SetBuffer(buffer, capacity); }

    void SetBuffer(void* buffer, size_t capacity)
    {
        m_pData = static_cast<uint8_t*>(buffer);
        m_nCapacity = buffer != nullptr ? capacity : 0;
        m_nUsed = 0;
    }
    // Copies when the bytes fit; otherwise the rest of the buffer is given
    // up and the write fails.
    bool Write(const void* buffer, size_t count) override
    {
        if (count > m_nCapacity - m_nUsed) {
            m_nUsed = m_nCapacity;
            return false;
        }
        if (count != 0) {
            std::memcpy(m_pData + m_nUsed, buffer, count);
            m_nUsed += count;
        }
        return true;
    }
    size_t Size() const { return m_nUsed; }

private:
    uint8_t* m_pData = nullptr;
    size_t m_nCapacity = 0;
    size_t m_nUsed = 0;
};
