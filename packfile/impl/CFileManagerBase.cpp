/*
 * Carries the reporting shared by the file-system objects: a report goes to the callback and,
 * unless it answers nonzero, to a message box, and error reports are counted so a walk can tell it
 * missed something. WalkAll visits a whole tree without recursion through the derived class's
 * SaveFolder, RestoreFolder, EnterFound and searches. SetFilePointer applies the limits that the
 * derived SeekFile returns.
 */
#include "packfile/impl/CFileManagerBase.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "packfile/impl/CBrowseDialog.h"
#include "platform/dialog/MessageBox.h"
#include "platform/host/HostPath.h"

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
    // A box without a caption of its own says whose it is.
    if (caption == nullptr || caption[0] == '\0')
        caption = "VekFileManager";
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
    // Counted before the callback runs, so a walk sees the error even when the callback handles
    // it.
    ++m_nErrorReports;
    if (const std::string why = TakeWriteReason(); !why.empty())
        ReportReason(why, false);
    if (m_pfnCallback != nullptr && m_pfnCallback(FMCB_ERROR, text.c_str(), expr) != 0)
        return;
    Show(text, expr);
}

void CFileManagerBase::ReportReason(const std::string& text, bool busy)
{
    if (m_pfnCallback != nullptr)
        m_pfnCallback(FMCB_REASON, text.c_str(), busy ? "busy" : "system");
}

void CFileManagerBase::ReportProgress(int kind, const char* text)
{
    if (m_pfnCallback != nullptr)
        m_pfnCallback(kind, text, "false");
}

void CFileManagerBase::ReportPermille(int permille)
{
    // The per-mille value travels as an integer inside the text pointer, not as a string.
    ReportProgress(FMCB_PROGRESS, reinterpret_cast<const char*>(static_cast<intptr_t>(permille)));
}

void CFileManagerBase::ReportInvalidId() { ReportUsage("유효하지 않은 파일 객체 이다.", m_strLastFailedPath.c_str()); }

bool CFileManagerBase::OpenFileStream(SPackStream* stream, const char* path, uint32_t access, uint32_t size)
{
    if (stream == nullptr)
        return false;
    stream->pOwner = this;
    stream->bOpen = 1;
    stream->bWrite = (access & GENERIC_WRITE) != 0 ? 1 : 0;
    // bOpen is set before OpenFile runs; only the return value, false for id -1, tells of a failed
    // open.
    stream->nFileId = OpenFile(path, access, size);
    stream->pCur = stream->bWrite ? stream->buf : stream->pEnd;
    return stream->nFileId != -1;
}

void CFileManagerBase::ReportWalkError(const std::string& text, const char* expr)
{
    // Goes through ReportUsage, so this base version adds nothing to the error count that a walk
    // checks.
    ReportUsage(text + " (" + expr + ")");
}

