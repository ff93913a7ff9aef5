/*
 * Checks a .sss header field by field, stopping at the first failed check and storing its reason
 * in m_pszWhy.
 */
#include "sound/CSssHeader.h"

#include "core/LittleEndian.h"

namespace {

// Sets the reason and returns false, so each check needs one line.
bool Refuse(const char** why, const char* text)
{
    *why = text;
    return false;
}

}  // namespace

bool CSssHeader::Parse(const uint8_t* p, size_t size, uint32_t fileSize)
{
    m_pszWhy = nullptr;
    if (p == nullptr || size < SIZE)
        return Refuse(&m_pszWhy, "the file is shorter than its header");
    if (le::U32(p) != TAG)
        return Refuse(&m_pszWhy, "the file does not start with the sound-effect tag");
    m_nDataBytes = le::U32(p + 4);
    m_Format = SWaveFormat::Parse(p + 12, true);
    m_Format.cbSize = 0;  // the extra size is ignored
    if (const char* why = m_Format.WhyNotPlayable())
        return Refuse(&m_pszWhy, why);
    if (m_nDataBytes == 0)
        return Refuse(&m_pszWhy, "the file holds no sound");
    // fileSize is checked to be at least 44 before the subtraction, so it cannot wrap. For
    // example, with a 1044-byte file, N = 1000 passes and N = 1001 is refused.
    if (fileSize < SIZE || m_nDataBytes > fileSize - SIZE)
        return Refuse(&m_pszWhy, "the sound runs past the end of the file");
    return true;
}
