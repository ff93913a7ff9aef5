/*
 * Converts the six ranking records to and from their 96-byte file image, and moves that image
 * between memory and the ranking file. Load zeroes the table through Decode before reading, so
 * every outcome leaves defined records. Save builds the image with Encode and hands it whole to
 * the file replacement.
 */
#include "game/CRankingFile.h"

#include <cstring>

#include "core/LittleEndian.h"
#include "game/CGGameManager.h"
#include "platform/host/FileReplace.h"
#include "platform/host/HostFile.h"
#include "platform/host/HostPath.h"

using le::Put16;
using le::Put32;
using le::U16;
using le::U32;

void CRankingFile::Decode(const uint8_t* bytes, std::size_t size, SRankRecord out[RECORDS])
{
    // Zero-filled so that a short or absent input leaves the missing fields at zero; the copy is
    // capped at FILE_BYTES, so longer input is cut off.
    uint8_t whole[FILE_BYTES] = {};
    if (bytes != nullptr)
        std::memcpy(whole, bytes, size < FILE_BYTES ? size : FILE_BYTES);
    for (int i = 0; i < RECORDS; ++i) {
        // Record i starts at byte 16·i: record 2, for example, spans bytes 32..47, with its score
        // at 40..43.
        const uint8_t* p = whole + i * RECORD_BYTES;
        SRankRecord& r = out[i];
        r.m_nSlot = U16(p);
        for (int k = 0; k < 3; ++k)
            r.m_nLetter[k] = U16(p + 2 + 2 * k);
        r.m_nScore = static_cast<int32_t>(U32(p + 8));
        r.m_nStage = U16(p + 12);
        r.m_nHero = U16(p + 14);
    }
}

CRankingFile::Bytes CRankingFile::Encode(const SRankRecord in[RECORDS])
{
    Bytes b{};
    for (int i = 0; i < RECORDS; ++i) {
        uint8_t* p = b.data() + i * RECORD_BYTES;
        const SRankRecord& r = in[i];
        Put16(p, r.m_nSlot);
        for (int k = 0; k < 3; ++k)
            Put16(p + 2 + 2 * k, r.m_nLetter[k]);
        // The signed score goes out as its bit pattern, and Decode's cast back restores a negative
        // score unchanged.
        Put32(p + 8, static_cast<uint32_t>(r.m_nScore));
        Put16(p + 12, r.m_nStage);
        Put16(p + 14, r.m_nHero);
    }
    return b;
}

bool CRankingFile::Load(const std::string& hostPath, SRankRecord out[RECORDS])
{
    // Clears out before anything is tried, so a false return leaves every record zero.
    Decode(nullptr, 0, out);
    plat::HostFile f;
    if (f.Open(hostPath, plat::HostFile::Mode::Read)) {
        uint8_t bytes[FILE_BYTES];
        const std::size_t n = f.ReadAt(0, bytes, sizeof bytes);
        Decode(bytes, n, out);
        return true;
    }
    // Only a file that is not there is created; one that exists but cannot
    // be read is left alone.
    if (plat::HostPath::FileExists(hostPath))
        return false;
    return f.Open(hostPath, plat::HostFile::Mode::Create);
}

bool CRankingFile::Save(const std::string& hostPath, const SRankRecord in[RECORDS])
{
    const Bytes b = Encode(in);
    return plat::FileReplace::Write(hostPath, b.data(), b.size());
}

std::string CRankingFile::ProgramFolderPath()
{
    const std::string folder = g_pGameManager != nullptr ? g_pGameManager->m_szPath : std::string();
    return plat::HostPath::ToHost(folder + FILE_NAME);
}
