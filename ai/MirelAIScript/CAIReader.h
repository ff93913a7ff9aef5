/*
 * Defines the abstract byte source that compiled code is loaded from. Its helpers build
 * fixed-width values from single bytes, so the result does not depend on the host's byte order,
 * and a helper fails whenever the underlying Read fails.
 */
#pragma once
// A source of compiled-code bytes.  Read answers true only when exactly the
// requested count was read.  The helpers read little-endian values.
#include <cstddef>
#include <cstdint>
#include <cstring>

class CAIReader {
public:
    virtual bool Read(void* buffer, size_t count) = 0;

    bool ReadU8(uint8_t& v) { return Read(&v, 1); }
    bool ReadU16(uint16_t& v)
    {
        uint8_t b[2];
        if (!Read(b, 2))
            return false;
        // Bytes 0x34, 0x12 give 0x1234.
        v = static_cast<uint16_t>(b[0] | (b[1] << 8));
        return true;
    }
    bool ReadU32(uint32_t& v)
    {
        uint8_t b[4];
        if (!Read(b, 4))
            return false;
        v = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
            (static_cast<uint32_t>(b[3]) << 24);
        return true;
    }
    bool ReadI32(int32_t& v)
    {
        uint32_t u;
        if (!ReadU32(u))
            return false;
        // The 32 bits are reinterpreted as signed, so 0xFFFFFFFF becomes -1.
        v = static_cast<int32_t>(u);
        return true;
    }
    bool ReadF32(float& v)
    {
        uint32_t u;
        if (!ReadU32(u))
            return false;
        // The float takes the stored bits as they stand; they are reinterpreted, not converted
        // numerically.
        std::memcpy(&v, &u, 4);
        return true;
    }

protected:
    // The destructor is protected and non-virtual, so readers are never deleted through a
    // CAIReader pointer.
    ~CAIReader() = default;
};
