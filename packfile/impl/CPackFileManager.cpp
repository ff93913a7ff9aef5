#include "packfile/impl/CPackFileManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "packfile/impl/FileTime.h"
#include "packfile/impl/PackPattern.h"
#include "platform/HostPath.h"
#include "platform/TextCodec.h"

namespace fs = std::filesystem;

// Resets the one-report-per-operation state when the outermost operation
// starts; operations call each other.
struct SPackOpScope {
    explicit SPackOpScope(CPackFileManager* self) : m_self(self)
    {
        if (m_self->m_nOpDepth++ == 0)
            m_self->m_bEntryReadReported = false;
    }
    ~SPackOpScope() { --m_self->m_nOpDepth; }
    SPackOpScope(const SPackOpScope&) = delete;
    SPackOpScope& operator=(const SPackOpScope&) = delete;

private:
    CPackFileManager* m_self;
};

namespace {

// Disk names here are UTF-8 and pack names CP949 (the game's Korean
// names): an imported file or folder is stored under its name in CP949,
// or under its bytes as they are when they are no UTF-8 or CP949 lacks a
// character of them.
std::string PackNameOf(const std::string& diskName)
{
    std::string out;
    if (plat::TextCodec::Utf8ToCp949(diskName, &out))
        return out;
    return diskName;
}

}  // namespace

namespace {

constexpr const char* TEXT_OPEN_FAILED_READ = "파일읽기 실패! 파일이 손상 된듯하다.";
constexpr const char* TEXT_NOT_OPEN = "팩 파일이 열려 있지 않다.";
constexpr const char* TEXT_DAMAGED = "팩이 손상 되어서 고칠수 없다. 다시 열어야 한다.";
constexpr const char* TEXT_ONE_WRITE_FILE = "쓰기 파일은 1개만 지원 합니다.";
// A walk of the tree met a folder entry it cannot enter (it points at no
// folder block).  The walks go down by block position and never climb
// back, so the text for failing to come back up is never needed.
constexpr const char* TEXT_CANNOT_ENTER = "하위 폴더를 이동 하지 못했다.";

std::string Format(const char* fmt, const std::string& arg)
{
    std::string out;
    const char* p = std::strstr(fmt, "%s");
    if (p == nullptr)
        return fmt;
    out.assign(fmt, p);
    out += arg;
    out += p + 2;
    return out;
}

std::string_view NameOf(const SPackObj& obj)
{
    return std::string_view(obj.szName, strnlen(obj.szName, PACK_NAME_FIELD - 1));
}

bool IsUsed(const SPackObj& obj)
{
    return obj.byType == PACK_OBJ_FOLDER || obj.byType == PACK_OBJ_FILE;
}

bool IsDotName(std::string_view name)
{
    return name == "." || name == "..";
}

void SetName(SPackObj& obj, std::string_view name)
{
    std::memset(obj.szName, 0, sizeof obj.szName);
    std::memcpy(obj.szName, name.data(), std::min(name.size(), PACK_NAME_MAX));
}

SPackObj MakeFolderObj(std::string_view name, uint64_t position)
{
    SPackObj obj{};
    obj.byType = PACK_OBJ_FOLDER;
    SetName(obj, name);
    obj.ftCreation = obj.ftLastWrite = FileTimeNow();
    obj.n64Position = position;
    return obj;
}

// A pack path's folder part (with its last "\") and name.
void SplitPath(std::string_view path, std::string_view* folder, std::string_view* name)
{
    std::size_t slash = path.rfind('\\');
    if (slash == std::string_view::npos) {
        *folder = {};
        *name = path;
    } else {
        *folder = path.substr(0, slash + 1);
        *name = path.substr(slash + 1);
    }
}

std::string JoinPack(std::string folder, std::string_view name)
{
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    folder += name;
    return folder;
}

std::string JoinDisk(const std::string& folder, std::string_view name)
{
    std::string out = plat::HostPath::ToHost(folder);
    if (!out.empty() && out.back() != '/')
        out += '/';
    out += name;
    return out;
}

}  // namespace

CPackFileManager::~CPackFileManager()
{
    Close();
}

std::vector<uint8_t>& CPackFileManager::CopyBuffer()
{
    if (m_CopyBuffer.empty())
        m_CopyBuffer.resize(COPY_BUFFER_BYTES);
    return m_CopyBuffer;
}

// ---------------------------------------------------------------------------
// Entries and blocks

bool CPackFileManager::CachedObj(uint64_t position, SPackObj& obj) const
{
    auto it = m_mapBlocks.upper_bound(position);
    if (it == m_mapBlocks.begin())
        return false;
    --it;
    uint64_t offset = position - it->first;
    if (offset >= PACK_BLOCK_SIZE || offset % PACK_OBJ_SIZE != 0)
        return false;
    obj = it->second[offset / PACK_OBJ_SIZE];
    return true;
}

void CPackFileManager::CacheObj(uint64_t position, const SPackObj& obj)
{
    auto it = m_mapBlocks.upper_bound(position);
    if (it == m_mapBlocks.begin())
        return;
    --it;
    uint64_t offset = position - it->first;
    if (offset >= PACK_BLOCK_SIZE)
        return;
    if (offset % PACK_OBJ_SIZE != 0) {
        m_mapBlocks.erase(it);  // a write across entries: forget the block
        return;
    }
    SPackObj& slot = it->second[offset / PACK_OBJ_SIZE];
    slot = obj;
    slot.szName[PACK_NAME_FIELD - 1] = '\0';
}

void CPackFileManager::CacheBlock(uint64_t position, const SPackObj* objs)
{
    UncacheRange(position, PACK_BLOCK_SIZE);
    if (m_mapBlocks.size() >= MAX_CACHED_BLOCKS)
        m_mapBlocks.clear();
    SBlockEntries& b = m_mapBlocks[position];
    for (int i = 0; i < PACK_BLOCK_ENTRIES; ++i) {
        b[i] = objs[i];
        b[i].szName[PACK_NAME_FIELD - 1] = '\0';
    }
}

void CPackFileManager::UncacheRange(uint64_t position, uint64_t size)
{
    if (m_mapBlocks.empty() || size == 0)
        return;
    // Blocks that start before the range and reach into it, and those inside.
    auto it = m_mapBlocks.lower_bound(position >= PACK_BLOCK_SIZE ? position - PACK_BLOCK_SIZE + 1 : 0);
    while (it != m_mapBlocks.end() && it->first < position + size) {
        it = m_mapBlocks.erase(it);
        ForgetIndex();
    }
}

bool CPackFileManager::ReadObj(uint64_t position, SPackObj& obj)
{
    if (CachedObj(position, obj))
        return true;
    std::size_t got = m_File.ReadAt(position, &obj, sizeof obj);
    if (got != sizeof obj) {
        // A short read yields an empty entry, so that chains end here.
        std::memset(&obj, 0, sizeof obj);
        if (!m_bEntryReadReported) {
            m_bEntryReadReported = true;
            ReportError("팩 오브젝트 크기 만큼 읽지 못했다.", "dwRead == sizeof(SPackObj)");
        }
        return false;
    }
    obj.szName[PACK_NAME_FIELD - 1] = '\0';
    return true;
}

bool CPackFileManager::ReadBlock(uint64_t position, SPackObj (&objs)[PACK_BLOCK_ENTRIES])
{
    auto cached = m_mapBlocks.find(position);
    if (cached != m_mapBlocks.end()) {
        std::memcpy(objs, cached->second.data(), sizeof objs);
        return true;
    }
    std::size_t got = m_File.ReadAt(position, objs, sizeof objs);
    bool ok = got == sizeof objs;
    if (!ok) {
        // A partial entry is not an entry.
        std::size_t whole = got / PACK_OBJ_SIZE;
        std::memset(&objs[whole], 0, sizeof objs - whole * PACK_OBJ_SIZE);
        if (!m_bEntryReadReported) {
            m_bEntryReadReported = true;
            ReportError("팩 오브젝트 크기 만큼 읽지 못했다.", "dwRead == sizeof(SPackObj)");
        }
    }
    for (SPackObj& o : objs)
        o.szName[PACK_NAME_FIELD - 1] = '\0';
    if (ok)
        CacheBlock(position, objs);
    return ok;
}

bool CPackFileManager::WriteObj(uint64_t position, const SPackObj& obj, bool keepNext)
{
    SPackObj out = obj;
    if (keepNext) {
        // The 20th entry of a block carries the folder's chain: every
        // rewrite of an entry keeps what the pack holds there.
        SPackObj old{};
        if (CachedObj(position, old) || m_File.ReadAt(position, &old, sizeof old) == sizeof old)
            out.n64Next = old.n64Next;
        else
            out.n64Next = 0;
    }
    if (m_File.WriteAt(position, &out, sizeof out) != sizeof out) {
        UncacheRange(position, sizeof out);
        ForgetIndex();
        ReportError("팩 오브젝트 크기 만큼 쓰지 못했다.", "dwWrite == sizeof(SPackObj)");
        return false;
    }
    CacheObj(position, out);
    out.szName[PACK_NAME_FIELD - 1] = '\0';
    IndexEntryWritten(position, out);
    return true;
}

