// CPackFileManager: the lock index of a read-only pack (every file by its
// whole path, case folded as asked), which opens then use in place of the
// folder walk.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "packfile/impl/CPackFileManager.h"
#include "packfile/impl/SPackOpScope.h"
#include "platform/host/TextCodec.h"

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
        if (caseMode != 1 && caseMode != 2)
            return std::string(name);
        std::string out;
        plat::TextCodec::FoldCase(name, plat::TextEncoding::Cp949,
                                  caseMode == 1 ? plat::LetterCase::Upper : plat::LetterCase::Lower, &out);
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
