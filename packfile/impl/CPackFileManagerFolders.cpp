// CPackFileManager: the current folder and the walk down a pack path,
// the way up to the root, making and removing folders, and the folder
// steps of the shared tree walk.
#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "packfile/impl/CPackFileManager.h"
#include "packfile/impl/PackEntries.h"
#include "packfile/impl/PackPattern.h"
#include "packfile/impl/SPackOpScope.h"

// Splits the path at each backslash and skips empty parts, so leading, trailing or doubled
// separators do nothing. A part "Z:" in any case moves to the root wherever it appears, and every
// other part goes to enter; the walk stops at the first false. Example: "Z:\data\\maps\" gives
// root, then enter("data"), then enter("maps"). The current folder moves as it goes, and restoring
// it is left to the caller.
template <class F>
bool CPackFileManager::WalkPath(std::string_view path, F&& enter)
{
    std::size_t i = 0;
    while (i < path.size()) {
        std::size_t slash = path.find('\\', i);
        // When no slash follows, the length npos takes the rest of the text as the last part.
        std::string_view part = path.substr(i, slash == std::string_view::npos ? std::string_view::npos : slash - i);
        i = slash == std::string_view::npos ? path.size() : slash + 1;
        if (part.empty())
            continue;
        // A "Z:" in the middle also resets, so "a\Z:\b" ends in the root's "b", not in "a\b".
        if (EqualNoCase(part, "Z:")) {
            m_n64CurFolder = PACK_ROOT;
            continue;
        }
        if (!enter(part))
            return false;
    }
    return true;
}

int CPackFileManager::SetCurrentDirectory(const char* path)
{
    SPackOpScope scope(this);
    if (!CheckOpen())
        return 0;
    if (m_bLocked) {
        ReportUsage("폴더 LOCK 중에는 폴더를 변경 할수 없다.");
        return 0;
    }
    return EnterPath(path != nullptr ? path : "", false) ? 1 : 0;
}

// A part is entered only when its entry is a folder whose block passes IsFolderBlock. Reads look
// it up with FindEntry and writes with FindForWrite. On any failure the current folder goes back
// to where the walk began, so a path that breaks part-way never leaves the caller in a folder
// halfway down.
bool CPackFileManager::EnterPath(std::string_view path, bool forWrite, bool* refusedOut)
{
    const uint64_t start = m_n64CurFolder;
    bool refused = false;
    const bool walked = WalkPath(path, [&](std::string_view part) {
        SPackObj obj{};
        if (forWrite) {
            const int found = FindForWrite(m_n64CurFolder, part, nullptr, &obj);
            // Set on each part, but the walk stops at the first failing part, so it ends holding
            // that part's result; a refused part gets no extra "folder change failed" report here.
            refused = found == WRITE_REFUSED;
            if (found != WRITE_FOUND)
                return false;
        } else if (!FindEntry(m_n64CurFolder, part, nullptr, &obj)) {
            return false;
        }
        if (obj.byType != PACK_OBJ_FOLDER || !IsFolderBlock(obj.n64Position))
            return false;
        m_n64CurFolder = obj.n64Position;
        return true;
    });
    if (!walked) {
        m_n64CurFolder = start;
        if (!refused)
            ReportUsage("폴더 변경 실패 했다.");
    }
    if (refusedOut != nullptr)
        *refusedOut = refused;
    return walked;
}