bool CPackFileManager::WriteNewBlock(uint64_t position, const SPackObj* dot, const SPackObj* dotdot)
{
    SPackObj objs[PACK_BLOCK_ENTRIES]{};
    if (dot != nullptr)
        objs[0] = *dot;
    if (dotdot != nullptr)
        objs[1] = *dotdot;
    // A new block lies where no indexed folder has one, unless the pack is
    // damaged: then the folders are read again.
    auto owner = m_mapBlockOwner.upper_bound(position + PACK_BLOCK_SIZE - 1);
    if (owner != m_mapBlockOwner.begin() && (--owner)->first + PACK_BLOCK_SIZE > position)
        ForgetIndex();
    if (m_File.WriteAt(position, objs, sizeof objs) != sizeof objs) {
        UncacheRange(position, sizeof objs);
        ReportError("팩 오브젝트 크기 만큼 쓰지 못했다.", "dwWrite == sizeof(SPackObj)");
        return false;
    }
    CacheBlock(position, objs);
    return true;
}

void CPackFileManager::MarkDamaged(const std::string& text, const char* expr)
{
    m_bDamaged = true;
    ReportError(text, expr);
}

void CPackFileManager::ReportWalkError(const std::string& text, const char* expr)
{
    MarkDamaged(text, expr);
}

const std::vector<uint64_t>& CPackFileManager::Chain(uint64_t first)
{
    auto it = m_mapChains.find(first);
    if (it != m_mapChains.end())
        return it->second;
    std::vector<uint64_t> chain{first};
    std::unordered_set<uint64_t> seen{first};
    uint64_t block = first;
    for (;;) {
        SPackObj last{};
        ReadObj(block + (PACK_BLOCK_ENTRIES - 1) * PACK_OBJ_SIZE, last);
        uint64_t next = last.n64Next;
        if (next == 0)
            break;
        uint64_t length = m_File.Length();
        if (next < PACK_ROOT || next > length || length - next < PACK_BLOCK_SIZE) {
            MarkDamaged("폴더 블록의 연결이 파일을 벗어 났다.", "n64Next + 2560 <= length");
            break;
        }
        if (!seen.insert(next).second) {
            MarkDamaged("폴더 블록의 연결이 순환 한다.", "block visited once");
            break;
        }
        chain.push_back(next);
        block = next;
    }
    return m_mapChains.emplace(first, std::move(chain)).first->second;
}

bool CPackFileManager::IsFolderBlock(uint64_t position)
{
    uint64_t length = m_File.Length();
    if (position < PACK_ROOT || position > length || length - position < PACK_OBJ_SIZE)
        return false;
    SPackObj dot{};
    if (!ReadObj(position, dot))
        return false;
    return dot.byType == PACK_OBJ_FOLDER && NameOf(dot) == "." && dot.n64Position == position;
}

const CPackFileManager::SFolderIndex& CPackFileManager::Index(uint64_t folder)
{
    auto it = m_mapFolderIndex.find(folder);
    if (it != m_mapFolderIndex.end())
        return it->second;
    if (m_mapFolderIndex.size() >= MAX_INDEXED_FOLDERS)
        ForgetIndex();
    SFolderIndex index;
    SPackObj objs[PACK_BLOCK_ENTRIES];
    const std::vector<uint64_t> chain = Chain(folder);
    for (uint32_t b = 0; b < chain.size(); ++b) {
        const uint64_t block = chain[b];
        ReadBlock(block, objs);
        m_mapBlockOwner[block] = SBlockOwner{folder, b};
        for (int i = 0; i < PACK_BLOCK_ENTRIES; ++i) {
            const uint32_t ordinal = b * PACK_BLOCK_ENTRIES + static_cast<uint32_t>(i);
            if (IsUsed(objs[i]))
                IndexAdd(index, ordinal, block + static_cast<uint64_t>(i) * PACK_OBJ_SIZE, objs[i]);
            else
                index.free.insert(ordinal);
        }
    }
    return m_mapFolderIndex.emplace(folder, std::move(index)).first->second;
}

void CPackFileManager::IndexAdd(SFolderIndex& index, uint32_t ordinal, uint64_t position, const SPackObj& obj)
{
    index.entries[ordinal] = SIndexed{position, obj};
    index.free.erase(ordinal);
    SPatternParts parts = SplitPattern(NameOf(obj));
    if (HasWildPart(parts))
        index.wild.insert(ordinal);
    std::vector<uint32_t>& same = index.byKey[PartsKey(parts)];
    same.insert(std::upper_bound(same.begin(), same.end(), ordinal), ordinal);
}

void CPackFileManager::IndexRemove(SFolderIndex& index, uint32_t ordinal)
{
    auto at = index.entries.find(ordinal);
    if (at == index.entries.end())
        return;
    SPatternParts parts = SplitPattern(NameOf(at->second.obj));
    index.wild.erase(ordinal);
    auto key = index.byKey.find(PartsKey(parts));
    if (key != index.byKey.end()) {
        std::vector<uint32_t>& same = key->second;
        auto n = std::lower_bound(same.begin(), same.end(), ordinal);
        if (n != same.end() && *n == ordinal)
            same.erase(n);
        if (same.empty())
            index.byKey.erase(key);
    }
    index.entries.erase(at);
    index.free.insert(ordinal);
}

void CPackFileManager::IndexEntryWritten(uint64_t position, const SPackObj& obj)
{
    auto owner = m_mapBlockOwner.upper_bound(position);
    if (owner == m_mapBlockOwner.begin())
        return;
    --owner;
    const uint64_t offset = position - owner->first;
    if (offset >= PACK_BLOCK_SIZE)
        return;
    auto index = m_mapFolderIndex.find(owner->second.folder);
    if (index == m_mapFolderIndex.end())
        return;
    if (offset % PACK_OBJ_SIZE != 0) {
        ForgetIndex();  // not an entry write: read the folders again
        return;
    }
    const uint32_t ordinal =
        owner->second.chainIndex * PACK_BLOCK_ENTRIES + static_cast<uint32_t>(offset / PACK_OBJ_SIZE);
    IndexRemove(index->second, ordinal);
    if (IsUsed(obj))
        IndexAdd(index->second, ordinal, position, obj);
}

bool CPackFileManager::FindEntry(uint64_t folder, std::string_view pattern, uint64_t* entryPos, SPackObj* obj,
                                 int how)
{
    SPatternParts parts = SplitPattern(pattern);
    auto accept = [&](const SPackObj& o) {
        if (how == FIND_FILE && o.byType != PACK_OBJ_FILE)
            return false;
        if (how == FIND_EXACT)
            return NameOf(o) == pattern;
        if (how == FIND_SAME)
            return EqualNoCase(NameOf(o), pattern);
        return MatchSplit(parts, pattern, NameOf(o));
    };
    const SFolderIndex& index = Index(folder);
    uint32_t best = UINT32_MAX;
    if (!HasWildPart(parts)) {
        // A plain name matches the names with the same parts, and names
        // that are patterns themselves.
        PartsKey(parts, m_strKey);
        auto at = index.byKey.find(m_strKey);
        if (at != index.byKey.end()) {
            for (uint32_t n : at->second) {
                if (accept(index.entries.at(n).obj)) {
                    best = n;
                    break;
                }
            }
        }
        if (how != FIND_EXACT && how != FIND_SAME) {
            for (uint32_t n : index.wild) {
                if (n >= best)
                    break;
                if (accept(index.entries.at(n).obj)) {
                    best = n;
                    break;
                }
            }
        }
    } else {
        for (const auto& [n, e] : index.entries) {
            if (accept(e.obj)) {
                best = n;
                break;
            }
        }
    }
    if (best == UINT32_MAX)
        return false;
    const SIndexed& found = index.entries.at(best);
    if (entryPos != nullptr)
        *entryPos = found.position;
    if (obj != nullptr)
        *obj = found.obj;
    return true;
}

bool CPackFileManager::FindFolderEntryPointingTo(uint64_t folder, uint64_t target, SPackObj* obj)
{
    SPackObj objs[PACK_BLOCK_ENTRIES];
    const std::vector<uint64_t>& chain = Chain(folder);
    for (uint64_t block : chain) {
        ReadBlock(block, objs);
        for (const SPackObj& o : objs) {
            if (o.byType == PACK_OBJ_FOLDER && o.n64Position == target && !IsDotName(NameOf(o))) {
                *obj = o;
                return true;
            }
        }
    }
    return false;
}

