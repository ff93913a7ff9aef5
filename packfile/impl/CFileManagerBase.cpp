#include "packfile/impl/CFileManagerBase.h"

#include "packfile/impl/CBrowseDialog.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/HostPath.h"
#include "platform/MessageBox.h"

CFileManagerBase::CFileManagerBase()
{
    m_strModuleFolder = plat::HostPath::ProgramFolder();
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec)
        m_strModuleName = exe.filename().string();
}

void CFileManagerBase::Show(const std::string& text, const char* caption)
{
    plat::MessageBox(m_hOwnerWnd, text.c_str(), caption, plat::MB_OK);
}

void CFileManagerBase::ReportUsage(const std::string& text, const char* caption)
{
    if (m_bQuietUsage)
        return;
    if (m_pfnCallback != nullptr && m_pfnCallback(FMCB_USAGE, text.c_str(), "false") != 0)
        return;
    Show(text, caption);
}

void CFileManagerBase::ReportError(const std::string& text, const char* expr)
{
    if (m_pfnCallback != nullptr && m_pfnCallback(FMCB_ERROR, text.c_str(), expr) != 0)
        return;
    Show(text, expr);
}

void CFileManagerBase::ReportProgress(int kind, const char* text)
{
    if (m_pfnCallback != nullptr)
        m_pfnCallback(kind, text, "false");
}

void CFileManagerBase::ReportPermille(int permille)
{
    ReportProgress(FMCB_PROGRESS, reinterpret_cast<const char*>(static_cast<intptr_t>(permille)));
}

void CFileManagerBase::ReportInvalidId()
{
    ReportUsage("유효하지 않은 파일 객체 이다.", m_strLastFailedPath.c_str());
}

bool CFileManagerBase::OpenFileStream(SPackStream* stream, const char* path, uint32_t access, uint32_t size)
{
    if (stream == nullptr)
        return false;
    stream->pOwner = this;
    stream->bOpen = 1;
    stream->bWrite = (access & GENERIC_WRITE) != 0 ? 1 : 0;
    stream->nFileId = OpenFile(path, access, size);
    stream->pCur = stream->bWrite ? stream->buf : stream->pEnd;
    return stream->nFileId != -1;
}

void CFileManagerBase::ReportWalkError(const std::string& text, const char* expr)
{
    ReportUsage(text + " (" + expr + ")");
}

int CFileManagerBase::WalkAll(FileEnumCallback callback, const char* pattern, void* user)
{
    std::string text;
    uint64_t position = 0;
    SaveFolder(text, position);
    if (callback != nullptr)
        callback(FMENUM_BEGIN, nullptr, user);
    std::unordered_set<uint64_t> visited;
    if (position != 0)
        visited.insert(position);
    WalkFolder(callback, pattern, user, 0, visited);
    RestoreFolder(text, position);
    return 1;
}

void CFileManagerBase::WalkFolder(FileEnumCallback callback, const char* pattern, void* user, int depth,
                                  std::unordered_set<uint64_t>& visited)
{
    std::vector<SPackFindData> folders;
    SPackFindData data{};
    SPackFind find = FindFirstFile("*.*", &data);
    while (find.bFound) {
        if (data.byType == PACK_OBJ_FOLDER && data.szName[0] != '.')
            folders.push_back(data);
        if (!FindNextFile(&find, &data))
            break;
    }
    FindClose(&find);

    for (const SPackFindData& folder : folders) {
        if (callback != nullptr)
            callback(FMENUM_ENTER, &folder, user);
        bool seen = folder.n64Position != 0 && visited.count(uint64_t{folder.n64Position}) != 0;
        if (seen) {
            ReportWalkError("폴더 구조가 순환 한다.", "folder visited once");
        } else if (depth + 1 >= MAX_WALK_DEPTH) {
            // Deeper than this library makes folders: the walk stops here,
            // but depth alone is no damage.
            ReportError("폴더가 너무 깊다.", "depth < 256");
        } else {
            std::string text;
            uint64_t position = 0;
            SaveFolder(text, position);
            if (EnterFound(folder)) {
                if (folder.n64Position != 0)
                    visited.insert(uint64_t{folder.n64Position});
                WalkFolder(callback, pattern, user, depth + 1, visited);
            }
            RestoreFolder(text, position);
        }
        if (callback != nullptr)
            callback(FMENUM_LEAVE, nullptr, user);
    }

    if (pattern == nullptr || callback == nullptr)
        return;
    find = FindFirstFile(pattern, &data);
    while (find.bFound) {
        if (data.byType != PACK_OBJ_FOLDER)
            callback(FMENUM_FILE, &data, user);
        if (!FindNextFile(&find, &data))
            break;
    }
    FindClose(&find);
}

int CFileManagerBase::BrowseDialog(SFileDialogParam* param)
{
    return CBrowseDialog::Run(this, param);
}

int CFileManagerBase::CheckVersion(int version)
{
    if (version == FILE_MANAGER_VERSION)
        return 1;
    char text[96];
    std::snprintf(text, sizeof text, "Dll Version(%x)\nNecessary Version(%x)", FILE_MANAGER_VERSION, version);
    ReportUsage(text, "Invalid Version(VekFileManager.dll(Check Version))");
    return 0;
}
