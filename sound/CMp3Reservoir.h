#pragma once
// Bit reservoir of Layer III: a ring of 4096 bytes into which each frame's
// main data is put, read bit by bit by the scale-factor and Huffman readers.
#include <cstdint>
#include <cstring>

class CMp3Reservoir {
public:
    static constexpr uint32_t SIZE = 4096;

    CMp3Reservoir() { std::memset(m_buf, 0, sizeof m_buf); }

    void PutByte(unsigned value)
    {
        const uint32_t w = m_nWrite;
        m_buf[w] = static_cast<uint8_t>(value);
        if (w < 8)
            m_buf[SIZE + w] = static_cast<uint8_t>(value);  // mirror for look-ahead across the wrap
        m_nWrite = (w + 1) & (SIZE - 1);
        ++m_nWritten;
    }
    void PutBytes(const uint8_t* data, uint32_t n)
    {
        // Beyond one turn of the ring only the last SIZE bytes stay.
        if (n > SIZE) {
            m_nWrite = (m_nWrite + (n - SIZE)) & (SIZE - 1);
            m_nWritten += n - SIZE;
            data += n - SIZE;
            n = SIZE;
        }
        while (n > 0) {
            const uint32_t w = m_nWrite;
            const uint32_t run = n < SIZE - w ? n : SIZE - w;
            std::memcpy(m_buf + w, data, run);
            if (w < 8)
                std::memcpy(m_buf + SIZE + w, data, (8 - w) < run ? 8 - w : run);
            m_nWrite = (w + run) & (SIZE - 1);
            m_nWritten += run;
            data += run;
            n -= run;
        }
    }

    // The next 32 bits without taking them.
    uint32_t Peek32() const
    {
        uint64_t v;
        std::memcpy(&v, m_buf + ((m_nBitsRead >> 3) & (SIZE - 1)), sizeof v);
        v = __builtin_bswap64(v);  // the ring holds bytes in stream order
        return static_cast<uint32_t>((v << (m_nBitsRead & 7)) >> 32);
    }
    // The next 57 bits (and more) at the top of a 64-bit word, without taking them.
    uint64_t Peek57() const { return Peek57At(m_buf, m_nBitsRead); }
    // The same from a ring at a bit count, for loops that keep the read
    // position in a local and put it back with SetBitsRead.
    static uint64_t Peek57At(const uint8_t* ring, uint64_t bit)
    {
        uint64_t v;
        std::memcpy(&v, ring + ((bit >> 3) & (SIZE - 1)), sizeof v);
        return __builtin_bswap64(v) << (bit & 7);
    }
    const uint8_t* Ring() const { return m_buf; }
    void SetBitsRead(uint64_t bits) { m_nBitsRead = bits; }
    void Skip(int n) { m_nBitsRead += static_cast<uint64_t>(n); }

    // n from 0 to 32 bits, most significant first.
    unsigned GetBits(int n)
    {
        if (n <= 0)
            return 0;
        unsigned v = Peek32() >> (32 - n);
        m_nBitsRead += static_cast<uint64_t>(n);
        return v;
    }
    unsigned Get1Bit() { return GetBits(1); }
    void RewindBits(int n) { m_nBitsRead -= static_cast<uint64_t>(n); }
    void RewindBytes(int n) { m_nBitsRead -= static_cast<uint64_t>(n) * 8; }

    // Running count of bits read, and of bytes put in.
    uint64_t BitsRead() const { return m_nBitsRead; }
    uint64_t BytesWritten() const { return m_nWritten; }
    // Moves the read position to a byte count (between what is held).
    void SetReadByte(uint64_t byte) { m_nBitsRead = byte * 8; }

private:
    uint8_t m_buf[SIZE + 8];
    uint32_t m_nWrite = 0;
    uint64_t m_nWritten = 0;
    uint64_t m_nBitsRead = 0;
};