bool CPackFileManager::FindFreeEntry(uint64_t folder, uint64_t* entryPos)
{
    // The folder's index knows its first unused entry.
    const SFolderIndex& index = Index(folder);
    const std::vector<uint64_t>& chain = Chain(folder);
    if (!index.free.empty()) {
        const uint32_t first = *index.free.begin();
        if (first / PACK_BLOCK_ENTRIES < chain.size()) {
            *entryPos = chain[first / PACK_BLOCK_ENTRIES] + (first % PACK_BLOCK_ENTRIES) * PACK_OBJ_SIZE;
            return true;
        }
    }
    if (m_bDamaged)
        return false;
    if (m_bWriteFileOpen) {
        ReportUsage(TEXT_ONE_WRITE_FILE);
        return false;
    }
    // Every entry is used: a new block, linked from the last block's 20th entry.
    if (!CollectRegions())
        return false;
    uint64_t block = Allocate(PACK_BLOCK_SIZE);
    if (!WriteNewBlock(block, nullptr, nullptr))
        return false;
    uint64_t lastPos = chain.back() + (PACK_BLOCK_ENTRIES - 1) * PACK_OBJ_SIZE;
    SPackObj last{};
    ReadObj(lastPos, last);
    last.n64Next = block;
    if (!WriteObj(lastPos, last, false))
        return false;
    AddRegion(block, PACK_BLOCK_SIZE, REGION_BLOCK);
    std::vector<uint64_t>& grown = m_mapChains[folder];
    grown.push_back(block);
    auto indexed = m_mapFolderIndex.find(folder);
    if (indexed != m_mapFolderIndex.end()) {
        const uint32_t b = static_cast<uint32_t>(grown.size() - 1);
        m_mapBlockOwner[block] = SBlockOwner{folder, b};
        for (int i = 0; i < PACK_BLOCK_ENTRIES; ++i)
            indexed->second.free.insert(b * PACK_BLOCK_ENTRIES + static_cast<uint32_t>(i));
    }
    *entryPos = block;
    return true;
}

bool CPackFileManager::ZeroEntry(uint64_t entryPos)
{
    SPackObj zero{};
    return WriteObj(entryPos, zero, true);
}

// ---------------------------------------------------------------------------
// Used space and first-fit placement

template <class F>
bool CPackFileManager::WalkTree(uint64_t folder, F&& f)
{
    // Depth first with an explicit stack; every folder block is walked once,
    // so a folder entry that points back up the tree ends there.
    std::vector<uint64_t> stack{folder};
    std::unordered_set<uint64_t> seen{folder};
    SPackObj objs[PACK_BLOCK_ENTRIES];
    while (!stack.empty()) {
        uint64_t current = stack.back();
        stack.pop_back();
        const std::vector<uint64_t> chain = Chain(current);
        for (uint64_t block : chain) {
            ReadBlock(block, objs);
            for (int i = 0; i < PACK_BLOCK_ENTRIES; ++i) {
                const SPackObj& o = objs[i];
                if (!IsUsed(o))
                    continue;
                uint64_t entryPos = block + static_cast<uint64_t>(i) * PACK_OBJ_SIZE;
                if (o.byType == PACK_OBJ_FOLDER) {
                    if (IsDotName(NameOf(o)))
                        continue;
                    if (!seen.insert(uint64_t{o.n64Position}).second) {
                        MarkDamaged("폴더 구조가 순환 한다.", "folder visited once");
                        continue;
                    }
                    if (!IsFolderBlock(o.n64Position)) {
                        MarkDamaged(TEXT_CANNOT_ENTER, "IsFolderBlock(n64Position)");
                        continue;
                    }
                    if (!f(entryPos, o))
                        return false;
                    stack.push_back(uint64_t{o.n64Position});
                } else if (!f(entryPos, o)) {
                    return false;
                }
            }
        }
    }
    return true;
}

bool CPackFileManager::CollectRegions()
{
    if (m_bRegionsValid)
        return !m_bDamaged;
    m_Regions.clear();
    m_nDenseRegions = 0;
    m_Regions.push_back({0, PACK_HEADER_SIZE, REGION_HEADER});
    for (uint64_t b : Chain(PACK_ROOT))
        m_Regions.push_back({b, PACK_BLOCK_SIZE, REGION_BLOCK});
    WalkTree(PACK_ROOT, [&](uint64_t, const SPackObj& o) {
        if (o.byType == PACK_OBJ_FOLDER) {
            for (uint64_t b : Chain(o.n64Position))
                m_Regions.push_back({b, PACK_BLOCK_SIZE, REGION_BLOCK});
        } else if (o.nSize > 0) {
            // Data the pack does not hold: placing anything behind it would
            // grow the pack to wherever the entry points.
            uint64_t length = m_File.Length();
            if (o.n64Position > length || length - o.n64Position < o.nSize)
                MarkDamaged("파일 데이터가 팩을 벗어 났다.", "n64Position + nSize <= length");
            else
                m_Regions.push_back({o.n64Position, o.nSize, REGION_DATA});
        }
        return true;
    });
    for (const auto& [id, rec] : m_mapOpenFile)
        if (rec.bWrite && rec.nCapacity > 0)
            m_Regions.push_back({rec.n64DataPos, rec.nCapacity, REGION_RESERVED});
    std::sort(m_Regions.begin(), m_Regions.end(),
              [](const SRegion& a, const SRegion& b) { return a.start < b.start; });
    // Structures that overlap other space mean a damaged pack: writing an
    // entry there would overwrite file data.
    uint64_t maxEnd = 0;
    int maxKind = REGION_HEADER;
    for (const SRegion& r : m_Regions) {
        bool structural = r.kind == REGION_BLOCK || r.kind == REGION_HEADER;
        bool prevStructural = maxKind == REGION_BLOCK || maxKind == REGION_HEADER;
        if (r.start < maxEnd && (structural || prevStructural)) {
            MarkDamaged("팩의 영역이 서로 겹친다.", "region.start >= previous end");
            break;
        }
        uint64_t end = r.start + r.size;
        if (end > maxEnd) {
            maxEnd = end;
            maxKind = r.kind;
        }
    }
    m_bRegionsValid = true;
    return !m_bDamaged;
}

uint64_t CPackFileManager::Allocate(uint64_t bytes)
{
    // Running maximum of the ends, so that overlapping regions never yield a
    // negative gap.  The dense leading regions hold no gap of any size.
    if (m_nDenseRegions > m_Regions.size())
        m_nDenseRegions = 0;
    if (m_nDenseRegions == 0)
        m_n64DenseEnd = 0;
    uint64_t end = m_n64DenseEnd;
    bool dense = true;
    for (std::size_t i = m_nDenseRegions; i < m_Regions.size(); ++i) {
        const SRegion& r = m_Regions[i];
        if (r.start > end && end >= PACK_HEADER_SIZE) {
            if (bytes > 0 && r.start - end >= bytes)
                return end;
            dense = false;
        }
        end = std::max(end, r.start + r.size);
        if (dense) {
            m_nDenseRegions = i + 1;
            m_n64DenseEnd = end;
        }
    }
    // No gap: behind everything, including a reservation past the file's end.
    return std::max(end, m_File.Length());
}

void CPackFileManager::AddRegion(uint64_t start, uint64_t size, int kind)
{
    if (!m_bRegionsValid || size == 0)
        return;
    auto at = std::upper_bound(m_Regions.begin(), m_Regions.end(), start,
                               [](uint64_t s, const SRegion& r) { return s < r.start; });
    if (static_cast<std::size_t>(at - m_Regions.begin()) < m_nDenseRegions)
        m_nDenseRegions = 0;
    m_Regions.insert(at, SRegion{start, size, kind});
}

void CPackFileManager::RemoveRegion(uint64_t start, int kind)
{
    if (!m_bRegionsValid)
        return;
    auto it = std::lower_bound(m_Regions.begin(), m_Regions.end(), start,
                               [](const SRegion& r, uint64_t s) { return r.start < s; });
    for (; it != m_Regions.end() && it->start == start; ++it) {
        if (it->kind == kind) {
            if (static_cast<std::size_t>(it - m_Regions.begin()) < m_nDenseRegions)
                m_nDenseRegions = 0;
            m_Regions.erase(it);
            return;
        }
    }
}

void CPackFileManager::ForgetLayout()
{
    ForgetIndex();
    m_mapChains.clear();
    m_Regions.clear();
    m_bRegionsValid = false;
    m_nDenseRegions = 0;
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
    if (!CheckOpen())
        return false;
    if (!m_bWriteMode) {
        ReportUsage(readOnlyText);
        return false;
    }
    if (m_bDamaged) {
        ReportUsage(TEXT_DAMAGED);
        return false;
    }
    return true;
}

bool CPackFileManager::PendingWriteBelow(uint64_t folderBlock)
{
    std::unordered_set<uint64_t> folders;
    for (const auto& [id, rec] : m_mapOpenFile)
        if (rec.bWrite)
            folders.insert(rec.n64Folder);
    if (folders.empty())
        return false;
    if (folders.count(folderBlock) != 0)
        return true;
    bool found = false;
    WalkTree(folderBlock, [&](uint64_t, const SPackObj& o) {
        found = o.byType == PACK_OBJ_FOLDER && folders.count(uint64_t{o.n64Position}) != 0;
        return !found;
    });
    return found;
}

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

bool CPackFileManager::SubtreeHasOpenFile(uint64_t folderBlock)
{
    if (m_mapOpenFile.empty())
        return false;
    std::unordered_set<uint64_t> open;
    for (const auto& [id, rec] : m_mapOpenFile)
        open.insert(rec.n64EntryPos);
    bool found = false;
    WalkTree(folderBlock, [&](uint64_t entryPos, const SPackObj&) {
        found = open.count(entryPos) != 0;
        return !found;
    });
    return found;
}