// Unlike EnterPath, a failure leaves the current folder at the last part reached, and folders made
// before the failure stay.
bool CPackFileManager::CreateFolderPath(std::string_view folderPart)
{
    // Each part is the entry a write of its name takes, never another that
    // the name would match as a pattern: the folder entered, the file
    // deleted.
    return WalkPath(folderPart, [&](std::string_view part) {
        std::string name(part);
        uint64_t entryPos = 0;
        SPackObj obj{};
        const int found = FindForWrite(m_n64CurFolder, name, &entryPos, &obj);
        if (found == WRITE_REFUSED)
            return false;
        if (found == WRITE_FOUND) {
            if (obj.byType == PACK_OBJ_FOLDER) {
                if (!IsFolderBlock(obj.n64Position)) {
                    ReportUsage("폴더 변경 실패 했다.");
                    return false;
                }
                m_n64CurFolder = obj.n64Position;
                return true;
            }
            if (!DeleteEntry(entryPos, obj, name)) {
                ReportUsage("폴더로 만들어질 파일이 있어서 지울려고 하는데 실패.");
                return false;
            }
        }
        // MakeFolder adds the folder to the current folder, which here is the folder of the
        // previous part.
        uint64_t block = 0;
        if (!MakeFolder(name, &block)) {
            ReportUsage("폴더 생성 실패.");
            return false;
        }
        if (!IsFolderBlock(block)) {
            ReportUsage("만든 폴더로 이동 실패!");
            return false;
        }
        m_n64CurFolder = block;
        return true;
    });
}

int CPackFileManager::SetRootDirectory()
{
    if (!CheckOpen())
        return 0;
    m_n64CurFolder = PACK_ROOT;
    return 1;
}

int CPackFileManager::SetCurrentFolderPosition(uint64_t position)
{
    SPackOpScope scope(this);
    if (!CheckOpen())
        return 0;
    // Only a folder still linked from the root is accepted, not just any block that looks like a
    // folder.
    if (!IsLiveFolder(position)) {
        ReportUsage("폴더 위치가 올바르지 않다.");
        return 0;
    }
    m_n64CurFolder = position;
    return 1;
}

bool CPackFileManager::IsLiveFolder(uint64_t block)
{
    // A removed folder's block still begins with its "." entry; only a
    // folder that its parent still names, up to the root, is one of the
    // tree (a file made in any other would be lost, and its block may
    // already hold another file's data).
    std::unordered_set<uint64_t> seen{block};
    // Each step reads the ".." entry from the second slot of the block. It then checks that the
    // parent has an entry pointing back down, and the seen set ends a loop of ".." links after one
    // round.
    uint64_t at = block;
    while (at != PACK_ROOT) {
        SPackObj up{};
        SPackObj entry{};
        if (!IsFolderBlock(at) || !ReadObj(at + PACK_OBJ_SIZE, up) || up.byType != PACK_OBJ_FOLDER ||
            NameOf(up) != ".." || !seen.insert(uint64_t{up.n64Position}).second ||
            (up.n64Position != PACK_ROOT && !IsFolderBlock(up.n64Position)) ||
            !FindFolderEntryPointingTo(up.n64Position, at, &entry))
            return false;
        at = up.n64Position;
    }
    return true;
}

// Counts the ".." steps up to the root; for example, a folder two levels below the root gives 2. A
// broken ".." chain, or one at least MAX_WALK_DEPTH long (a loop included), gives MAX_WALK_DEPTH,
// so callers testing depth + 1 against the limit refuse.
int CPackFileManager::FolderDepth(uint64_t folderBlock)
{
    int depth = 0;
    uint64_t at = folderBlock;
    while (at != PACK_ROOT) {
        if (++depth >= MAX_WALK_DEPTH)
            return MAX_WALK_DEPTH;
        SPackObj up{};
        if (!ReadObj(at + PACK_OBJ_SIZE, up) || up.byType != PACK_OBJ_FOLDER || NameOf(up) != "..")
            return MAX_WALK_DEPTH;
        at = up.n64Position;
    }
    return depth;
}

