#include "sound/CSssHeader.h"

namespace {
uint32_t Le32(const uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
}  // namespace

bool CSssHeader::Parse(const uint8_t* p, size_t size, uint32_t fileSize)
{
    if (p == nullptr || size < SIZE)
        return false;
    if (Le32(p) != TAG)
        return false;
    m_nDataBytes = Le32(p + 4);
    m_Format = SWaveFormat::Parse(p + 12, true);
    m_Format.cbSize = 0;  // the extra size is ignored
    if (!m_Format.IsPlayablePcm())
        return false;
    if (m_nDataBytes == 0 || fileSize < SIZE || m_nDataBytes > fileSize - SIZE)
        return false;
    return true;
}