bool CPackFileManager::ClearTree(uint64_t folderBlock)
{
    // Empties a folder: files are deleted one by one, sub-folders emptied
    // and then deleted; the first refusal stops it.  Explicit stack, each
    // folder once.
    struct SFrame {
        uint64_t block;
        uint64_t entryInParent;  // 0 for the folder being emptied
        std::size_t next;        // ordinal of the next entry to look at
    };
    std::vector<SFrame> stack{{folderBlock, 0, 0}};
    std::unordered_set<uint64_t> seen{folderBlock};
    std::unordered_set<uint64_t> open;
    for (const auto& [id, rec] : m_mapOpenFile)
        open.insert(rec.n64EntryPos);
    bool removed = false;
    while (!stack.empty()) {
        SFrame& top = stack.back();
        const std::vector<uint64_t> chain = Chain(top.block);
        bool pushed = false;
        while (top.next < chain.size() * PACK_BLOCK_ENTRIES) {
            uint64_t entryPos =
                chain[top.next / PACK_BLOCK_ENTRIES] + (top.next % PACK_BLOCK_ENTRIES) * PACK_OBJ_SIZE;
            ++top.next;
            SPackObj o{};
            ReadObj(entryPos, o);
            if (!IsUsed(o) || IsDotName(NameOf(o)))
                continue;
            std::string name(NameOf(o));
            if (o.byType == PACK_OBJ_FILE) {
                if (open.count(entryPos) != 0) {
                    ReportUsage(Format("(%s)이미 열려 있는 파일은 지울수 없습니다.", name));
                    goto done;
                }
                if (!ZeroEntry(entryPos))
                    goto done;
                if (o.nSize > 0)
                    RemoveRegion(o.n64Position, REGION_DATA);
                removed = true;
                continue;
            }
            if (!seen.insert(uint64_t{o.n64Position}).second || !IsFolderBlock(o.n64Position)) {
                // A link back up the tree or to no folder: drop the entry only.
                ReportError("폴더 구조가 순환 한다.", "folder visited once");
                if (!ZeroEntry(entryPos))
                    goto done;
                removed = true;
                continue;
            }
            stack.push_back({o.n64Position, entryPos, 0});
            pushed = true;
            break;
        }
        if (pushed)
            continue;
        SFrame finished = stack.back();
        stack.pop_back();
        if (finished.entryInParent != 0) {
            if (!ZeroEntry(finished.entryInParent))
                goto done;
            removed = true;
        }
    }
    if (removed)
        ForgetLayout();
    return true;
done:
    if (removed)
        ForgetLayout();
    return false;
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
        ReportUsage("팩 파일을 열수 없다.", p.c_str());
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

// ---------------------------------------------------------------------------
// Files

int CPackFileManager::OpenRead(uint64_t entryPos, const SPackObj& obj, const std::string& path)
{
    // Data that the file does not hold is refused here, so that readers
    // never take a short read for the file's content.
    uint64_t length = m_File.Length();
    if (obj.nSize > 0 && (obj.n64Position > length || length - obj.n64Position < obj.nSize)) {
        MarkDamaged(TEXT_OPEN_FAILED_READ, "false");
        RememberFailedPath(path);
        return -1;
    }
    int id = AllocFileId(m_mapOpenFile);
    if (id == -1) {
        ReportUsage("파일 열기 실패.");
        return -1;
    }
    SPackOpenFile rec;
    rec.nId = id;
    rec.n64EntryPos = entryPos;
    rec.n64DataPos = obj.n64Position;
    rec.nSize = obj.nSize;
    rec.n64CurPos = 0;
    rec.nCapacity = obj.nSize;
    rec.strPath = path;
    m_mapOpenFile.emplace(id, std::move(rec));
    return id;
}

int CPackFileManager::OpenLocked(const char* path, uint32_t access)
{
    if (access != GENERIC_READ)
        return -1;
    auto it = m_mapLockIndex.find(path);
    if (it == m_mapLockIndex.end())
        return -1;
    SPackObj obj{};
    if (!ReadObj(it->second, obj) || obj.byType != PACK_OBJ_FILE)
        return -1;
    return OpenRead(it->second, obj, path);
}

int CPackFileManager::OpenFile(const char* path, uint32_t access, uint32_t size)
{
    return OpenFileAt(path, access, size, false);
}

int CPackFileManager::OpenFileAt(const char* path, uint32_t access, uint32_t size, bool trialOnly)
{
    SPackOpScope scope(this);
    std::string p = path != nullptr ? path : "";
    if (!m_File.IsOpen()) {
        ReportUsage("없는 파일을 열기 시도 했다.", p.c_str());
        RememberFailedPath(p);
        return -1;
    }
    if (m_bLocked) {
        const int id = OpenLocked(p.c_str(), access);
        if (trialOnly && id != -1)
            CloseFile(id);
        return trialOnly && id != -1 ? 0 : id;
    }
    if (access != GENERIC_READ && access != GENERIC_WRITE) {
        ReportUsage("폴더가 존재 하지 않는다.");
        return -1;
    }
    std::string_view folder, name;
    SplitPath(p, &folder, &name);
    uint64_t start = m_n64CurFolder;
    struct SRestore {
        CPackFileManager* self;
        uint64_t folder;
        ~SRestore() { self->m_n64CurFolder = folder; }
    } restore{this, start};
    if (!folder.empty() && !SetCurrentDirectory(std::string(folder).c_str())) {
        ReportUsage("폴더가 존재 하지 않는다.");
        return -1;
    }

    if (access == GENERIC_READ) {
        uint64_t entryPos = 0;
        SPackObj obj{};
        if (!FindEntry(m_n64CurFolder, name, &entryPos, &obj, FIND_FILE)) {
            ReportUsage("없는 파일을 열기 시도 했다.", p.c_str());
            RememberFailedPath(p);
            return -1;
        }
        const int id = OpenRead(entryPos, obj, p);
        if (trialOnly && id != -1)
            CloseFile(id);
        return trialOnly && id != -1 ? 0 : id;
    }

    if (!m_bWriteMode) {
        ReportUsage("팩을 읽기 모드로 열고서 쓰기 시도.");
        return -1;
    }
    if (m_bWriteFileOpen) {
        ReportUsage(TEXT_ONE_WRITE_FILE);
        return -1;
    }
    if (m_bDamaged) {
        ReportUsage(TEXT_DAMAGED);
        return -1;
    }
    if (FindEntry(m_n64CurFolder, name, nullptr, nullptr)) {
        ReportUsage("이미 같은 이름이 존재 한다.");
        return -1;
    }
    // A trial stops short of the first write (a full folder would get a
    // new block).
    if (trialOnly)
        return CheckWriteName(name) ? 0 : -1;
    return OpenWrite(name, size, p, nullptr, 0);
}

bool CPackFileManager::CheckWriteName(std::string_view name)
{
    if (name.empty() || name.size() > PACK_NAME_MAX)
        return false;
    if (IsDotName(name)) {
        ReportUsage(Format("(%s) . 과 .. 은 만들수 없습니다.", std::string(name)));
        return false;
    }
    return CollectRegions();
}

int CPackFileManager::OpenWrite(std::string_view name, uint32_t size, const std::string& path,
                                const SPackObj* replaced, uint64_t replacedPos)
{
    if (!CheckWriteName(name))
        return -1;
    uint64_t entryPos = replacedPos;
    if (replaced == nullptr && !FindFreeEntry(m_n64CurFolder, &entryPos))
        return -1;
    int id = AllocFileId(m_mapOpenFile);
    if (id == -1) {
        ReportUsage("파일 열기 실패.");
        return -1;
    }
    SPackObj obj{};
    obj.byType = PACK_OBJ_FILE;
    SetName(obj, name);
    obj.ftCreation = obj.ftLastWrite = FileTimeNow();
    // The replaced file's data stays where it is until the close: the new
    // data goes elsewhere, so a crash leaves the old file or the new one.
    obj.n64Position = Allocate(size);
    obj.nSize = 0;
    SPackOpenFile rec;
    rec.nId = id;
    rec.bWrite = true;
    rec.n64EntryPos = entryPos;
    rec.n64DataPos = obj.n64Position;
    rec.nSize = 0;
    rec.n64CurPos = 0;
    rec.nCapacity = size;
    rec.strPath = path;
    rec.pending = obj;
    rec.n64Folder = m_n64CurFolder;
    if (replaced != nullptr) {
        rec.bReplace = true;
        rec.n64OldDataPos = replaced->n64Position;
        rec.nOldSize = replaced->nSize;
    }
    m_mapOpenFile.emplace(id, std::move(rec));
    AddRegion(obj.n64Position, size, REGION_RESERVED);
    m_bWriteFileOpen = true;
    return id;
}

int CPackFileManager::OpenFileByFindData(const SPackFindData* data)
{
    SPackOpScope scope(this);
    if (!m_File.IsOpen()) {
        ReportUsage("없는 파일을 열기 시도 했다.", data != nullptr ? data->szName : "");
        return -1;
    }
    if (data == nullptr || data->byType != PACK_OBJ_FILE) {
        ReportUsage("파일이 아닌데 열려고 시도 했다.");
        return -1;
    }
    // The pack's own entry, not the caller's copy, says where the data is.
    uint64_t length = m_File.Length();
    SPackObj obj{};
    if (data->n64EntryPos < PACK_ROOT || data->n64EntryPos > length || length - data->n64EntryPos < PACK_OBJ_SIZE ||
        !ReadObj(data->n64EntryPos, obj) || obj.byType != PACK_OBJ_FILE) {
        ReportUsage("파일이 아닌데 열려고 시도 했다.");
        return -1;
    }
    std::string name(strnlen(data->szName, sizeof data->szName) < sizeof data->szName ? data->szName : "");
    return OpenRead(data->n64EntryPos, obj, name);
}

bool CPackFileManager::CreateFolderPath(std::string_view folderPart)
{
    std::size_t i = 0;
    while (i < folderPart.size()) {
        std::size_t slash = folderPart.find('\\', i);
        std::string_view part = folderPart.substr(i, slash == std::string_view::npos ? std::string_view::npos : slash - i);
        i = slash == std::string_view::npos ? folderPart.size() : slash + 1;
        if (part.empty())
            continue;
        if (EqualNoCase(part, "Z:")) {
            m_n64CurFolder = PACK_ROOT;
            continue;
        }
        std::string name(part);
        uint64_t entryPos = 0;
        SPackObj obj{};
        if (FindEntry(m_n64CurFolder, name, &entryPos, &obj)) {
            if (obj.byType == PACK_OBJ_FOLDER) {
                if (!SetCurrentDirectory(name.c_str()))
                    return false;
                continue;
            }
            if (!DeleteFile(name.c_str())) {
                ReportUsage("폴더로 만들어질 파일이 있어서 지울려고 하는데 실패.");
                return false;
            }
        }
        if (!CreateDirectory(name.c_str())) {
            ReportUsage("폴더 생성 실패.");
            return false;
        }
        if (!SetCurrentDirectory(name.c_str())) {
            ReportUsage("만든 폴더로 이동 실패!");
            return false;
        }
    }
    return true;
}

int CPackFileManager::CreateWriteFile(const char* path, uint32_t size)
{
    SPackOpScope scope(this);
    if (!CheckOpen())
        return 0;
    if (!m_bWriteMode) {
        ReportUsage("읽기 모드로 오픈 하면 CreateWriteFile 할수 없다.");
        return 0;
    }
    if (m_bWriteFileOpen) {
        ReportUsage(TEXT_ONE_WRITE_FILE);
        return -1;
    }
    if (m_bDamaged) {
        ReportUsage(TEXT_DAMAGED);
        return -1;
    }
    std::string p = path != nullptr ? path : "";
    std::string_view folder, name;
    SplitPath(p, &folder, &name);
    uint64_t start = m_n64CurFolder;
    struct SRestore {
        CPackFileManager* self;
        uint64_t folder;
        ~SRestore() { self->m_n64CurFolder = folder; }
    } restore{this, start};
    if (!CreateFolderPath(folder))
        return 0;
    if (name.empty())
        return -1;
    std::string n(name);
    SPackObj obj{};
    uint64_t entryPos = 0;
    if (FindEntry(m_n64CurFolder, n, &entryPos, &obj)) {
        if (obj.byType == PACK_OBJ_FOLDER) {
            ReportUsage("폴더를 파일로 전환 할수는 없다.");
            return -1;
        }
        if (IsDotName(NameOf(obj))) {
            ReportUsage(Format("(%s) . 과 .. 은 지울수 없습니다.", n));
            return -1;
        }
        return OpenWrite(n, size, p, &obj, entryPos);
    }
    return OpenFile(n.c_str(), GENERIC_WRITE, size);
}

int CPackFileManager::DeleteFile(const char* name)
{
    SPackOpScope scope(this);
    if (!CheckChangeable("읽기 모드로 오픈 하면 DeleteFile 할수 없다."))
        return 0;
    std::string n = name != nullptr ? name : "";
    uint64_t entryPos = 0;
    SPackObj obj{};
    if (!FindEntry(m_n64CurFolder, n, &entryPos, &obj)) {
        ReportUsage(Format("(%s)없는 파일을 지우려고 합니다.", n));
        return 0;
    }
    return DeleteEntry(entryPos, obj, n) ? 1 : 0;
}

bool CPackFileManager::DeleteEntry(uint64_t entryPos, const SPackObj& obj, const std::string& shownName)
{
    if (IsDotName(NameOf(obj))) {
        ReportUsage(Format("(%s) . 과 .. 은 지울수 없습니다.", shownName));
        return false;
    }
    bool open = false;
    for (const auto& [id, rec] : m_mapOpenFile)
        open = open || rec.n64EntryPos == entryPos;
    if (!open && obj.byType == PACK_OBJ_FOLDER && IsFolderBlock(obj.n64Position))
        open = SubtreeHasOpenFile(obj.n64Position) || PendingWriteBelow(obj.n64Position);
    if (open) {
        ReportUsage(Format("(%s)이미 열려 있는 파일은 지울수 없습니다.", shownName));
        return false;
    }
    if (!ZeroEntry(entryPos))
        return false;
    if (obj.byType == PACK_OBJ_FOLDER)
        ForgetLayout();
    else if (obj.nSize > 0)
        RemoveRegion(obj.n64Position, REGION_DATA);
    return true;
}

int CPackFileManager::CloseFile(int id)
{
    SPackOpScope scope(this);
    auto it = m_mapOpenFile.find(id);
    if (it == m_mapOpenFile.end()) {
        ReportUsage("닫기 시도한 객체가 존재 하지 않습니다.");
        return 0;
    }
    SPackOpenFile rec = std::move(it->second);
    m_mapOpenFile.erase(it);
    if (rec.bWrite && rec.bFailed) {
        // Not all of the data went in: no entry is written, so the pack
        // keeps what it held (a replaced file its old content) and the space
        // taken is free again.
        m_bWriteFileOpen = false;
        RemoveRegion(rec.n64DataPos, REGION_RESERVED);
        return 0;
    }
    if (rec.bWrite) {
        m_bWriteFileOpen = false;
        // The data is in place; writing the entry last makes the file (or
        // the new content of a replaced one) appear in one step.
        SPackObj obj = rec.pending;
        obj.nSize = rec.nSize;
        bool ok = m_File.Flush();
        ok = ok && WriteObj(rec.n64EntryPos, obj);
        RemoveRegion(rec.n64DataPos, REGION_RESERVED);
        if (!ok) {
            ReportError("파일쓰기 실패! 파일이 손상 된듯하다.", "WriteObj(entry)");
            ForgetLayout();
            return 0;
        }
        AddRegion(rec.n64DataPos, rec.nSize, REGION_DATA);
        if (rec.bReplace && rec.nOldSize > 0)
            RemoveRegion(rec.n64OldDataPos, REGION_DATA);
    }
    return 1;
}

void CPackFileManager::GiveUpWrite(int id)
{
    auto it = m_mapOpenFile.find(id);
    if (it != m_mapOpenFile.end() && it->second.bWrite)
        it->second.bFailed = true;
}

int CPackFileManager::ReadFile(int id, void* buffer, uint32_t count, uint32_t* read)
{
    SPackOpScope scope(this);
    auto it = m_mapOpenFile.find(id);
    if (it == m_mapOpenFile.end()) {
        if (read != nullptr)
            *read = 0;
        ReportInvalidId();
        return 0;
    }
    SPackOpenFile& rec = it->second;
    uint64_t left = rec.n64CurPos < rec.nSize ? rec.nSize - rec.n64CurPos : 0;
    uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(count, left));
    if (n == 0) {
        if (read != nullptr)
            *read = 0;
        return 1;
    }
    if (buffer == nullptr) {
        if (read != nullptr)
            *read = 0;
        ReportUsage("파일 포인터가 끝 위치를 벗어 났다.");
        return 0;
    }
    std::size_t got = m_File.ReadAt(rec.n64DataPos + rec.n64CurPos, buffer, n);
    rec.n64CurPos += got;
    if (read != nullptr)
        *read = static_cast<uint32_t>(got);
    if (got != n) {
        ReportError(TEXT_OPEN_FAILED_READ, "false");
        return 0;
    }
    return 1;
}

