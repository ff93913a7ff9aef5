// CPackFileManager: each folder's name index (entries by chain order and
// by name key), the lookups through it, free entries, and the searches
// (FindFirstFile, FindNextFile).
#include <algorithm>
#include <cstring>

#include "packfile/impl/CPackFileManager.h"
#include "packfile/impl/PackEntries.h"
#include "packfile/impl/PackPattern.h"
#include "packfile/impl/SPackOpScope.h"

// Index builds a folder's name index from its blocks on first use and keeps it in
// m_mapFolderIndex, so later lookups read no blocks. Ordinals run in chain order: slot i of the
// b-th block is b * PACK_BLOCK_ENTRIES + i.
const CPackFileManager::SFolderIndex& CPackFileManager::Index(uint64_t folder)
{
    auto it = m_mapFolderIndex.find(folder);
    if (it != m_mapFolderIndex.end())
        return it->second;
    // When the cache already holds MAX_INDEXED_FOLDERS indexes, ForgetIndex is called before
    // another one is built.
    if (m_mapFolderIndex.size() >= MAX_INDEXED_FOLDERS)
        ForgetIndex();
    SFolderIndex index;
    SPackObj objs[PACK_BLOCK_ENTRIES];
    const std::vector<uint64_t> chain = Chain(folder);
    for (uint32_t b = 0; b < chain.size(); ++b) {
        const uint64_t block = chain[b];
        ReadBlock(block, objs);
        // Each block records its folder and its place in the chain, so that IndexEntryWritten can
        // turn a raw write position back into an ordinal of this index.
        m_mapBlockOwner[block] = SBlockOwner{folder, b};
        for (int i = 0; i < PACK_BLOCK_ENTRIES; ++i) {
            // For example, slot 5 of the third block (b = 2) gets ordinal 2 * PACK_BLOCK_ENTRIES +
            // 5.
            const uint32_t ordinal = b * PACK_BLOCK_ENTRIES + static_cast<uint32_t>(i);
            // An entry of a type the format does not know is damage
            // (CollectRegions reports it), neither found nor free.
            if (IsUsed(objs[i]))
                IndexAdd(index, ordinal, block + static_cast<uint64_t>(i) * PACK_OBJ_SIZE, objs[i]);
            else if (objs[i].byType == PACK_OBJ_EMPTY)
                index.free.insert(ordinal);
        }
    }
    return m_mapFolderIndex.emplace(folder, std::move(index)).first->second;
}

// IndexAdd keeps entries, free, wild and byKey in step. The ordinal leaves free because a written
// slot is no longer free.
void CPackFileManager::IndexAdd(SFolderIndex& index, uint32_t ordinal, uint64_t position, const SPackObj& obj)
{
    index.entries[ordinal] = SIndexed{position, obj};
    index.free.erase(ordinal);
    SPatternParts parts = SplitPattern(NameOf(obj));
    if (HasWildPart(parts))
        index.wild.insert(ordinal);
    std::vector<uint32_t>& same = index.byKey[PartsKey(parts)];
    // Inserting at upper_bound keeps each byKey vector sorted by ordinal, so the first accepted
    // element of a vector is the earliest entry in chain order.
    same.insert(std::upper_bound(same.begin(), same.end(), ordinal), ordinal);
}

// IndexRemove undoes IndexAdd and marks the slot free. An ordinal that is not in entries (a free
// slot or an entry of unknown type) is left as it is, so removing the same ordinal twice changes
// nothing.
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
        // The vector is sorted, so lower_bound finds the ordinal; the equality test covers a
        // vector that does not hold it.
        auto n = std::lower_bound(same.begin(), same.end(), ordinal);
        if (n != same.end() && *n == ordinal)
            same.erase(n);
        // A key with no ordinals left is erased, so byKey keeps only keys that still name entries.
        if (same.empty())
            index.byKey.erase(key);
    }
    index.entries.erase(at);
    index.free.insert(ordinal);
}