int CPackFileManager::GetCurrentDirectory(int size, char* buffer)
{
    SPackOpScope scope(this);
    // The buffer is emptied first, so each failure below leaves it as an empty string.
    if (buffer != nullptr && size > 0)
        buffer[0] = '\0';
    if (!CheckOpen())
        return 0;
    std::string path = "Z:\\";
    // While locked, only "Z:\" is given. For a folder at "data\maps" the result is "Z:\data\maps\"
    // and the return is 13, the length without the terminator.
    if (!m_bLocked && m_n64CurFolder != PACK_ROOT) {
        // Climb through ".." and find, one level up, the entry that points
        // down; each level once.
        std::vector<std::string> names;
        std::unordered_set<uint64_t> seen{m_n64CurFolder};
        uint64_t child = m_n64CurFolder;
        while (child != PACK_ROOT) {
            SPackObj up{};
            SPackObj entry{};
            if (!FindEntry(child, "..", nullptr, &up) || up.byType != PACK_OBJ_FOLDER ||
                !seen.insert(uint64_t{up.n64Position}).second || !IsFolderBlock(up.n64Position) ||
                !FindFolderEntryPointingTo(up.n64Position, child, &entry))
                return 0;
            names.emplace_back(NameOf(entry));
            child = up.n64Position;
        }
        for (auto it = names.rbegin(); it != names.rend(); ++it)
            path += *it + "\\";
    }
    // The path must fit with its terminator, so a size equal to its length is still too small.
    if (buffer == nullptr || size <= 0 || path.size() >= static_cast<std::size_t>(size))
        return 0;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<int>(path.size());
}

// Tries buffers of 4096, 16384 and so on up to 1048576 bytes. An empty result means either a
// longer path or a GetCurrentDirectory failure such as a broken ".." chain.
std::string CPackFileManager::CurrentPath()
{
    std::vector<char> buf(4096);
    for (;;) {
        if (GetCurrentDirectory(static_cast<int>(buf.size()), buf.data()) > 0)
            return buf.data();
        if (buf.size() >= (1u << 20))
            return "";
        buf.resize(buf.size() * 4);
    }
}

void CPackFileManager::GetUserPath(char* buffer)
{
    if (buffer == nullptr)
        return;
    // The buffer must hold 260 bytes: at most 259 of the path plus the terminator.
    std::size_t n = std::min<std::size_t>(m_strUserPath.size(), 259);
    std::memcpy(buffer, m_strUserPath.data(), n);
    buffer[n] = '\0';
}

int CPackFileManager::Refresh()
{
    SPackOpScope scope(this);
    // Only runs with no file open. It walks the path of the current folder again from the root,
    // failing if that path no longer resolves or the folder is locked.
    if (!m_File.IsOpen() || !m_mapOpenFile.empty())
        return 0;
    std::string path = CurrentPath();
    if (path.empty())
        return 0;
    return SetCurrentDirectory(path.c_str()) ? 1 : 0;
}

int CPackFileManager::CreateDirectory(const char* name)
{
    SPackOpScope scope(this);
    return MakeFolder(name != nullptr ? name : "", nullptr) ? 1 : 0;
}