int CPackFileManager::WriteFile(int id, const void* buffer, uint32_t count, uint32_t* written)
{
    SPackOpScope scope(this);
    if (written != nullptr)
        *written = 0;
    auto it = m_mapOpenFile.find(id);
    if (it == m_mapOpenFile.end()) {
        ReportInvalidId();
        return 0;
    }
    SPackOpenFile& rec = it->second;
    if (!rec.bWrite) {
        ReportUsage("쓰기 모드로 열지 않고서 쓰기 시도.");
        return 0;
    }
    // A null buffer gives the file up; after a failed write nothing more
    // goes in (the close will store nothing).
    if (buffer == nullptr || rec.bFailed) {
        rec.bFailed = true;
        return 0;
    }
    // Past the reservation (or the 4 GiB a size can hold) the bytes are cut.
    uint64_t limit = rec.nCapacity != 0 ? rec.nCapacity : 0xFFFFFFFFull;
    uint64_t left = rec.n64CurPos < limit ? limit - rec.n64CurPos : 0;
    uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(count, left));
    if (n == 0)
        return 1;
    UncacheRange(rec.n64DataPos + rec.n64CurPos, n);
    std::size_t put = m_File.WriteAt(rec.n64DataPos + rec.n64CurPos, buffer, n);
    rec.n64CurPos += put;
    if (rec.n64CurPos > rec.nSize)
        rec.nSize = static_cast<uint32_t>(rec.n64CurPos);
    if (written != nullptr)
        *written = static_cast<uint32_t>(put);
    if (put != n) {
        rec.bFailed = true;
        ReportError("파일쓰기 실패! 파일이 손상 된듯하다.", "false");
        return 0;
    }
    return 1;
}