// IndexEntryWritten updates a cached index after one entry was written at position. upper_bound
// followed by one step back finds the last recorded block that starts at or before position. For
// example, a write at B + 3 * PACK_OBJ_SIZE in the block at B gives offset 3 * PACK_OBJ_SIZE, slot
// 3, and ordinal chainIndex * PACK_BLOCK_ENTRIES + 3.
void CPackFileManager::IndexEntryWritten(uint64_t position, const SPackObj& obj)
{
    auto owner = m_mapBlockOwner.upper_bound(position);
    // The position lies before every recorded block, so no indexed entry changed.
    if (owner == m_mapBlockOwner.begin())
        return;
    --owner;
    const uint64_t offset = position - owner->first;
    // Past the end of the nearest block: the write hit no recorded block.
    if (offset >= PACK_BLOCK_SIZE)
        return;
    // The owning folder has no cached index, so there is nothing to update; Index reads the blocks
    // when the folder is next used.
    auto index = m_mapFolderIndex.find(owner->second.folder);
    if (index == m_mapFolderIndex.end())
        return;
    if (offset % PACK_OBJ_SIZE != 0) {
        ForgetIndex();  // not an entry write: read the folders again
        return;
    }
    const uint32_t ordinal =
        owner->second.chainIndex * PACK_BLOCK_ENTRIES + static_cast<uint32_t>(offset / PACK_OBJ_SIZE);
    // Removing first and then re-adding moves a renamed entry to its new byKey vector. An entry
    // written as unused stays removed and, through IndexRemove, becomes free.
    IndexRemove(index->second, ordinal);
    if (IsUsed(obj))
        IndexAdd(index->second, ordinal, position, obj);
}

// FindEntry returns the first entry that accept takes. FIND_FILE takes only files whose name
// matches the pattern, FIND_EXACT compares bytes, FIND_SAME compares without case, and any other
// mode matches the pattern against both file and folder names.
bool CPackFileManager::FindEntry(uint64_t folder, std::string_view pattern, uint64_t* entryPos, SPackObj* obj, int how)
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
    // UINT32_MAX stands for no match. Every real ordinal is smaller, so the n >= best test below
    // sets no limit until a key match is found.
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
        // Exact and same-name searches use only the key lookup; entries whose names are patterns
        // are not tried.
        if (how != FIND_EXACT && how != FIND_SAME) {
            for (uint32_t n : index.wild) {
                // The wild ordinals are visited in ascending order, so only a pattern entry
                // earlier than the key match can win. For example, with a key match at 7 and wild
                // {3, 9}, 3 is tried and 9 stops the scan.
                if (n >= best)
                    break;
                if (accept(index.entries.at(n).obj)) {
                    best = n;
                    break;
                }
            }
        }
    } else {
        // A pattern with wild parts has no key to look up, so indexed entries are tried until one
        // is accepted.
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

// FindForWrite answers WRITE_NEW when no entry matches, WRITE_FOUND with the matching plain entry,
// and WRITE_REFUSED for a pattern name or a pattern entry. FindEntry runs with its default mode
// here.
int CPackFileManager::FindForWrite(uint64_t folder, std::string_view name, uint64_t* entryPos, SPackObj* obj)
{
    if (!CheckNoPattern(name))
        return WRITE_REFUSED;
    SPackObj found{};
    uint64_t at = 0;
    if (!FindEntry(folder, name, &at, &found))
        return WRITE_NEW;
    // A plain name and a plain entry that match are one name (their bases
    // and extensions equal without case); an entry whose name is a pattern
    // answers for other names too.
    if (HasWildPart(SplitPattern(NameOf(found)))) {
        ReportUsage(Format("(%s)를 찾으면 검색 패턴인 이름의 항목(%s)이 먼저 찾아진다.",
                           {PackName(name), PackName(NameOf(found))}));
        // A later read of this name would reach the pattern entry first, so the name may neither
        // be added nor take over that entry.
        return WRITE_REFUSED;
    }
    if (entryPos != nullptr)
        *entryPos = at;
    if (obj != nullptr)
        *obj = found;
    return WRITE_FOUND;
}

// FindFolderEntryPointingTo reads the blocks directly instead of the index and returns the first
// folder entry, other than the dot names, whose position is target. obj is written without a null
// check, so callers must pass one.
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
        // A free ordinal past the end of the chain gives no position, and the chain is grown
        // instead.
        if (first / PACK_BLOCK_ENTRIES < chain.size()) {
            *entryPos = chain[first / PACK_BLOCK_ENTRIES] + (first % PACK_BLOCK_ENTRIES) * PACK_OBJ_SIZE;
            return true;
        }
    }
    // A damaged pack, or one with a write file open, never gets a new block.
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
    // The new block is written before the link to it, so a failed write leaves no chain pointing
    // at unwritten space.
    if (!WriteNewBlock(block, nullptr, nullptr))
        return false;
    // The link lives in n64Next of the last slot of the last block: chain.back() +
    // (PACK_BLOCK_ENTRIES - 1) * PACK_OBJ_SIZE.
    uint64_t lastPos = chain.back() + (PACK_BLOCK_ENTRIES - 1) * PACK_OBJ_SIZE;
    SPackObj last{};
    ReadObj(lastPos, last);
    last.n64Next = block;
    if (!WriteObj(lastPos, last, false))
        return false;
    // The block is recorded as used, so the next Allocate does not hand out the same space.
    AddRegion(block, PACK_BLOCK_SIZE, REGION_BLOCK);
    if (m_pImport != nullptr && m_pImport->newFolders.count(folder) != 0)
        m_pImport->newBlocks.insert(block);
    std::vector<uint64_t>& grown = m_mapChains[folder];
    grown.push_back(block);
    // Only a folder that is already indexed gets the new block's owner record and its
    // PACK_BLOCK_ENTRIES free ordinals now; an unindexed folder picks them up when Index reads its
    // chain. The answer is the new block's first slot.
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