// The order is checks, depth, free entry slot, then the block with its "." and ".." entries
// written. The block is registered as a region and, during an import, put in the journal. Only
// then is the naming entry written, and if that write fails the block's region is dropped again.
bool CPackFileManager::MakeFolder(const std::string& n, uint64_t* made)
{
    if (!CheckOpen())
        return false;
    if (!CheckWriteMode("읽기 모드로 오픈 하면 CreateDirectory 할수 없다.") || !CheckFreeToAdd())
        return false;
    if (n.empty() || n.size() > PACK_NAME_MAX)
        return false;
    if (n[0] == '.') {
        ReportUsage(". 문자는 폴더 만들수 없다.");
        return false;
    }
    if (IsRootName(n)) {
        ReportUsage(Format(TEXT_ROOT_NAME, PackName(n)));
        return false;
    }
    const int found = FindForWrite(m_n64CurFolder, n, nullptr, nullptr);
    if (found != WRITE_NEW) {
        if (found == WRITE_FOUND)
            ReportUsage("같은 이름의 폴더가 이미 존재 한다.");
        return false;
    }
    // Every walk must be able to reach the new folder.
    if (FolderDepth(m_n64CurFolder) + 1 >= MAX_WALK_DEPTH) {
        ReportUsage("폴더가 너무 깊다.");
        return false;
    }
    if (!CollectRegions())
        return false;
    uint64_t entryPos = 0;
    if (!FindFreeEntry(m_n64CurFolder, &entryPos))
        return false;
    uint64_t block = Allocate(PACK_BLOCK_SIZE);
    SPackObj dot = MakeFolderObj(".", block);
    SPackObj dotdot = MakeFolderObj("..", m_n64CurFolder);
    if (!WriteNewBlock(block, &dot, &dotdot))
        return false;
    // The block is whole before the entry that names it is written.
    AddRegion(block, PACK_BLOCK_SIZE, REGION_BLOCK);
    if (m_pImport != nullptr) {
        m_pImport->newFolders.insert(block);
        m_pImport->newBlocks.insert(block);
    }
    SPackObj obj = MakeFolderObj(n, block);
    if (!WriteObj(entryPos, obj)) {
        RemoveRegion(block, REGION_BLOCK);
        return false;
    }
    if (made != nullptr)
        *made = block;
    return true;
}

int CPackFileManager::RemoveDirectory(const char* name)
{
    SPackOpScope scope(this);
    if (!CheckChangeable("읽기 모드로 오픈 하면 RemoveDirectory 할수 없다.") || !CollectRegions())
        return 0;
    std::string n = name != nullptr ? name : "";
    // "*.*" empties the current folder but keeps it. A named folder is emptied first, then its
    // entry is zeroed, and only then is the cached layout forgotten.
    if (n == "*.*") {
        if (PendingWriteBelow(m_n64CurFolder)) {
            ReportUsage(Format("(%s)이미 열려 있는 파일은 지울수 없습니다.", PackName(n)));
            return 0;
        }
        return ClearTree(m_n64CurFolder) ? 1 : 0;
    }
    // Names beginning with '.' are refused, so the "." and ".." links of a block can never be
    // removed this way.
    if (n.empty() || n[0] == '.')
        return 0;
    uint64_t entryPos = 0;
    SPackObj obj{};
    if (!FindEntry(m_n64CurFolder, n, &entryPos, &obj)) {
        ReportUsage("존재 하지 않는 폴더를 지울려고 시도 했다.");
        return 0;
    }
    if (obj.byType != PACK_OBJ_FOLDER || !IsFolderBlock(obj.n64Position)) {
        ReportError("하위 폴더로 이동 실패.", "false");
        return 0;
    }
    if (PendingWriteBelow(obj.n64Position)) {
        ReportUsage(Format("(%s)이미 열려 있는 파일은 지울수 없습니다.", PackName(n)));
        return 0;
    }
    if (!ClearTree(obj.n64Position))
        return 0;
    if (!ZeroEntry(entryPos))
        return 0;
    ForgetLayout();
    return 1;
}

// Only the position is saved; the text is cleared here and ignored by RestoreFolder, which sets
// the folder back without any check.
void CPackFileManager::SaveFolder(std::string& text, uint64_t& position)
{
    text.clear();
    position = m_n64CurFolder;
}

void CPackFileManager::RestoreFolder(const std::string&, uint64_t position) { m_n64CurFolder = position; }

// A step of the tree walk: the found entry's block must pass IsFolderBlock before it becomes the
// current folder.
int CPackFileManager::EnterFound(const SPackFindData& folder)
{
    // While locked no folder can be entered (the walk then fails).
    if (m_bLocked)
        return ENTER_FAILED;
    if (!IsFolderBlock(folder.n64Position)) {
        ReportWalkError(TEXT_CANNOT_ENTER, "IsFolderBlock(n64Position)");
        return ENTER_FAILED;
    }
    m_n64CurFolder = folder.n64Position;
    return ENTERED;
}