int CPackFileManager::SetFilePointer(int id, int distance, int method)
{
    SPackOpScope scope(this);
    auto it = m_mapOpenFile.find(id);
    if (it == m_mapOpenFile.end()) {
        ReportInvalidId();
        return -1;
    }
    SPackOpenFile& rec = it->second;
    int64_t base = 0;
    switch (method) {
    case FILE_BEGIN: base = 0; break;
    case FILE_CURRENT: base = static_cast<int64_t>(rec.n64CurPos); break;
    case FILE_END: base = rec.nSize; break;
    default: ReportUsage("dwMoveMethod 가 알려지지 않은 값이다."); return -1;
    }
    int64_t offset = base + distance;
    if (offset < 0) {
        ReportUsage("파일 포인터가 시작 위치를 벗어 났다.");
        return -1;
    }
    if (offset > static_cast<int64_t>(rec.nSize)) {
        ReportUsage("파일 포인터가 끝 위치를 벗어 났다.");
        return -1;
    }
    rec.n64CurPos = static_cast<uint64_t>(offset);
    return static_cast<int>(static_cast<uint32_t>(offset));
}

uint32_t CPackFileManager::GetFileSize(int id, uint32_t*)
{
    auto it = m_mapOpenFile.find(id);
    if (it == m_mapOpenFile.end()) {
        ReportInvalidId();
        return 0;
    }
    return it->second.nSize;
}

int CPackFileManager::GetFileName(int id, char* buffer, int size)
{
    return CopyOpenFileName(m_mapOpenFile, id, buffer, size);
}

int CPackFileManager::GetFileTime(int id, FILETIME* creation, FILETIME* lastWrite)
{
    SPackOpScope scope(this);
    auto it = m_mapOpenFile.find(id);
    if (it == m_mapOpenFile.end()) {
        ReportInvalidId();
        return 0;
    }
    SPackObj obj = it->second.pending;
    if (!it->second.bWrite && !ReadObj(it->second.n64EntryPos, obj))
        return 0;
    if (creation != nullptr)
        *creation = obj.ftCreation;
    if (lastWrite != nullptr)
        *lastWrite = obj.ftLastWrite;
    return 1;
}

int CPackFileManager::SetFileTime(int id, const FILETIME* creation, const FILETIME* lastWrite)
{
    SPackOpScope scope(this);
    auto it = m_mapOpenFile.find(id);
    if (it == m_mapOpenFile.end()) {
        ReportInvalidId();
        return 0;
    }
    if (!CheckChangeable("읽기 모드로 오픈 하면 SetFileTime 할수 없다."))
        return 0;
    if (it->second.bWrite) {
        // Goes with the entry at close.
        if (creation != nullptr)
            it->second.pending.ftCreation = *creation;
        if (lastWrite != nullptr)
            it->second.pending.ftLastWrite = *lastWrite;
        return 1;
    }
    SPackObj obj{};
    if (!ReadObj(it->second.n64EntryPos, obj))
        return 0;
    if (creation != nullptr)
        obj.ftCreation = *creation;
    if (lastWrite != nullptr)
        obj.ftLastWrite = *lastWrite;
    return WriteObj(it->second.n64EntryPos, obj) ? 1 : 0;
}

int CPackFileManager::Access(const char* name, int mode)
{
    SPackOpScope scope(this);
    uint32_t access = 0;
    switch (mode) {
    case 0:
    case 2: access = GENERIC_READ; break;
    case 4: access = GENERIC_WRITE; break;
    case 6: access = GENERIC_READ | GENERIC_WRITE; break;
    default: return -1;
    }
    if (!m_File.IsOpen())
        return -1;
    // A trial open that opens nothing and writes nothing: the pack stays
    // byte for byte as it was.
    bool quiet = m_bQuietUsage;
    m_bQuietUsage = true;
    const int result = OpenFileAt(name, access, 0, true) == 0 ? 0 : -1;
    m_bQuietUsage = quiet;
    return result;
}

// ---------------------------------------------------------------------------
// Folders

int CPackFileManager::CreateDirectory(const char* name)
{
    SPackOpScope scope(this);
    if (!CheckOpen())
        return 0;
    if (!m_bWriteMode) {
        ReportUsage("읽기 모드로 오픈 하면 CreateDirectory 할수 없다.");
        return 0;
    }
    if (m_bWriteFileOpen) {
        ReportUsage(TEXT_ONE_WRITE_FILE);
        return 0;
    }
    if (m_bDamaged) {
        ReportUsage(TEXT_DAMAGED);
        return 0;
    }
    std::string n = name != nullptr ? name : "";
    if (n.empty() || n.size() > PACK_NAME_MAX)
        return 0;
    if (n[0] == '.') {
        ReportUsage(". 문자는 폴더 만들수 없다.");
        return 0;
    }
    if (FindEntry(m_n64CurFolder, n, nullptr, nullptr)) {
        ReportUsage("같은 이름의 폴더가 이미 존재 한다.");
        return 0;
    }
    // Every walk must be able to reach the new folder.
    if (FolderDepth(m_n64CurFolder) + 1 >= MAX_WALK_DEPTH) {
        ReportUsage("폴더가 너무 깊다.");
        return 0;
    }
    if (!CollectRegions())
        return 0;
    uint64_t entryPos = 0;
    if (!FindFreeEntry(m_n64CurFolder, &entryPos))
        return 0;
    uint64_t block = Allocate(PACK_BLOCK_SIZE);
    SPackObj dot = MakeFolderObj(".", block);
    SPackObj dotdot = MakeFolderObj("..", m_n64CurFolder);
    if (!WriteNewBlock(block, &dot, &dotdot))
        return 0;
    AddRegion(block, PACK_BLOCK_SIZE, REGION_BLOCK);
    SPackObj obj = MakeFolderObj(n, block);
    if (!WriteObj(entryPos, obj))
        return 0;
    return 1;
}

int CPackFileManager::RemoveDirectory(const char* name)
{
    SPackOpScope scope(this);
    if (!CheckChangeable("읽기 모드로 오픈 하면 RemoveDirectory 할수 없다."))
        return 0;
    std::string n = name != nullptr ? name : "";
    if (n == "*.*") {
        if (PendingWriteBelow(m_n64CurFolder)) {
            ReportUsage(Format("(%s)이미 열려 있는 파일은 지울수 없습니다.", n));
            return 0;
        }
        return ClearTree(m_n64CurFolder) ? 1 : 0;
    }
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
        ReportUsage(Format("(%s)이미 열려 있는 파일은 지울수 없습니다.", n));
        return 0;
    }
    if (!ClearTree(obj.n64Position))
        return 0;
    if (!ZeroEntry(entryPos))
        return 0;
    ForgetLayout();
    return 1;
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

int CPackFileManager::SetCurrentDirectory(const char* path)
{
    SPackOpScope scope(this);
    if (!CheckOpen())
        return 0;
    if (m_bLocked) {
        ReportUsage("폴더 LOCK 중에는 폴더를 변경 할수 없다.");
        return 0;
    }
    std::string_view p = path != nullptr ? path : "";
    uint64_t start = m_n64CurFolder;
    std::size_t i = 0;
    while (i < p.size()) {
        std::size_t slash = p.find('\\', i);
        std::string_view part = p.substr(i, slash == std::string_view::npos ? std::string_view::npos : slash - i);
        i = slash == std::string_view::npos ? p.size() : slash + 1;
        if (part.empty())
            continue;
        if (EqualNoCase(part, "Z:")) {
            m_n64CurFolder = PACK_ROOT;
            continue;
        }
        SPackObj obj{};
        if (!FindEntry(m_n64CurFolder, part, nullptr, &obj) || obj.byType != PACK_OBJ_FOLDER ||
            !IsFolderBlock(obj.n64Position)) {
            m_n64CurFolder = start;
            ReportUsage("폴더 변경 실패 했다.");
            return 0;
        }
        m_n64CurFolder = obj.n64Position;
    }
    return 1;
}

int CPackFileManager::GetCurrentDirectory(int size, char* buffer)
{
    SPackOpScope scope(this);
    if (buffer != nullptr && size > 0)
        buffer[0] = '\0';
    if (!CheckOpen())
        return 0;
    std::string path = "Z:\\";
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
    if (buffer == nullptr || size <= 0 || path.size() >= static_cast<std::size_t>(size))
        return 0;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<int>(path.size());
}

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
    std::size_t n = std::min<std::size_t>(m_strUserPath.size(), 259);
    std::memcpy(buffer, m_strUserPath.data(), n);
    buffer[n] = '\0';
}

int CPackFileManager::Refresh()
{
    SPackOpScope scope(this);
    if (!m_File.IsOpen() || !m_mapOpenFile.empty())
        return 0;
    std::string path = CurrentPath();
    if (path.empty())
        return 0;
    return SetCurrentDirectory(path.c_str()) ? 1 : 0;
}

void CPackFileManager::SaveFolder(std::string& text, uint64_t& position)
{
    text.clear();
    position = m_n64CurFolder;
}

void CPackFileManager::RestoreFolder(const std::string&, uint64_t position)
{
    m_n64CurFolder = position;
}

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

// ---------------------------------------------------------------------------
// Searching

