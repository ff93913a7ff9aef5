/*
 * Implements the type registry over a fixed array of category slots. A category takes the first
 * free slot on its first registration. Register keeps each category's entries sorted by ascending
 * id, so Find can use a binary search. The two free functions route the game's calls to
 * g_ScriptTypeTable.
 */
#include "ai/MirelAIScript/CAIScriptTypeTable.h"

#include "ai/MirelAIScript/AIScriptAssert.h"

constinit CAIScriptTypeTable g_ScriptTypeTable;

namespace {
constexpr const char* kTypeTableSource = "mirelruntimehelper";
}

// An unknown category is created only when create is set: it claims the first unused slot, and the
// result is null once all eight slots are in use.
CAIScriptTypeTable::SCategory* CAIScriptTypeTable::FindCategory(uint16_t category, bool create)
{
    for (SCategory& c : m_categories)
        if (c.used && c.category == category)
            return &c;
    if (!create)
        return nullptr;
    for (SCategory& c : m_categories)
        if (!c.used) {
            c.used = true;
            c.category = category;
            c.count = 0;
            return &c;
        }
    return nullptr;
}

const CAIScriptTypeTable::SCategory* CAIScriptTypeTable::FindCategory(uint16_t category) const
{
    for (const SCategory& c : m_categories)
        if (c.used && c.category == category)
            return &c;
    return nullptr;
}

uint16_t CAIScriptTypeTable::Register(uint16_t category, uint16_t id, const SAITypeRecord* record)
{
    SCategory* ptablemap = FindCategory(category, true);
    // Both failures, a category with 256 entries or no free category slot, raise the same
    // assertion and return the id without registering anything.
    if (!AI_ASSERT(ptablemap != nullptr && ptablemap->count < kMaxTypes, "ptablemap != 0", kTypeTableSource))
        return id;
    // A linear scan finds the first entry whose id is not below the new one; with ids 2, 5, 9 and
    // a new id 7, at ends as 2.
    int at = 0;
    while (at < ptablemap->count && ptablemap->entries[at].id < id)
        ++at;
    bool present = at < ptablemap->count && ptablemap->entries[at].id == id;
    if (!AI_ASSERT(!present, "it2 == ptablemap->end()", kTypeTableSource))
        return id;  // the first registration stays
    // Shifts the tail up one place so the ids stay ascending; count < kMaxTypes was checked above,
    // so entries[count] is in range.
    for (int i = ptablemap->count; i > at; --i)
        ptablemap->entries[i] = ptablemap->entries[i - 1];
    ptablemap->entries[at] = SEntry{id, record};
    ++ptablemap->count;
    return id;
}

const SAITypeRecord* CAIScriptTypeTable::Find(uint16_t category, uint16_t id) const
{
    const SCategory* c = FindCategory(category);
    if (c == nullptr)
        return nullptr;
    // A lower-bound search that ends at the first entry with id >= the one sought, or at count
    // when there is none; the match is checked afterwards.
    int lo = 0, hi = c->count;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (c->entries[mid].id < id)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < c->count && c->entries[lo].id == id ? c->entries[lo].record : nullptr;
}

int CAIScriptTypeTable::Count(uint16_t category) const
{
    const SCategory* c = FindCategory(category);
    return c ? c->count : 0;
}

uint16_t RegisterScriptType(uint16_t category, uint16_t id, const SAITypeRecord* record)
{
    return g_ScriptTypeTable.Register(category, id, record);
}

const SAITypeRecord* FindScriptType(uint16_t category, uint16_t id) { return g_ScriptTypeTable.Find(category, id); }
