// The pack archive object: making, opening and closing a pack (its header
// read and checked), and the checks before an operation.  The rest of the
// class is in CPackFileManager*.cpp, one file per concern:
//   Entries  directory blocks and entries read and written, block cache
//   Index    per-folder name index, entry lookup, searches
//   Space    walks over the whole tree, used space and placement
//   Folders  current folder, path walk, making and removing folders
//   Read     opening files and reading them
//   Write    writing files, their commit at close, deleting
//   Lock     the lock index of a read-only pack
//   Import / Export  copies between the disk and the pack
#include "packfile/impl/CPackFileManager.h"

#include <algorithm>
#include <cstring>

#include "packfile/impl/PackEntries.h"
#include "packfile/impl/PackPattern.h"
#include "packfile/impl/SPackOpScope.h"
#include "platform/host/HostPath.h"

CPackFileManager::~CPackFileManager() { Close(); }

std::vector<uint8_t>& CPackFileManager::CopyBuffer()
{
    if (m_CopyBuffer.empty())
        m_CopyBuffer.resize(COPY_BUFFER_BYTES);
    return m_CopyBuffer;
}

// ---------------------------------------------------------------------------
// Checks

bool CPackFileManager::CheckOpen()
{
    if (m_File.IsOpen())
        return true;
    ReportUsage(TEXT_NOT_OPEN);
    return false;
}

bool CPackFileManager::CheckChangeable(const char* readOnlyText)
{
    if (!CheckOpen() || !CheckWriteMode(readOnlyText))
        return false;
    if (m_bDamaged) {
        ReportUsage(TEXT_DAMAGED);
        return false;
    }
    return true;
}

bool CPackFileManager::CheckWriteMode(const char* readOnlyText)
{
    if (m_bWriteMode)
        return true;
    ReportUsage(readOnlyText);
    return false;
}

bool CPackFileManager::CheckFreeToAdd()
{
    if (m_bWriteFileOpen) {
        ReportUsage(TEXT_ONE_WRITE_FILE);
        return false;
    }
    if (m_bDamaged) {
        ReportUsage(TEXT_DAMAGED);
        return false;
    }
    return true;
}

bool CPackFileManager::CheckNoPattern(std::string_view path)
{
    for (std::size_t i = 0; i <= path.size();) {
        std::size_t slash = std::min(path.find('\\', i), path.size());
        if (HasWildPart(SplitPattern(path.substr(i, slash - i)))) {
            ReportUsage(Format("(%s) 검색 패턴으로 읽히는 이름은 쓸수 없다.", PackName(path)));
            return false;
        }
        i = slash + 1;
    }
    return true;
}

void CPackFileManager::MarkDamaged(const std::string& text, const char* expr)
{
    m_bDamaged = true;
    ReportError(text, expr);
}

void CPackFileManager::ReportWalkError(const std::string& text, const char* expr) { MarkDamaged(text, expr); }

bool CPackFileManager::CheckLayout()
{
    SPackOpScope scope(this);
    return !m_File.IsOpen() || CollectRegions();
}

int CPackFileManager::EnumerateAll(FileEnumCallback callback, const char* pattern, void* user)
{
    SPackOpScope scope(this);
    // A walk goes through searches, which show only folders and files: an
    // entry of another type, data past the pack's end or space claimed
    // twice would pass unseen, so the whole layout is checked first.  The
    // walk still goes on, through what can be seen.
    // (A read that fell short is reported once in an operation: the check's
    // report counts for the walk.)
    const unsigned errorsBefore = ErrorReports();
    const bool sound = !m_File.IsOpen() || CollectRegions();
    const int walked = WalkAll(callback, pattern, user);
    return sound && walked != 0 && ErrorReports() == errorsBefore ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Opening and closing

void CPackFileManager::ReportOpenReason()
{
    const bool busy = m_File.IsBusy();
    ReportReason(busy ? "in use: another open holds it" : m_File.FailReason(), busy);
}

int CPackFileManager::Create(const char* path, int)
{
    SPackOpScope scope(this);
    Close();
    if (path == nullptr || !m_File.Create(plat::HostPath::ToHost(path))) {
        if (path != nullptr)
            ReportOpenReason();
        ReportUsage("팩 파일을 만들수 없다.");
        return 0;
    }
    std::memset(&m_Header, 0, sizeof m_Header);
    std::memcpy(m_Header.szSignature, PACK_SIGNATURE, sizeof PACK_SIGNATURE - 1);
    m_Header.dwVersion = PACK_VERSION;
    SPackObj dot = MakeFolderObj(".", PACK_ROOT);
    if (m_File.WriteAt(0, &m_Header, sizeof m_Header) != sizeof m_Header || !WriteNewBlock(PACK_ROOT, &dot, nullptr)) {
        if (const std::string why = m_File.TakeWriteError(); !why.empty())
            ReportReason(why, false);
        ReportUsage("팩 파일을 만들수 없다.");
        m_File.Close();
        return 0;
    }
    m_File.Flush();
    m_bWriteMode = true;
    m_n64CurFolder = PACK_ROOT;
    return 1;
}

int CPackFileManager::Open(const char* path, int, int mode)
{
    SPackOpScope scope(this);
    Close();
    std::string p = path != nullptr ? path : "";
    if (path == nullptr || !m_File.Open(plat::HostPath::ToHost(p), mode != 0)) {
        // Why, from this very open: a second look could see another state.
        if (path != nullptr)
            ReportOpenReason();
        ReportUsage("팩 파일을 열수 없다.", DiskName(p));
        return 0;
    }
    // A header shorter than 256 bytes is read as far as it goes and counts
    // as a wrong signature.
    std::memset(&m_Header, 0, sizeof m_Header);
    std::size_t got = m_File.ReadAt(0, &m_Header, sizeof m_Header);
    std::string_view sig(m_Header.szSignature, strnlen(m_Header.szSignature, PACK_SIGNATURE_FIELD));
    if (got != sizeof m_Header || sig.size() == PACK_SIGNATURE_FIELD || !EqualNoCase(sig, PACK_SIGNATURE)) {
        ReportUsage("파일 ID가 틀려서 열수 없다.");
        m_File.Close();
        return 0;
    }
    if (m_Header.dwVersion != PACK_VERSION) {
        ReportUsage("파일 Version가 틀려서 열수 없다.");
        m_File.Close();
        return 0;
    }
    m_bWriteMode = mode != 0;
    m_n64CurFolder = PACK_ROOT;
    return 1;
}

int CPackFileManager::Close()
{
    SPackOpScope scope(this);
    CloseAllFiles();
    m_File.Close();
    m_mapBlocks.clear();
    ForgetIndex();
    m_mapLockIndex.clear();
    m_bLocked = false;
    m_bWriteMode = false;
    m_bWriteFileOpen = false;
    m_bDamaged = false;
    m_n64CurFolder = PACK_ROOT;
    ForgetLayout();
    return 1;
}

int CPackFileManager::CloseAllFiles()
{
    SPackOpScope scope(this);
    std::vector<int> ids;
    ids.reserve(m_mapOpenFile.size());
    for (const auto& [id, rec] : m_mapOpenFile)
        ids.push_back(id);
    for (int id : ids)
        CloseFile(id);
    return 1;
}