bool CPackFileManager::FillFind(SPackFind* find, SPackFindData* data)
{
    // n64Block: the folder's first block; n64Next: ordinal of the next entry
    // of its chain; bPrivate[0]: the pattern did not fit (matches nothing).
    const std::vector<uint64_t>& chain = Chain(find->n64Block);
    std::string_view pattern(find->szPattern, strnlen(find->szPattern, sizeof find->szPattern));
    bool hopeless = find->bPrivate[0] != 0;
    while (!hopeless && find->n64Next < chain.size() * PACK_BLOCK_ENTRIES) {
        uint64_t ordinal = find->n64Next++;
        uint64_t block = chain[ordinal / PACK_BLOCK_ENTRIES];
        uint64_t entryPos = block + (ordinal % PACK_BLOCK_ENTRIES) * PACK_OBJ_SIZE;
        SPackObj o{};
        if (!CachedObj(entryPos, o)) {
            // Read the whole block once; the next entries come from the cache.
            SPackObj objs[PACK_BLOCK_ENTRIES];
            ReadBlock(block, objs);
            o = objs[ordinal % PACK_BLOCK_ENTRIES];
        }
        if (!IsUsed(o) || !MatchPattern(pattern, NameOf(o)))
            continue;
        if (data != nullptr) {
            std::memset(data, 0, sizeof *data);
            data->ftCreation = o.ftCreation;
            data->ftLastWrite = o.ftLastWrite;
            data->n64EntryPos = entryPos;
            data->n64Position = o.n64Position;
            data->nSize = o.nSize;
            data->byType = o.byType;
            std::memcpy(data->szName, o.szName, sizeof data->szName);
            data->szName[sizeof data->szName - 1] = '\0';
        }
        find->bFound = 1;
        return true;
    }
    find->bFound = 0;
    return false;
}

SPackFind CPackFileManager::FindFirstFile(const char* pattern, SPackFindData* data)
{
    SPackOpScope scope(this);
    SPackFind find{};
    if (!CheckOpen())
        return find;
    std::string_view p = pattern != nullptr ? pattern : "";
    if (p.size() >= sizeof find.szPattern)
        find.bPrivate[0] = 1;
    else
        std::memcpy(find.szPattern, p.data(), p.size());
    find.n64Block = m_n64CurFolder;
    find.n64Next = 0;
    FillFind(&find, data);
    return find;
}

