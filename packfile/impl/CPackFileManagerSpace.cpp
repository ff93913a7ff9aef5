// CPackFileManager: walks over a whole subtree (the used space they
// collect, the open and pending files they look for, emptying a folder),
// and first-fit placement in the space the pack does not use.
#include <algorithm>
#include <string>
#include <unordered_set>

#include "packfile/impl/CPackFileManager.h"
#include "packfile/impl/PackEntries.h"

template <class F>
bool CPackFileManager::WalkTree(uint64_t folder, F&& f, std::vector<SWalkFolder>* folders)
{
    // Depth first with an explicit stack; every folder block is walked once,
    // so a folder entry that points back up the tree ends there.  Entries of
    // a type the format does not know are handed on too (they are no free
    // entry either).  Each folder walked into is one row of folders (its
    // parent's row and its name), so that a path costs nothing until it is
    // asked for (PathOf).
    struct SFrame {
        uint64_t block;
        std::size_t id;  // row in folders
    };
    std::vector<SWalkFolder> own;
    std::vector<SWalkFolder>& rows = folders != nullptr ? *folders : own;
    rows.assign(1, SWalkFolder{0, std::string(), folder});
    std::vector<SFrame> stack{{folder, 0}};
    std::unordered_set<uint64_t> seen{folder};
    SPackObj objs[PACK_BLOCK_ENTRIES];
    while (!stack.empty()) {
        const SFrame current = stack.back();
        stack.pop_back();
        const std::vector<uint64_t> chain = Chain(current.block);
        for (uint64_t block : chain) {
            ReadBlock(block, objs);
            for (int i = 0; i < PACK_BLOCK_ENTRIES; ++i) {
                const SPackObj& o = objs[i];
                if (o.byType == PACK_OBJ_EMPTY)
                    continue;
                uint64_t entryPos = block + static_cast<uint64_t>(i) * PACK_OBJ_SIZE;
                if (o.byType == PACK_OBJ_FOLDER) {
                    if (IsDotName(NameOf(o)))
                        continue;
                    // The folder that cannot be walked is named.
                    auto named = [&](const char* text) {
                        return '(' + PackName(PathOf(rows, current.id, NameOf(o))).text + ") " + text;
                    };
                    if (!seen.insert(uint64_t{o.n64Position}).second) {
                        MarkDamaged(named("폴더 구조가 순환 한다."), "folder visited once");
                        continue;
                    }
                    if (!IsFolderBlock(o.n64Position)) {
                        MarkDamaged(named(TEXT_CANNOT_ENTER), "IsFolderBlock(n64Position)");
                        continue;
                    }
                    if (!f(entryPos, o, current.id))
                        return false;
                    rows.push_back(SWalkFolder{current.id, std::string(NameOf(o)), uint64_t{o.n64Position}});
                    stack.push_back({uint64_t{o.n64Position}, rows.size() - 1});
                } else if (!f(entryPos, o, current.id)) {
                    return false;
                }
            }
        }
    }
    return true;
}

std::string CPackFileManager::PathOf(const std::vector<SWalkFolder>& folders, std::size_t id, std::string_view name)
{
    std::vector<std::size_t> up;
    for (std::size_t at = id; at != 0 && up.size() < folders.size(); at = folders[at].parent)
        up.push_back(at);
    std::string path = "Z:\\";
    for (auto it = up.rbegin(); it != up.rend(); ++it)
        path += folders[*it].name + "\\";
    return path.append(name);
}

