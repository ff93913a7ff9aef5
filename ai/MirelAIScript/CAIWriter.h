#pragma once
// A sink for compiled-code bytes.  Write answers true only when every byte
// was written.  The helpers write little-endian values.
#include <cstddef>
#include <cstdint>
#include <cstring>

class CAIWriter {
public:
    virtual bool Write(const void* buffer, size_t count) = 0;

    bool WriteU8(uint8_t v) { return Write(&v, 1); }
    bool WriteU16(uint16_t v)
    {
        uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
        return Write(b, 2);
    }
    bool WriteU32(uint32_t v)
    {
        uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                        static_cast<uint8_t>(v >> 24)};
        return Write(b, 4);
    }
    bool WriteI32(int32_t v) { return WriteU32(static_cast<uint32_t>(v)); }
    bool WriteF32(float v)
    {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        return WriteU32(u);
    }

protected:
    ~CAIWriter() = default;
};