int CPackFileManager::FindNextFile(SPackFind* find, SPackFindData* data)
{
    SPackOpScope scope(this);
    if (find == nullptr || !find->bFound) {
        ReportUsage("이미 끝이난 검색을 다시 시도 했다.");
        return 0;
    }
    if (!CheckOpen())
        return 0;
    // A search state the caller changed must not lead the walk outside the
    // pack's folders.
    if (m_mapChains.count(find->n64Block) == 0 && !IsFolderBlock(find->n64Block)) {
        find->bFound = 0;
        return 0;
    }
    return FillFind(find, data) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Lock index

namespace {

struct SLockWalk {
    std::unordered_map<std::string, uint64_t>* index;
    // The folders walked into, each folded and followed by a backslash, and
    // where each begins: one text for any depth.
    std::string prefix;
    std::vector<std::size_t> starts;
    int caseMode;

    std::string Fold(std::string_view name) const
    {
        std::string out(name);
        for (char& c : out)
            c = caseMode == 1 ? FoldUpper(c) : caseMode == 2 ? FoldLower(c) : c;
        return out;
    }

    static void Visit(int kind, const SPackFindData* data, void* user)
    {
        auto* self = static_cast<SLockWalk*>(user);
        if (kind == FMENUM_ENTER && data != nullptr) {
            self->starts.push_back(self->prefix.size());
            self->prefix += self->Fold(data->szName);
            self->prefix += '\\';
        } else if (kind == FMENUM_LEAVE) {
            if (!self->starts.empty()) {
                self->prefix.resize(self->starts.back());
                self->starts.pop_back();
            }
        } else if (kind == FMENUM_FILE && data != nullptr) {
            self->index->emplace(self->prefix + self->Fold(data->szName), data->n64EntryPos);
        }
    }
};

}  // namespace

int CPackFileManager::Lock(int caseMode)
{
    SPackOpScope scope(this);
    if (!CheckOpen())
        return 0;
    if (m_bLocked) {
        ReportUsage("이미 폴더 LOCK 이 걸려 있는데도 다시 시도 했다.");
        return 0;
    }
    if (m_bWriteMode) {
        ReportUsage("쓰기 모드로 오픈 하면 LOCK 할수 없다.");
        return 0;
    }
    m_mapLockIndex.clear();
    SLockWalk walk{&m_mapLockIndex, {}, {}, caseMode};
    if (!EnumerateAll(&SLockWalk::Visit, "*.*", &walk) || m_bDamaged) {
        // Part of the tree could not be walked, or the pack was found
        // damaged before: an index that might miss files the pack holds
        // would answer "no such file" for them.  Opens walk the folders.
        m_mapLockIndex.clear();
        ReportUsage("팩이 손상 되어서 LOCK 할수 없다.");
        return 0;
    }
    m_bLocked = true;
    return 1;
}

int CPackFileManager::Unlock()
{
    if (!m_bLocked) {
        ReportUsage("폴더 LOCK 이 걸려 있지 않는데도 UNLOCK 시도 했다.");
        return 0;
    }
    m_mapLockIndex.clear();
    m_bLocked = false;
    return 1;
}

// ---------------------------------------------------------------------------
// Import and export

bool CPackFileManager::CheckExportName(const std::string& name)
{
    // A name becomes a file or folder of the disk: it must stay one name
    // inside the target folder.
    bool bad = name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
               name.find('\\') != std::string::npos;
    if (bad)
        ReportUsage(Format("(%s) 쓸수 없는 이름이다.", name));
    return !bad;
}

int CPackFileManager::ImportFile(const char* diskFolder, const char* packFolder, const char* name, bool overwrite)
{
    SPackOpScope scope(this);
    const std::string diskName = name != nullptr ? name : "";
    std::string n = PackNameOf(diskName);
    if (n.size() >= PACK_NAME_MAX + 1 || n.empty())
        return 0;
    if (!CheckChangeable("팩을 읽기 모드로 열고서 쓰기 시도.") || !CheckExportName(n))
        return 0;
    std::string dFolder = diskFolder != nullptr ? diskFolder : "";
    std::string diskPath = JoinDisk(dFolder, diskName);
    if (!plat::HostPath::IsFolder(plat::HostPath::ToHost(dFolder)) || packFolder == nullptr ||
        !SetCurrentDirectory(packFolder))
        return 0;
    ReportProgress(FMCB_FOLDER, dFolder.c_str());
    ReportProgress(FMCB_FILE, n.c_str());
    ReportPermille(0);
    std::error_code ec;
    uint64_t size = fs::file_size(diskPath, ec);
    if (ec)
        return 0;
    if (size > 0xFFFFFFFFull) {
        ReportUsage(Format("(%s) 4GB 이상인 파일은 넣을수 없다.", n));
        return 0;
    }
    std::FILE* in = std::fopen(diskPath.c_str(), "rb");
    if (in == nullptr)
        return 0;
    SPackObj existing{};
    uint64_t existingPos = 0;
    int id = -1;
    if (FindEntry(m_n64CurFolder, n, &existingPos, &existing, FIND_SAME)) {
        // The entry of that name (names ignore case), never another one that
        // the name would match as a pattern.  A file is replaced when the
        // new data is in; a folder goes first.
        bool ok = overwrite;
        if (ok && existing.byType == PACK_OBJ_FOLDER) {
            ok = IsFolderBlock(existing.n64Position) && !PendingWriteBelow(existing.n64Position) &&
                 ClearTree(existing.n64Position) && DeleteEntry(existingPos, existing, n);
            if (ok)
                id = OpenFile(n.c_str(), GENERIC_WRITE, static_cast<uint32_t>(size));
        } else if (ok) {
            ok = !m_bWriteFileOpen;
            if (!ok)
                ReportUsage(TEXT_ONE_WRITE_FILE);
            for (const auto& [oid, rec] : m_mapOpenFile) {
                if (ok && rec.n64EntryPos == existingPos) {
                    ReportUsage(Format("(%s)이미 열려 있는 파일은 지울수 없습니다.", n));
                    ok = false;
                }
            }
            if (ok)
                id = OpenWrite(n, static_cast<uint32_t>(size), n, &existing, existingPos);
        }
        if (!ok) {
            std::fclose(in);
            return 0;
        }
    } else {
        id = OpenFile(n.c_str(), GENERIC_WRITE, static_cast<uint32_t>(size));
    }
    if (id == -1) {
        std::fclose(in);
        return 0;
    }
    bool ok = true;
    uint64_t done = 0;
    std::vector<uint8_t>& buffer = CopyBuffer();
    for (;;) {
        std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
        if (got == 0)
            break;
        uint32_t put = 0;
        if (!WriteFile(id, buffer.data(), static_cast<uint32_t>(got), &put) || put != got) {
            ok = false;
            break;
        }
        done += got;
        ReportPermille(size > 0 ? static_cast<int>(std::min<uint64_t>(1000, done * 1000 / size)) : 1000);
    }
    if (std::ferror(in) || done != size)
        ok = false;
    std::fclose(in);
    if (!ok)
        GiveUpWrite(id);  // a replaced file keeps its old content
    fs::file_time_type mtime = fs::last_write_time(diskPath, ec);
    if (!ec) {
        FILETIME ft = FileTimeFromHost(mtime);
        SetFileTime(id, &ft, &ft);
    }
    ok = CloseFile(id) != 0 && ok;
    return ok ? 1 : 0;
}

int CPackFileManager::ImportFolderAt(const std::string& diskParent, const std::string& packParent,
                                     const std::string& diskName, bool overwrite, int depth)
{
    std::string diskFolder = JoinDisk(diskParent, diskName);
    const std::string name = PackNameOf(diskName);
    std::error_code ec;
    fs::file_status st = fs::symlink_status(diskFolder, ec);
    if (ec || !fs::is_directory(st))
        return 0;
    if (!SetCurrentDirectory(packParent.c_str()))
        return 0;
    SPackObj existing{};
    if (FindEntry(m_n64CurFolder, name, nullptr, &existing, FIND_SAME) && existing.byType == PACK_OBJ_FOLDER) {
        if (!overwrite)
            return 0;
    } else if (!CreateDirectory(name.c_str())) {
        return 0;
    }
    SPackObj created{};
    if (!FindEntry(m_n64CurFolder, name, nullptr, &created, FIND_SAME) || created.byType != PACK_OBJ_FOLDER ||
        !SetCurrentFolderPosition(created.n64Position))
        return 0;
    std::string packFolder = CurrentPath();
    if (packFolder.empty())
        return 0;

    std::vector<std::string> files, folders;
    for (fs::directory_iterator it(diskFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string child = it->path().filename().string();
        fs::file_status cs = it->symlink_status(ec);
        if (ec)
            break;
        if (fs::is_symlink(cs)) {
            // Files behind links are copied; linked folders are not followed.
            fs::file_status target = it->status(ec);
            if (ec) {
                ec.clear();
                continue;
            }
            if (fs::is_directory(target)) {
                ReportUsage(Format("(%s) 링크된 폴더는 가져오지 않는다.", child));
                continue;
            }
            cs = target;
        }
        if (fs::is_directory(cs)) {
            if (child[0] != '.')
                folders.push_back(child);
        } else if (fs::is_regular_file(cs)) {
            files.push_back(child);
        }
    }
    if (ec)
        return 0;
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    bool ok = true;
    for (const std::string& f : files)
        ok = ImportFile(diskFolder.c_str(), packFolder.c_str(), f.c_str(), overwrite) != 0 && ok;
    for (const std::string& f : folders) {
        if (depth + 1 >= MAX_WALK_DEPTH) {
            ReportUsage("폴더가 너무 깊다.");
            ok = false;
            continue;
        }
        ok = ImportFolderAt(diskFolder, packFolder, f, overwrite, depth + 1) != 0 && ok;
    }
    return ok ? 1 : 0;
}

int CPackFileManager::ImportFolder(const char* diskParent, const char* packParent, const char* name, bool overwrite)
{
    SPackOpScope scope(this);
    if (!CheckChangeable("팩을 읽기 모드로 열고서 쓰기 시도."))
        return 0;
    if (diskParent == nullptr || packParent == nullptr || name == nullptr || name[0] == '\0')
        return 0;
    return ImportFolderAt(diskParent, packParent, name, overwrite, 0);
}

int CPackFileManager::ExportFile(const char* packFolder, const char* diskFolder, const char* name, int)
{
    SPackOpScope scope(this);
    if (!CheckOpen())
        return 0;
    std::string n = name != nullptr ? name : "";
    if (!CheckExportName(n))
        return 0;
    std::string dFolder = diskFolder != nullptr ? diskFolder : "";
    if (!plat::HostPath::IsFolder(plat::HostPath::ToHost(dFolder)) || packFolder == nullptr ||
        !SetCurrentDirectory(packFolder))
        return 0;
    ReportProgress(FMCB_FOLDER, packFolder);
    ReportProgress(FMCB_FILE, n.c_str());
    ReportPermille(0);
    int id = OpenFile(n.c_str(), GENERIC_READ, 0);
    if (id == -1)
        return 0;
    return ExportOpened(id, dFolder, n) ? 1 : 0;
}

bool CPackFileManager::ExportOpened(int id, const std::string& diskFolder, const std::string& name)
{
    std::string diskPath = JoinDisk(diskFolder, name);
    std::FILE* out = std::fopen(diskPath.c_str(), "wb");
    if (out == nullptr) {
        CloseFile(id);
        return false;
    }
    uint32_t size = GetFileSize(id, nullptr);
    bool ok = true;
    uint64_t done = 0;
    std::vector<uint8_t>& buffer = CopyBuffer();
    for (;;) {
        uint32_t got = 0;
        if (!ReadFile(id, buffer.data(), static_cast<uint32_t>(buffer.size()), &got)) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        if (std::fwrite(buffer.data(), 1, got, out) != got) {
            ok = false;
            break;
        }
        done += got;
        ReportPermille(size > 0 ? static_cast<int>(std::min<uint64_t>(1000, done * 1000 / size)) : 1000);
    }
    if (std::fclose(out) != 0)
        ok = false;
    FILETIME creation{}, lastWrite{};
    if (GetFileTime(id, &creation, &lastWrite)) {
        std::error_code ec;
        fs::last_write_time(diskPath, FileTimeToHost(lastWrite), ec);
    }
    CloseFile(id);
    return ok;
}

bool CPackFileManager::MakeExportFolder(const std::string& diskFolder, bool overwrite)
{
    std::error_code ec;
    fs::file_status st = fs::symlink_status(diskFolder, ec);
    if (!ec && fs::exists(st))
        return fs::is_directory(st) && overwrite;
    return fs::create_directory(diskFolder, ec) && !ec;
}

std::vector<SPackFindData> CPackFileManager::EntriesHere()
{
    std::vector<SPackFindData> entries;
    SPackFindData data{};
    SPackFind find = FindFirstFile("*.*", &data);
    while (find.bFound) {
        entries.push_back(data);
        if (!FindNextFile(&find, &data))
            break;
    }
    return entries;
}

int CPackFileManager::ExportFolder(const char* packParent, const char* diskParent, const char* name, bool overwrite)
{
    SPackOpScope scope(this);
    if (!CheckOpen())
        return 0;
    if (packParent == nullptr || diskParent == nullptr || name == nullptr)
        return 0;
    const std::string topName = name;
    if (!CheckExportName(topName) || !SetCurrentDirectory(JoinPack(packParent, topName).c_str()))
        return 0;
    // The pack path and the disk path of the folder being copied, and for
    // each folder on the way down where its part of them ends: any depth
    // with one text each and no recursion.
    std::string packFolder = CurrentPath();
    if (packFolder.empty() || !plat::HostPath::IsFolder(plat::HostPath::ToHost(diskParent)))
        return 0;
    std::string diskFolder = JoinDisk(diskParent, topName);
    if (!MakeExportFolder(diskFolder, overwrite))
        return 0;
    struct SFrame {
        uint64_t block;
        std::vector<SPackFindData> entries;
        std::size_t next;
        std::size_t packLength, diskLength;
    };
    std::vector<SFrame> stack;
    std::unordered_set<uint64_t> onPath{m_n64CurFolder};
    stack.push_back({m_n64CurFolder, EntriesHere(), 0, packFolder.size(), diskFolder.size()});
    bool ok = true;
    while (!stack.empty()) {
        SFrame& top = stack.back();
        if (top.next == top.entries.size()) {
            onPath.erase(top.block);
            stack.pop_back();
            if (!stack.empty()) {
                packFolder.resize(stack.back().packLength);
                diskFolder.resize(stack.back().diskLength);
            }
            continue;
        }
        const SPackFindData e = top.entries[top.next++];
        const std::string child = e.szName;
        if (e.byType == PACK_OBJ_FILE) {
            // The found entry itself, so that a name that reads as a pattern
            // exports its own bytes.
            if (!CheckExportName(child)) {
                ok = false;
                continue;
            }
            ReportProgress(FMCB_FOLDER, packFolder.c_str());
            ReportProgress(FMCB_FILE, child.c_str());
            ReportPermille(0);
            int id = OpenFileByFindData(&e);
            ok = id != -1 && ExportOpened(id, diskFolder, child) && ok;
            continue;
        }
        if (e.byType != PACK_OBJ_FOLDER || child[0] == '.')
            continue;
        if (!CheckExportName(child)) {
            ok = false;
            continue;
        }
        if (!IsFolderBlock(e.n64Position)) {
            ReportUsage("폴더 변경 실패 했다.");
            ok = false;
            continue;
        }
        if (onPath.count(uint64_t{e.n64Position}) != 0) {
            MarkDamaged("폴더 구조가 순환 한다.", "folder visited once");
            ok = false;
            continue;
        }
        const std::string childDisk = JoinDisk(diskFolder, child);
        if (!MakeExportFolder(childDisk, overwrite)) {
            ok = false;
            continue;
        }
        m_n64CurFolder = e.n64Position;
        onPath.insert(uint64_t{e.n64Position});
        packFolder += child;
        packFolder += '\\';
        diskFolder = childDisk;
        stack.push_back({m_n64CurFolder, EntriesHere(), 0, packFolder.size(), diskFolder.size()});
    }
    return ok ? 1 : 0;
}