bool CPackFileManager::CollectRegions()
{
    // The one check of a pack's whole layout, which every change and every
    // walk of the tree makes first: the used space, and the damage that a
    // search does not show (an entry of no known type, file data past the
    // end of the pack, structures over other space).  The first damage is
    // reported, naming the entry; the pack then takes no changes.
    if (m_bRegionsValid)
        return !m_bDamaged;
    m_Regions.clear();
    m_nDenseRegions = 0;
    bool reported = false;
    auto damaged = [&](const std::string& shown, const char* text, const char* expr) {
        if (reported)
            return;
        reported = true;
        MarkDamaged("(" + shown + ") " + text, expr);
    };
    // Who holds each region, for the report of an overlap: the header, the
    // file being written, a folder ("Z:\a\") or a file, by its folder (a row
    // of the walk's folders) and its name.
    struct SOwner {
        std::size_t folder;
        std::string name;
    };
    enum : std::size_t { OWNER_HEADER, OWNER_WRITING, OWNER_ROOT };
    std::vector<SOwner> owners{{0, ""}, {0, ""}, {0, ""}};
    std::vector<SWalkFolder> folders;
    auto shown = [&](std::size_t owner) {
        return owner == OWNER_HEADER    ? std::string("헤더")
               : owner == OWNER_WRITING ? std::string("쓰는 중인 파일")
                                        : PackName(PathOf(folders, owners[owner].folder, owners[owner].name)).text;
    };
    m_Regions.push_back({0, PACK_HEADER_SIZE, REGION_HEADER, OWNER_HEADER});
    for (uint64_t b : Chain(PACK_ROOT))
        m_Regions.push_back({b, PACK_BLOCK_SIZE, REGION_BLOCK, OWNER_ROOT});
    const uint64_t length = m_File.Length();
    // The dot entries are real entries: "." and ".." are walked through,
    // and a free one would take the next new entry.  The root's first
    // entry is its "." (the walk checks every other folder's), and every
    // other folder's second its "..", naming the folder above.
    auto dotDamage = [&](const std::string& shown, uint64_t at, std::string_view name, uint64_t target) {
        SPackObj dot{};
        ReadObj(at, dot);
        if (dot.byType != PACK_OBJ_FOLDER || NameOf(dot) != name)
            damaged(shown, (std::string("폴더의 ") + std::string(name) + " 항목이 없다.").c_str(), "dot entry");
        else if (dot.n64Position != target)
            damaged(shown, (std::string("폴더의 ") + std::string(name) + " 항목이 다른 폴더를 가리킨다.").c_str(),
                    "dot entry");
    };
    dotDamage("Z:\\", PACK_ROOT, ".", PACK_ROOT);
    WalkTree(
        PACK_ROOT,
        [&](uint64_t, const SPackObj& o, std::size_t folder) {
            auto path = [&] { return PackName(PathOf(folders, folder, NameOf(o))).text; };
            if (o.byType == PACK_OBJ_FOLDER) {
                dotDamage(path(), o.n64Position + PACK_OBJ_SIZE, "..", folders[folder].block);
                owners.push_back({folder, std::string(NameOf(o)) + "\\"});
                for (uint64_t b : Chain(o.n64Position))
                    m_Regions.push_back({b, PACK_BLOCK_SIZE, REGION_BLOCK, owners.size() - 1});
            } else if (o.byType != PACK_OBJ_FILE) {
                damaged(path(), ("알수 없는 종류(" + std::to_string(o.byType) + ")의 항목이다.").c_str(),
                        "byType <= PACK_OBJ_FILE");
            } else if (o.nSize > 0) {
                // Data the pack does not hold: placing anything behind it
                // would grow the pack to wherever the entry points.
                if (o.n64Position > length || length - o.n64Position < o.nSize) {
                    damaged(path(), "파일 데이터가 팩을 벗어 났다.", "n64Position + nSize <= length");
                } else {
                    owners.push_back({folder, std::string(NameOf(o))});
                    m_Regions.push_back({o.n64Position, o.nSize, REGION_DATA, owners.size() - 1});
                }
            }
            return true;
        },
        &folders);
    for (const auto& [id, rec] : m_mapOpenFile)
        if (rec.bWrite && rec.nCapacity > 0)
            m_Regions.push_back({rec.n64DataPos, rec.nCapacity, REGION_RESERVED, OWNER_WRITING});
    // The old data of files a folder import replaced stays until the import
    // is done: taking the import back points their entries at it again.
    if (m_pImport != nullptr)
        for (const auto& [start, size] : m_pImport->held)
            m_Regions.push_back({start, size, REGION_RESERVED, OWNER_WRITING});
    std::sort(m_Regions.begin(), m_Regions.end(), [](const SRegion& a, const SRegion& b) { return a.start < b.start; });
    // Structures that overlap other space mean a damaged pack: writing an
    // entry there would overwrite file data.
    uint64_t maxEnd = 0;
    const SRegion* reaching = nullptr;  // the region that reaches furthest so far
    for (const SRegion& r : m_Regions) {
        bool structural = r.kind == REGION_BLOCK || r.kind == REGION_HEADER;
        bool prevStructural =
            reaching != nullptr && (reaching->kind == REGION_BLOCK || reaching->kind == REGION_HEADER);
        if (r.start < maxEnd && (structural || prevStructural)) {
            damaged(shown(reaching->owner) + ", " + shown(r.owner), "팩의 영역이 서로 겹친다.",
                    "region.start >= previous end");
            break;
        }
        uint64_t end = r.start + r.size;
        if (end > maxEnd) {
            maxEnd = end;
            reaching = &r;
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
    m_Regions.insert(at, SRegion{start, size, kind, 0});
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
    WalkTree(folderBlock, [&](uint64_t, const SPackObj& o, std::size_t) {
        found = o.byType == PACK_OBJ_FOLDER && folders.count(uint64_t{o.n64Position}) != 0;
        return !found;
    });
    return found;
}

bool CPackFileManager::SubtreeHasOpenFile(uint64_t folderBlock)
{
    if (m_mapOpenFile.empty())
        return false;
    std::unordered_set<uint64_t> open;
    for (const auto& [id, rec] : m_mapOpenFile)
        open.insert(rec.n64EntryPos);
    bool found = false;
    WalkTree(folderBlock, [&](uint64_t entryPos, const SPackObj&, std::size_t) {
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
            uint64_t entryPos = chain[top.next / PACK_BLOCK_ENTRIES] + (top.next % PACK_BLOCK_ENTRIES) * PACK_OBJ_SIZE;
            ++top.next;
            SPackObj o{};
            ReadObj(entryPos, o);
            if (!IsUsed(o) || IsDotName(NameOf(o)))
                continue;
            std::string name(NameOf(o));
            if (o.byType == PACK_OBJ_FILE) {
                if (open.count(entryPos) != 0) {
                    ReportUsage(Format("(%s)이미 열려 있는 파일은 지울수 없습니다.", PackName(name)));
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