int CFileManagerBase::WalkAll(FileEnumCallback callback, const char* pattern, void* user)
{
    // Each folder on the way down is a frame: where it is, its sub-folders
    // and the next one to walk.  A folder's files follow its sub-folders;
    // leaving it follows its files.
    struct SFrame {
        std::string text;
        uint64_t position = 0;
        std::vector<SPackFindData> folders;
        std::size_t next = 0;
    };
    const unsigned errorsBefore = m_nErrorReports;
    bool complete = true;
    // The first frame is the starting folder; it gets BEGIN but no ENTER or LEAVE of its own.
    std::vector<SFrame> stack(1);
    SaveFolder(stack[0].text, stack[0].position);
    const std::string startText = stack[0].text;
    const uint64_t startPosition = stack[0].position;
    if (callback != nullptr)
        callback(FMENUM_BEGIN, nullptr, user);
    std::unordered_set<uint64_t> visited;
    // A position of 0 is never recorded, so only folders with a nonzero position are checked for
    // cycles.
    if (startPosition != 0)
        visited.insert(startPosition);
    stack[0].folders = SubFolders();
    while (!stack.empty()) {
        // top refers into stack; after the push_back below it may dangle, so the loop restarts
        // instead of using it again.
        SFrame& top = stack.back();
        if (top.next < top.folders.size()) {
            const SPackFindData folder = top.folders[top.next++];
            if (callback != nullptr)
                callback(FMENUM_ENTER, &folder, user);
            int entered = ENTER_SKIPPED;
            if (folder.n64Position != 0 && visited.count(uint64_t{folder.n64Position}) != 0) {
                ReportWalkError("폴더 구조가 순환 한다.", "folder visited once");
                entered = ENTER_FAILED;
            } else {
                // The parent is restored before each sibling because walking the previous sibling
                // moved the current folder.
                RestoreFolder(top.text, top.position);
                entered = EnterFound(folder);
            }
            if (entered == ENTERED) {
                if (folder.n64Position != 0)
                    visited.insert(uint64_t{folder.n64Position});
                // The new frame records the folder just entered, so its files are listed and it is
                // left once all its sub-folders are done.
                SFrame inner;
                SaveFolder(inner.text, inner.position);
                inner.folders = SubFolders();
                stack.push_back(std::move(inner));
                continue;
            }
            // A skipped folder keeps the walk complete and a failed one does not; both get LEAVE
            // right after their ENTER.
            complete = complete && entered != ENTER_FAILED;
            if (callback != nullptr)
                callback(FMENUM_LEAVE, nullptr, user);
            continue;
        }
        // After the last sub-folder the walk stands elsewhere, so this frame's folder is restored
        // before its files are listed.
        RestoreFolder(top.text, top.position);
        WalkFiles(callback, pattern, user);
        stack.pop_back();
        // No LEAVE once the starting frame is popped, matching its missing ENTER.
        if (!stack.empty() && callback != nullptr)
            callback(FMENUM_LEAVE, nullptr, user);
    }
    // The walk ends in the folder it started in; the result is 1 only if no enter failed and no
    // error report arrived meanwhile.
    RestoreFolder(startText, startPosition);
    return complete && m_nErrorReports == errorsBefore ? 1 : 0;
}

std::vector<SPackFindData> CFileManagerBase::SubFolders()
{
    std::vector<SPackFindData> folders;
    SPackFindData data{};
    SPackFind find = FindFirstFile("*.*", &data);
    while (find.bFound) {
        // Names starting with '.' are left out, which drops "." and ".." and any other dot-named
        // folder.
        if (data.byType == PACK_OBJ_FOLDER && data.szName[0] != '.')
            folders.push_back(data);
        if (!FindNextFile(&find, &data))
            break;
    }
    FindClose(&find);
    return folders;
}

void CFileManagerBase::WalkFiles(FileEnumCallback callback, const char* pattern, void* user)
{
    // With no pattern or no callback no files are listed, though folders are still walked.
    if (pattern == nullptr || callback == nullptr)
        return;
    SPackFindData data{};
    SPackFind find = FindFirstFile(pattern, &data);
    while (find.bFound) {
        if (data.byType != PACK_OBJ_FOLDER)
            callback(FMENUM_FILE, &data, user);
        if (!FindNextFile(&find, &data))
            break;
    }
    FindClose(&find);
}

int CFileManagerBase::BrowseDialog(SFileDialogParam* param) { return CBrowseDialog::Run(this, param); }

int CFileManagerBase::SetFilePointer(int id, int distance, int method)
{
    const SSeekFile file = SeekFile(id);
    if (file.position == nullptr)
        return -1;
    auto refuse = [&](const char* text) {
        if (!file.quiet)
            ReportUsage(text);
        return -1;
    };
    int64_t base = 0;
    switch (method) {
    case FILE_BEGIN:
        base = 0;
        break;
    case FILE_CURRENT:
        base = static_cast<int64_t>(*file.position);
        break;
    case FILE_END:
        base = static_cast<int64_t>(file.end);
        break;
    default:
        return refuse("dwMoveMethod 가 알려지지 않은 값이다.");
    }
    const int64_t offset = base + distance;
    if (offset < 0)
        return refuse("파일 포인터가 시작 위치를 벗어 났다.");
    // Example, a 10-byte file: FILE_CURRENT at 4 with distance -6 gives -2, refused; FILE_END with
    // distance 100 gives 110, allowed on disk but refused for a pack.
    const int64_t last = file.pastEnd ? int64_t{0xFFFFFFFE} : static_cast<int64_t>(file.end);
    if (offset > last)
        return refuse("파일 포인터가 끝 위치를 벗어 났다.");
    *file.position = static_cast<uint64_t>(offset);
    // The offset is returned through uint32_t; capping disk offsets at 0xFFFFFFFE keeps the answer
    // from being -1, the refusal value.
    return static_cast<int>(static_cast<uint32_t>(offset));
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
