// CPackFileManager: directory blocks and their entries as the pack holds
// them, read and written through a bounded cache of blocks; the chain of
// blocks of a folder.
#include <cstring>
#include <unordered_set>

#include "packfile/impl/CPackFileManager.h"
#include "packfile/impl/PackEntries.h"

bool CPackFileManager::CachedBytes(uint64_t position, SPackObj& obj) const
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

bool CPackFileManager::CachedObj(uint64_t position, SPackObj& obj) const
{
    if (!CachedBytes(position, obj))
        return false;
    obj.szName[PACK_NAME_FIELD - 1] = '\0';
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
    it->second[offset / PACK_OBJ_SIZE] = obj;
}

void CPackFileManager::CacheBlock(uint64_t position, const SPackObj* objs)
{
    UncacheRange(position, PACK_BLOCK_SIZE);
    if (m_mapBlocks.size() >= MAX_CACHED_BLOCKS)
        m_mapBlocks.clear();
    SBlockEntries& b = m_mapBlocks[position];
    std::memcpy(b.data(), objs, sizeof(SPackObj) * PACK_BLOCK_ENTRIES);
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
    bool ok = true;
    if (cached != m_mapBlocks.end()) {
        std::memcpy(objs, cached->second.data(), sizeof objs);
    } else {
        std::size_t got = m_File.ReadAt(position, objs, sizeof objs);
        ok = got == sizeof objs;
        if (ok) {
            CacheBlock(position, objs);
        } else {
            // A partial entry is not an entry.
            std::size_t whole = got / PACK_OBJ_SIZE;
            std::memset(&objs[whole], 0, sizeof objs - whole * PACK_OBJ_SIZE);
            if (!m_bEntryReadReported) {
                m_bEntryReadReported = true;
                ReportError("팩 오브젝트 크기 만큼 읽지 못했다.", "dwRead == sizeof(SPackObj)");
            }
        }
    }
    for (SPackObj& o : objs)
        o.szName[PACK_NAME_FIELD - 1] = '\0';
    return ok;
}

bool CPackFileManager::WriteObj(uint64_t position, const SPackObj& obj, bool keepNext)
{
    // A write may stop at any byte (a disk that fills, a quota): the entry
    // must read whole afterwards, as the old one or the new one.  Only the
    // type byte changes in one step, so a new entry's body goes before its
    // type, a deleted entry's type before its body, and an entry rewritten
    // in place is put back as it was when its write fails.
    SPackObj old{};
    // The bytes the pack holds there (the cache keeps them as they are).
    const bool known = CachedBytes(position, old) || m_File.ReadAt(position, &old, sizeof old) == sizeof old;
    if (!known)
        std::memset(&old, 0, sizeof old);
    // A folder import keeps what it writes over, to take it back.
    if (m_pImport != nullptr && !m_pImport->undoing && !m_pImport->InNewBlock(position))
        m_pImport->writes.push_back({position, old, known, m_pImport->target});
    SPackObj out = obj;
    // The 20th entry of a block carries the folder's chain: every rewrite of
    // an entry keeps what the pack holds there.
    if (keepNext)
        out.n64Next = old.n64Next;
    const auto* now = reinterpret_cast<const uint8_t*>(&out);
    const auto* was = reinterpret_cast<const uint8_t*>(&old);
    auto put = [&](const uint8_t* bytes, std::size_t from, std::size_t count) {
        return m_File.WriteAt(position + from, bytes + from, count) == count;
    };
    auto forget = [&] {
        UncacheRange(position, sizeof out);
        ForgetIndex();
    };
    const char* const failed = "팩 오브젝트 크기 만큼 쓰지 못했다.";
    // A write that fails while an import is taken back is part of taking
    // it back: the import's own report names what it left.
    const bool undoing = m_pImport != nullptr && m_pImport->undoing;
    const char* const expr = undoing ? FMCB_EXPR_TAKE_BACK : "dwWrite == sizeof(SPackObj)";
    constexpr std::size_t BODY = sizeof(SPackObj) - 1;
    if (IsUsed(old) && !IsUsed(out)) {
        if (!put(now, 0, 1)) {
            forget();
            ReportError(failed, expr);
            return false;
        }
        if (!put(now, 1, BODY)) {
            // The entry is free already: what is gone is gone.
            forget();
            ReportError(Format("(%s)지워졌지만 항목을 다 비우지 못했다.", PackName(NameOf(old))), expr);
            return true;
        }
    } else if (!IsUsed(old) && IsUsed(out)) {
        if (!put(now, 1, BODY) || !put(now, 0, 1)) {
            put(was, 1, BODY);  // the entry is still free; tidy its bytes if we can
            forget();
            ReportError(failed, expr);
            return false;
        }
    } else {
        // Rewritten in place: only the bytes from the first that changes to
        // the last go (all of them where the old ones did not read), so that
        // a write stopped before them leaves the entry as it was, and a tear
        // can fall only inside the change (a folder's link to its next
        // block: the link's nonzero bytes).  What went is put back when the
        // rest does not go.
        std::size_t from = 0, to = sizeof out;
        if (known) {
            while (from < to && now[from] == was[from])
                ++from;
            while (to > from && now[to - 1] == was[to - 1])
                --to;
        }
        const std::size_t count = to - from;
        const std::size_t went = count > 0 ? m_File.WriteAt(position + from, now + from, count) : 0;
        if (went != count) {
            forget();
            ReportError(failed, expr);
            if (went > 0 && !put(was, from, went))
                MarkDamaged("항목을 되돌려 쓰지 못했다. 팩이 손상 되었을수 있다.", FMCB_EXPR_PUT_BACK);
            return false;
        }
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

bool CPackFileManager::ZeroEntry(uint64_t entryPos)
{
    SPackObj zero{};
    return WriteObj(entryPos, zero, true);
}
