#include "game/CProgressFile.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "core/DecimalNumber.h"
#include "game/CGGameManager.h"
#include "platform/host/FileReplace.h"
#include "platform/host/HostFile.h"
#include "platform/host/HostPath.h"

namespace {

bool IsBlank(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// Reads a number the way a "%d" scan does, one byte at a time, without
// overflow: leading zeros are dropped and digits past what the kept text can
// hold only keep it beyond every value.
class CNumberScan {
public:
    enum class Step { More, Done };

    Step Feed(uint8_t c)
    {
        switch (m_phase) {
        case Phase::Blanks:
            if (IsBlank(c))
                return Step::More;
            m_phase = Phase::Sign;
            [[fallthrough]];
        case Phase::Sign:
            m_phase = Phase::Digits;
            if (c == '-' || c == '+') {
                m_negative = c == '-';
                return Step::More;
            }
            [[fallthrough]];
        case Phase::Digits:
            if (!IsDigit(c))
                return Step::Done;
            m_digits = true;
            if (c == '0' && m_len == 0)
                return Step::More;
            if (m_len < MAX_KEPT)
                m_kept[m_len++] = static_cast<char>(c);
            return Step::More;
        }
        return Step::Done;
    }

    bool Value(uint32_t& value) const
    {
        if (!m_digits)
            return false;
        char text[MAX_KEPT + 1];
        std::size_t n = 0;
        if (m_negative)
            text[n++] = '-';
        if (m_len == 0)
            text[n++] = '0';
        for (std::size_t i = 0; i < m_len; ++i)
            text[n++] = m_kept[i];
        // The value as the game writes it ("%d") or as unsigned; outside
        // both it is damage, and counts as no number.
        const SDecimal d = ReadDecimal(std::string_view(text, n), INT32_MIN, UINT32_MAX);
        if (!d.fits)
            return false;
        value = static_cast<uint32_t>(d.value);
        return true;
    }

private:
    // More significant digits than any value of the file has: the number
    // lies beyond them either way.
    static constexpr std::size_t MAX_KEPT = 24;
    enum class Phase { Blanks, Sign, Digits };
    Phase m_phase = Phase::Blanks;
    bool m_negative = false;
    bool m_digits = false;
    char m_kept[MAX_KEPT] = {};
    std::size_t m_len = 0;
};

}  // namespace

bool CProgressFile::Parse(const uint8_t* bytes, std::size_t size, uint32_t& value)
{
    CNumberScan scan;
    for (std::size_t i = 0; i < size && bytes != nullptr; ++i)
        if (scan.Feed(bytes[i]) == CNumberScan::Step::Done)
            break;
    return scan.Value(value);
}

CProgressFile::Result CProgressFile::Load(const std::string& hostPath, uint32_t& value)
{
    plat::HostFile f;
    if (f.Open(hostPath, plat::HostFile::Mode::Read)) {
        CNumberScan scan;
        uint8_t chunk[4096];
        uint64_t at = 0;
        bool done = false;
        while (!done) {
            const std::size_t n = f.ReadAt(at, chunk, sizeof chunk);
            for (std::size_t i = 0; i < n && !done; ++i)
                done = scan.Feed(chunk[i]) == CNumberScan::Step::Done;
            if (n < sizeof chunk)
                break;
            at += n;
        }
        return scan.Value(value) ? Result::Read : Result::NoNumber;
    }
    value = 0;
    // Only a file that is not there is created: one that exists but cannot
    // be read keeps its bytes.
    if (plat::HostPath::FileExists(hostPath))
        return Result::Unusable;
    return plat::FileReplace::Write(hostPath, "0", 1) ? Result::Created : Result::Unusable;
}

bool CProgressFile::Save(const std::string& hostPath, uint32_t value)
{
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(value));
    return n > 0 && plat::FileReplace::Write(hostPath, text, static_cast<std::size_t>(n));
}

uint32_t CProgressFile::Merge(uint32_t a, uint32_t b)
{
    uint32_t out = 0;
    for (uint32_t shift = 0; shift < 32; shift += 8)
        out |= std::max((a >> shift) & 0xFFu, (b >> shift) & 0xFFu) << shift;
    return out;
}

int CProgressFile::Chapter(uint32_t progress, int difficulty)
{
    if (difficulty < 0 || difficulty > 2)
        return 0;
    const int byte = static_cast<int>((progress >> (8 * difficulty)) & 0xFF);
    return byte > LAST_CHAPTER ? LAST_CHAPTER : byte;
}

std::string CProgressFile::ProgramFolderPath()
{
    const std::string folder = g_pGameManager != nullptr ? g_pGameManager->m_szPath : std::string();
    return plat::HostPath::ToHost(folder + FILE_NAME);
}
