#include "sound/CSssHeader.h"

#include "core/LittleEndian.h"

bool CSssHeader::Parse(const uint8_t* p, size_t size, uint32_t fileSize)
{
    if (p == nullptr || size < SIZE)
        return false;
    if (le::U32(p) != TAG)
        return false;
    m_nDataBytes = le::U32(p + 4);
    m_Format = SWaveFormat::Parse(p + 12, true);
    m_Format.cbSize = 0;  // the extra size is ignored
    if (!m_Format.IsPlayablePcm())
        return false;
    if (m_nDataBytes == 0 || fileSize < SIZE || m_nDataBytes > fileSize - SIZE)
        return false;
    return true;
}