// ---------------------------------------------------------------------------
// Searching

bool CPackFileManager::FillFind(SPackFind* find, SPackFindData* data)
{
    // n64Block: the folder's first block; n64Next: ordinal of the next entry
    // of its chain; bPrivate[0]: the pattern did not fit (matches nothing).
    const std::vector<uint64_t>& chain = Chain(find->n64Block);
    // strnlen bounds the pattern to the field, since a pattern that fills szPattern has no
    // terminator.
    std::string_view pattern(find->szPattern, strnlen(find->szPattern, sizeof find->szPattern));
    bool hopeless = find->bPrivate[0] != 0;
    // Each call resumes at n64Next and leaves it just past the entry it returns, so it yields at
    // most one match per call.
    while (!hopeless && find->n64Next < chain.size() * PACK_BLOCK_ENTRIES) {
        uint64_t ordinal = find->n64Next++;
        uint64_t block = chain[ordinal / PACK_BLOCK_ENTRIES];
        uint64_t entryPos = block + (ordinal % PACK_BLOCK_ENTRIES) * PACK_OBJ_SIZE;
        SPackObj o{};
        // A miss in the cache reads the whole block.
        if (!CachedObj(entryPos, o)) {
            // Read the whole block once; the next entries come from the cache.
            SPackObj objs[PACK_BLOCK_ENTRIES];
            ReadBlock(block, objs);
            o = objs[ordinal % PACK_BLOCK_ENTRIES];
        }
        if (!IsUsed(o) || !MatchPattern(pattern, NameOf(o)))
            continue;
        if (data != nullptr) {
            // Zeroing first leaves every field that is not copied at zero. The last byte of szName
            // is then forced to a terminator, even when the entry's name fills the field.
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
    // A pattern that does not fit together with its terminator sets the hopeless flag, so the
    // search matches nothing rather than a cut pattern. find{} is zeroed, so the copied pattern
    // stays terminated.
    if (p.size() >= sizeof find.szPattern)
        find.bPrivate[0] = 1;
    else
        std::memcpy(find.szPattern, p.data(), p.size());
    // The search covers the current folder, starting at its first block and ordinal 0.
    find.n64Block = m_n64CurFolder;
    find.n64Next = 0;
    FillFind(&find, data);
    return find;
}

int CPackFileManager::FindNextFile(SPackFind* find, SPackFindData* data)
{
    SPackOpScope scope(this);
    // A null state, or a search that already ended, is reported as misuse and returns 0.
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
